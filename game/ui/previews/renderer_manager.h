#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/render/render_texture.h"
#include "framework/entities/node.h"
#include "framework/entities/ref.h"
#include "game/progression/items/skins.h"

namespace engine::render {
class Camera;
}

namespace Tavrin::Application::Entities {
class RendererHelper;
}

namespace Tavrin::Application::Managers {

// The 3D previews of skins in the flat interface. Each renderer keeps one model under the hidden
// rig; late in every frame each one in turn is moved onto the preview layer, placed, drawn by the
// rig's one camera into its own texture and moved off the layer again.
class RendererManager {
  public:
    using Texture = std::shared_ptr<engine::render::RenderTexture>;
    using Skin = Items::BaseSkinWithUnlockProgress;
    using LocationSettings = Skin::LocationSettings;

    // The rig's template, under "Prefabs".
    static constexpr std::string_view helperPrefab = "UI/Previews/RendererHelper";

    class BaseRenderer {
      public:
        static constexpr std::string_view rendererLayerNameEnabled = "ModelsRenderer";
        static constexpr std::string_view rendererLayerNameDisabled = "ModelsRenderer.Disabled";
        using SettingsDelegate = std::function<LocationSettings()>;

        virtual ~BaseRenderer() = default;

        virtual void RenderDaily(Texture texture, const Skin& item) = 0;
        virtual void RenderMission(Texture texture, const Skin& item) = 0;
        virtual void RenderUnlock(Texture texture, const Skin& item) = 0;
        virtual void RenderStore(Texture texture, const Skin& item) = 0;
        virtual void RenderUnlock(Texture texture) = 0;
        virtual void RenderChestItem(Texture texture) = 0;
        virtual void RenderChestTop(Texture texture) = 0;

        // Builds the model from the template at reference (a resource path), parks it off the
        // preview layer and registers this renderer.
        virtual void CreateRenderer(Texture texture, std::string_view reference,
                                    const LocationSettings& settings);
        // The model first: the delegate reads the placement from it.
        virtual void CreateRenderer(Texture texture, std::string_view reference, SettingsDelegate delegate);
        virtual void CreateElement(std::string_view reference);
        virtual void PostCreateElement() {}
        virtual void DisableParticles();
        virtual void DisableTrails();
        virtual Tavrin::Entities::Node* GetParent() = 0;
        virtual void ActivateElement();
        virtual void DeactivateElement();
        // One camera render into texture, the model alone on the preview layer.
        virtual void Render();
        // Unregisters and destroys the model; a second call does nothing.
        virtual void Reset();
        virtual Tavrin::Entities::Node* GetElement() const { return element.Get(); }
        void LocateElement();

        Tavrin::Entities::Ref<Tavrin::Entities::Node> element;
        Texture texture;
        LocationSettings settings;
        SettingsDelegate settingsDelegate;
    };

    // The item operations over the skin's own template and placements; nothing without an item.
    class Renderer : public BaseRenderer {
      public:
        void RenderDaily(Texture texture, const Skin& item) override;
        void RenderMission(Texture texture, const Skin& item) override;
        void RenderUnlock(Texture texture, const Skin& item) override;
        void RenderStore(Texture texture, const Skin& item) override;
        void RenderUnlock(Texture texture) override;
        void RenderChestItem(Texture texture) override;
        void RenderChestTop(Texture texture) override;

      protected:
        virtual void RenderItem(Texture texture, const Skin& item, const LocationSettings& location);
    };

    class RendererGlider : public Renderer {
      public:
        using Renderer::RenderUnlock;
        void RenderUnlock(Texture texture) override;
        void PostCreateElement() override;
        Tavrin::Entities::Node* GetParent() override;
    };

    class RendererJetpack : public Renderer {
      public:
        using Renderer::RenderUnlock;
        void RenderUnlock(Texture texture) override;
        void PostCreateElement() override;
        Tavrin::Entities::Node* GetParent() override;
    };

    class RendererParachute : public Renderer {
      public:
        using Renderer::RenderUnlock;
        void RenderUnlock(Texture texture) override;
        Tavrin::Entities::Node* GetParent() override;
    };

    // The preview rider, wearing the skin's look.
    class RendererDriver : public Renderer {
      public:
        static constexpr std::string_view driverPrefab = "Prefabs/Entities/Character/PreviewDriver";
        // The animated looks, one per driver skin, named after it.
        static constexpr std::string_view looksPrefix = "Models/Characters/rider%Rider.Animated.";

        using Renderer::RenderUnlock;
        void RenderUnlock(Texture texture) override;
        void CreateElement(std::string_view reference) override;
        Tavrin::Entities::Node* GetParent() override;

      protected:
        void RenderItem(Texture texture, const Skin& item, const LocationSettings& location) override;

      private:
        const Skin* skin_ = nullptr;  // the look being built, during creation only
    };

    // The chest room's chest, placed by the chest's own locations.
    class RendererChest : public Renderer {
      public:
        static constexpr std::string_view chestPrefab = "Prefabs/UI/Chestroom/Chest";

        virtual void RenderChest(Texture texture, SettingsDelegate settingsDelegate);
        void RenderChestItem(Texture texture) override;
        void RenderChestTop(Texture texture) override;
        Tavrin::Entities::Node* GetParent() override;
    };

    using Factory = std::shared_ptr<BaseRenderer> (*)();

    // Item class to renderer kind.
    static const std::map<std::type_index, Factory>& renderersTypes();
    // Registered renderers in creation order.
    static const std::vector<std::shared_ptr<BaseRenderer>>& renderers();
    // The rig, built from its template on first use (and again after its scene went).
    static Entities::RendererHelper& helper();
    static engine::render::Camera* camera();

    // Subscribes LateUpdate (render all) and PreReset (reset all) once.
    static void EnsureInitialized();

    template <class T>
    static std::shared_ptr<BaseRenderer> RenderDaily(Texture texture, const T& item) {
        return Made(typeid(T), [&](BaseRenderer& r) { r.RenderDaily(std::move(texture), item); });
    }
    template <class T>
    static std::shared_ptr<BaseRenderer> RenderMission(Texture texture, const T& item) {
        return Made(typeid(T), [&](BaseRenderer& r) { r.RenderMission(std::move(texture), item); });
    }
    template <class T>
    static std::shared_ptr<BaseRenderer> RenderUnlock(Texture texture) {
        return Made(typeid(T), [&](BaseRenderer& r) { r.RenderUnlock(std::move(texture)); });
    }
    template <class T>
    static std::shared_ptr<BaseRenderer> RenderUnlock(Texture texture, const T& item) {
        return Made(typeid(T), [&](BaseRenderer& r) { r.RenderUnlock(std::move(texture), item); });
    }
    // By the item's own class.
    static std::shared_ptr<BaseRenderer> RenderStore(Texture texture, const Skin& item) {
        return Made(typeid(item), [&](BaseRenderer& r) { r.RenderStore(std::move(texture), item); });
    }

    // The chest as a room slot shows it, and its top (the prize, the finish panel's button).
    static std::shared_ptr<BaseRenderer> RenderChestItem(Texture texture);
    static std::shared_ptr<BaseRenderer> RenderChestTop(Texture texture);

    // Every registered renderer, in order.
    static void RenderAll();
    // Camera renders made since start-up.
    static int renderCount();

  private:
    friend class BaseRenderer;
    static std::shared_ptr<BaseRenderer> Made(const std::type_info& itemType,
                                              const std::function<void(BaseRenderer&)>& render);
    static void Register(std::shared_ptr<BaseRenderer> renderer);
    static void Unregister(const BaseRenderer& renderer);
};

}  // namespace Tavrin::Application::Managers
