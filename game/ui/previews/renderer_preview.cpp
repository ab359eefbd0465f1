/*
 * Keeps a renderer drawing into a render texture and hands that texture to the raw image on the
 * same object. Enabling allocates the storage and runs the stored delegate to get a renderer;
 * disabling releases the storage and resets the renderer. Requests made before the application has
 * started and been reset are flagged in renderWhenLive_ for LateUpdate to carry out.
 */
#include "game/ui/previews/renderer_preview.h"

#include <utility>

#include "engine/core/scene_object.h"
#include "engine/ui/raw_image.h"
#include "framework/directors/director.h"

namespace Tavrin::Application::Entities {

namespace {

bool Live() {
    return Directors::Director::IsApplicationStartedAndReset();
}

}  // namespace

const engine::data::FieldTable<RendererPreview::Values>& RendererPreview::Values::Fields() {
    static const engine::data::FieldTable<Values> table{{"textureWidth", &Values::textureWidth},
                                                        {"textureHeight", &Values::textureHeight}};
    return table;
}

void RendererPreview::ApplyValues(const Values& values) {
    textureWidth = values.textureWidth;
    textureHeight = values.textureHeight;
    // Before the first GetTexture there is nothing to resize; the texture is then created at the
    // new size.
    if (texture != nullptr) texture->Resize(textureWidth, textureHeight);
}

void RendererPreview::SetRenderDelegate(RenderDelegate delegate) {
    renderDelegate = std::move(delegate);
    isReleaseDelegateNeeded = false;
}

void RendererPreview::RenderWithDelegate(RenderDelegate delegate) {
    renderDelegate = std::move(delegate);
    isReleaseDelegateNeeded = true;
    if (object().activeInHierarchy() && enabled()) {
        // Has to keep the delegate: the release flag is already set, so Clear(false) would throw
        // away the one just stored.
        Clear(true);
        Render();
        // The start-up's reset takes down whatever was drawn before it.
        if (!Live()) renderWhenLive_ = true;
    }
}

void RendererPreview::Render() {
    // A renderer still held would stay registered and be drawn for nothing every frame.
    if (currentRenderer != nullptr) Clear(true);
    if (renderDelegate) currentRenderer = renderDelegate();
}

void RendererPreview::Clear(bool isSaveDelegateNeeded) {
    // The member is emptied before Reset runs, so anything that looks at currentRenderer during
    // the reset finds null.
    if (std::shared_ptr<Renderer> renderer = std::move(currentRenderer)) renderer->Reset();
    currentRenderer = nullptr;
    if (!isSaveDelegateNeeded && isReleaseDelegateNeeded) {
        renderDelegate = nullptr;
        isReleaseDelegateNeeded = false;
    }
}

void RendererPreview::CreateTexture() {
    GetTexture()->CreateStorage();
}

void RendererPreview::ReleaseTexture() {
    if (texture != nullptr) texture->Release();
}

const std::shared_ptr<engine::render::RenderTexture>& RendererPreview::GetTexture() {
    if (texture == nullptr) texture = engine::render::RenderTexture::Create(textureWidth, textureHeight, 16);
    return texture;
}

RendererPreview::RendererPreview() {
    Wants(engine::kLateUpdate);
}

void RendererPreview::Awake() {
    Node::Awake();
    GetTexture();
}

void RendererPreview::Start() {
    Node::Start();
    if (auto* image = object().GetComponent<engine::ui::RawImage>()) {
        image->texture = GetTexture();
        SetFade(1.f);
    }
}

void RendererPreview::OnEnable() {
    Node::OnEnable();
    if (!renderDelegate) return;
    if (Live()) {
        CreateTexture();
        Render();
    } else {
        renderWhenLive_ = true;
    }
}

void RendererPreview::OnDisable() {
    Node::OnDisable();
    // A request still waiting ends with the disabling; the next enabling raises it again if a
    // delegate is held.
    renderWhenLive_ = false;
    if (Live()) {
        ReleaseTexture();
        Clear(false);
    }
}

void RendererPreview::LateUpdate() {
    if (!renderWhenLive_ || !Live()) return;
    // Lowered before drawing, so a deferred request is served once and not every frame.
    renderWhenLive_ = false;
    if (!renderDelegate) return;
    CreateTexture();
    Render();
}

}  // namespace Tavrin::Application::Entities
