#pragma once

#include <functional>
#include <memory>

#include "engine/data/field_table.h"
#include "framework/entities/node.h"
#include "game/ui/previews/renderer_manager.h"

namespace Tavrin::Application::Entities {

// A live 3D model in the interface: its raw image shows a render texture that a renderer of the
// renderer manager draws into every frame. The owner hands in a callback that makes the renderer.
class RendererPreview : public Tavrin::Entities::Node {
  public:
    using Renderer = Managers::RendererManager::BaseRenderer;
    using RenderDelegate = std::function<std::shared_ptr<Renderer>()>;

    struct Values {
        int textureWidth = 1024;
        int textureHeight = 1024;
        static const engine::data::FieldTable<Values>& Fields();
    };
    void ApplyValues(const Values& values);

    int textureWidth = 1024;
    int textureHeight = 1024;
    RenderDelegate renderDelegate;
    std::shared_ptr<Renderer> currentRenderer;
    std::shared_ptr<engine::render::RenderTexture> texture;
    bool isReleaseDelegateNeeded = false;

    // Kept across disabling.
    virtual void SetRenderDelegate(RenderDelegate delegate);
    // Dropped at the next disabling; renders at once when the widget is live.
    virtual void RenderWithDelegate(RenderDelegate delegate);
    virtual void Render();
    virtual void Clear(bool isSaveDelegateNeeded);
    virtual void CreateTexture();
    virtual void ReleaseTexture();
    // Made on first use at the widget's size, storage not yet allocated.
    const std::shared_ptr<engine::render::RenderTexture>& GetTexture();
    const std::shared_ptr<Renderer>& GetRenderer() const { return currentRenderer; }

    RendererPreview();
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    // Draws a preview shown before the game was live (a popup that opens at start-up) once it is.
    void LateUpdate() override;

  private:
    bool renderWhenLive_ = false;
};

}  // namespace Tavrin::Application::Entities
