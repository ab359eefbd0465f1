/*
 * Builds one model per preview under a shared hidden rig and redraws each registered one into its
 * own texture on every late update. A request goes through Made, which picks a renderer by item
 * class, lets it build its model and only then adds it to the shared list. RenderAll walks that
 * list, and since there is one camera and one parent per kind, each renderer places its model anew
 * before drawing and leaves the preview layer afterwards. Reset takes a renderer off the list and
 * destroys its model; a pre-reset event does so for all of them.
 */
#include "game/ui/previews/renderer_manager.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/drawing.h"
#include "engine/core/layers.h"
#include "engine/core/scene_object.h"
#include "engine/fx/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/trail_renderer.h"
#include "framework/core/events.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/core/type_name.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/services/not_implemented.h"
#include "game/progression/items/items_manager.h"
#include "game/racers/character/parts/preview_driver.h"
#include "game/ui/previews/renderer_helper.h"
#include "game/ui/screens/chest/chest_model.h"

namespace Tavrin::Application::Managers {

namespace {

using Tavrin::Entities::Node;
using Tavrin::Entities::Ref;
using Tavrin::Managers::PrefabsManager;

// The list shares ownership with whoever asked for the preview, so dropping the returned pointer
// does not stop the drawing; Reset does. The rig is held by a Ref that can come back empty, so it
// is fetched through Get at each use.
struct State {
    std::vector<std::shared_ptr<RendererManager::BaseRenderer>> renderers;
    Ref<Entities::RendererHelper> helper;
    int renderCount = 0;
};
using Manager = StaticManager<State>;

// Template paths are resource paths; the template manager looks under "Prefabs" itself.
std::string_view UnderPrefabs(std::string_view reference) {
    // "Prefabs/UI/Chestroom/Chest" becomes "UI/Chestroom/Chest"; a path without the prefix passes
    // unchanged. The result is a view into the caller's characters, so it must not outlive them.
    constexpr std::string_view prefix = "Prefabs/";
    if (reference.starts_with(prefix)) reference.remove_prefix(prefix.size());
    return reference;
}

// A negative index means the name is unknown. Throwing here keeps it from being handed on to the
// objects as a layer.
int LayerNamed(std::string_view name) {
    const int layer = engine::Layers::NameToLayer(name);
    if (layer < 0) throw Exception("Layer \"" + std::string(name) + "\" is not named");
    return layer;
}

void OnLateUpdate() {
    RendererManager::RenderAll();
}

void OnPreReset() {
    // Each reset takes itself out of the list: walk a copy.
    std::vector<std::shared_ptr<RendererManager::BaseRenderer>> registered = Manager::state().renderers;
    // The copy also keeps each renderer alive through its own Reset, which drops the list's share
    // of it.
    for (const auto& renderer : registered) renderer->Reset();
}

// Built on first call and the same object ever after, so ForgetRenderers unsubscribes exactly the
// handlers that the manager's definition supplies.
Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Application.Managers.RendererManager",
                                  {Subscriptions::On(Events::LateUpdate, &OnLateUpdate),
                                   Subscriptions::On(Events::PreReset, &OnPreReset)});
    return handlers;
}

// Unsubscribed first: what the renderers and the helper do as they go reaches no handler of ours.
void ForgetRenderers(State& s) {
    Handlers().Unsubscribe();
    // Models go before the rig, since they hang under its parent nodes. The copy is needed here
    // for the same reason as in OnPreReset.
    for (const auto& renderer : std::vector(s.renderers)) renderer->Reset();
    if (Entities::RendererHelper* helper = s.helper.Get()) PrefabsManager::DestroyElement(*helper);
}

constexpr Manager::Definition kManager{.handlers = &Handlers, .reset = &ForgetRenderers};

template <class R>
std::shared_ptr<RendererManager::BaseRenderer> Make() {
    return std::make_shared<R>();
}

}  // namespace

// ---- BaseRenderer ------------------------------------------------------------------------------

void RendererManager::BaseRenderer::CreateRenderer(Texture target, std::string_view reference,
                                                   const LocationSettings& location) {
    texture = std::move(target);
    settings = location;
    CreateElement(reference);
}

// The delegate runs once, here, and its result is kept in settings, which is what LocateElement
// reads each frame. An empty delegate gives default settings.
void RendererManager::BaseRenderer::CreateRenderer(Texture target, std::string_view reference,
                                                   SettingsDelegate delegate) {
    CreateElement(reference);
    texture = std::move(target);
    settings = delegate ? delegate() : LocationSettings{};
    settingsDelegate = std::move(delegate);
}

void RendererManager::BaseRenderer::CreateElement(std::string_view reference) {
    // Asked for first because it may build the rig, which can throw; at this point there is no
    // model yet to clean up.
    Node* parent = GetParent();
    Node& model = PrefabsManager::Instantiate<Node>(UnderPrefabs(reference));
    // Stored before any further step, so that if one of them throws, the Reset in Made finds the
    // model and destroys it.
    element = Ref<Node>(model);
    model.SetParent(parent, false);
    if (auto* previewable = dynamic_cast<Entities::PreviewDriver*>(&model))
        previewable->PlayPreviewAnimation();
    PostCreateElement();
    // The model waits on the disabled layer from the start; otherwise it would show up in the
    // pictures of other renderers drawn before its own turn.
    DeactivateElement();
}

void RendererManager::BaseRenderer::DisableParticles() {
    Node* model = GetElement();
    if (model == nullptr) return;
    std::vector<engine::fx::ParticleSystem*> systems;
    model->object().GetComponentsInChildren(systems, true);
    for (engine::fx::ParticleSystem* system : systems) system->Stop(false);
}

void RendererManager::BaseRenderer::DisableTrails() {
    Node* model = GetElement();
    if (model == nullptr) return;
    std::vector<engine::render::TrailRenderer*> trails;
    model->object().GetComponentsInChildren(trails, true);
    for (engine::render::TrailRenderer* trail : trails) trail->emitting = false;
}

void RendererManager::BaseRenderer::ActivateElement() {
    if (Node* model = GetElement()) model->object().SetLayerRecursively(LayerNamed(rendererLayerNameEnabled));
}

void RendererManager::BaseRenderer::DeactivateElement() {
    if (Node* model = GetElement())
        model->object().SetLayerRecursively(LayerNamed(rendererLayerNameDisabled));
}

// Position goes to the parent, rotation and scale to the model. The parent is shared by all
// renderers of a kind, so this must run before every draw: the previous renderer may have left it
// elsewhere. The parent's own rotation and the model's local position are not touched.
void RendererManager::BaseRenderer::LocateElement() {
    Node* model = GetElement();
    if (model == nullptr) return;
    if (Node* parent = GetParent()) parent->object().transform().SetLocalPosition(settings.position);
    engine::Transform& t = model->object().transform();
    t.SetLocalEulerAngles(settings.rotation);
    t.SetLocalScale(glm::vec3(settings.scale));
}

void RendererManager::BaseRenderer::Render() {
    engine::render::Camera* preview = RendererManager::camera();
    // The model or the rig can disappear while the renderer is still registered; such a renderer
    // is skipped and not counted.
    if (GetElement() == nullptr || preview == nullptr || texture == nullptr) return;
    ActivateElement();
    LocateElement();
    preview->SetTargetTexture(texture);
    preview->Render();
    ++Manager::state().renderCount;
    // Must come before the next renderer's turn, as the camera is shared and would draw both
    // models into the next texture.
    DeactivateElement();
}

// The caller must hold its own shared pointer: Unregister can release the list's, and the members
// are still used after it. The element is cleared before the model is destroyed, so a repeated
// call finds nothing to destroy. It also works for a renderer that was never registered, as when
// Made cleans up after a failure.
void RendererManager::BaseRenderer::Reset() {
    RendererManager::Unregister(*this);
    Node* model = element.Get();
    element = nullptr;
    if (model != nullptr) PrefabsManager::DestroyElement(*model);
}

// ---- Renderer ----------------------------------------------------------------------------------

void RendererManager::Renderer::RenderItem(Texture target, const Skin& item,
                                           const LocationSettings& location) {
    // CreateRenderer only builds and stores; the first picture is drawn by a later RenderAll. The
    // four item operations below differ just in which of the skin's placements they pass, and all
    // come through this virtual method, so a kind that overrides it changes them together.
    CreateRenderer(std::move(target), item.GetPrefab(), location);
}

void RendererManager::Renderer::RenderDaily(Texture target, const Skin& item) {
    RenderItem(std::move(target), item, item.locationOnDailyScreen);
}
void RendererManager::Renderer::RenderMission(Texture target, const Skin& item) {
    RenderItem(std::move(target), item, item.locationOnMissionsScreen);
}
void RendererManager::Renderer::RenderUnlock(Texture target, const Skin& item) {
    RenderItem(std::move(target), item, item.locationOnUnlockScreen);
}
void RendererManager::Renderer::RenderStore(Texture target, const Skin& item) {
    RenderItem(std::move(target), item, item.locationOnStorePreview);
}
// This and the two chest operations are defaults for kinds that have no such preview. The
// exception passes through Made, which resets the renderer and never registers it.
void RendererManager::Renderer::RenderUnlock(Texture) {
    throw NotImplementedException("RenderUnlock(texture)");
}
void RendererManager::Renderer::RenderChestItem(Texture) {
    throw NotImplementedException("RenderChestItem(texture)");
}
void RendererManager::Renderer::RenderChestTop(Texture) {
    throw NotImplementedException("RenderChestTop(texture)");
}

// ---- The kinds ---------------------------------------------------------------------------------

void RendererManager::RendererGlider::RenderUnlock(Texture target) {
    // The qualified call picks the two-argument version in the base, which takes the unlock
    // placement from the item. The item is looked up once, now; a later change of the unlock in
    // progress does not alter this preview.
    Renderer::RenderUnlock(std::move(target), ItemsManager::GetUnlockInProgressGlider());
}
void RendererManager::RendererGlider::PostCreateElement() {
    // A still model: no exhaust puffs or ribbons piling up around it.
    DisableParticles();
    DisableTrails();
}
Node* RendererManager::RendererGlider::GetParent() {
    return RendererManager::helper().parents.glider;
}

void RendererManager::RendererJetpack::RenderUnlock(Texture target) {
    Renderer::RenderUnlock(std::move(target), ItemsManager::GetUnlockInProgressJetPack());
}
void RendererManager::RendererJetpack::PostCreateElement() {
    // This offset lasts, because LocateElement writes its position to the parent and not to the
    // model. With an unturned, unscaled parent placed at z = 5, the model sits at z = 4.8.
    if (Node* model = GetElement()) model->object().transform().SetLocalPosition({0.f, 0.f, -0.2f});
}
Node* RendererManager::RendererJetpack::GetParent() {
    return RendererManager::helper().parents.jetpack;
}

void RendererManager::RendererParachute::RenderUnlock(Texture target) {
    Renderer::RenderUnlock(std::move(target), ItemsManager::GetUnlockInProgressParachute());
}
Node* RendererManager::RendererParachute::GetParent() {
    return RendererManager::helper().parents.parachute;
}

void RendererManager::RendererDriver::RenderUnlock(Texture target) {
    Renderer::RenderUnlock(std::move(target), ItemsManager::GetDefaultDriverSkin());
}
// Every driver skin uses the same template, so the item's own prefab is not asked for. The skin
// reaches CreateElement through skin_, because CreateRenderer passes on only the template path.
// The pointer is cleared on both ways out, so it never outlasts the caller's item.
void RendererManager::RendererDriver::RenderItem(Texture target, const Skin& item,
                                                 const LocationSettings& location) {
    skin_ = &item;
    try {
        CreateRenderer(std::move(target), driverPrefab, location);
    } catch (...) {
        skin_ = nullptr;
        throw;
    }
    skin_ = nullptr;
}
void RendererManager::RendererDriver::CreateElement(std::string_view reference) {
    // The look is loaded before the model exists, so a skin without one leaves nothing behind.
    std::shared_ptr<engine::render::Mesh> look;
    if (skin_ != nullptr)
        look = engine::assets::AssetStore::Main().Load<engine::render::Mesh>(std::string(looksPrefix) +
                                                                             skin_->name);
    // Creates the model and stores it as the element, so GetElement below has the new model to
    // search.
    Renderer::CreateElement(reference);
    if (look == nullptr) return;
    if (auto* body = GetElement()->object().GetComponentInChildren<engine::render::SkinnedMeshRenderer>(true))
        body->SetSharedMesh(std::move(look));
}
Node* RendererManager::RendererDriver::GetParent() {
    return RendererManager::helper().parents.driver;
}

// Chests are not skins and bring no placement as an argument, so the delegate reads it from the
// chest just built. The lambdas below capture this; the renderer keeps them in its own
// settingsDelegate, so they do not outlive it unless copied out.
void RendererManager::RendererChest::RenderChest(Texture target, SettingsDelegate delegate) {
    CreateRenderer(std::move(target), chestPrefab, std::move(delegate));
}
void RendererManager::RendererChest::RenderChestItem(Texture target) {
    RenderChest(std::move(target), [this] {
        const auto* chest = dynamic_cast<const Entities::Chest*>(GetElement());
        // A template whose root is not a Chest falls back to default settings instead of failing.
        return chest != nullptr ? chest->locationItem : LocationSettings{};
    });
}
void RendererManager::RendererChest::RenderChestTop(Texture target) {
    RenderChest(std::move(target), [this] {
        const auto* chest = dynamic_cast<const Entities::Chest*>(GetElement());
        return chest != nullptr ? chest->locationTop : LocationSettings{};
    });
}
Node* RendererManager::RendererChest::GetParent() {
    return RendererManager::helper().parents.chest;
}

// ---- The manager -------------------------------------------------------------------------------

const std::map<std::type_index, RendererManager::Factory>& RendererManager::renderersTypes() {
    static const std::map<std::type_index, Factory> types{
        {typeid(Items::GliderSkin), &Make<RendererGlider>},
        {typeid(Items::JetPackSkin), &Make<RendererJetpack>},
        {typeid(Items::ParachuteSkin), &Make<RendererParachute>},
        {typeid(Items::DriverSkin), &Make<RendererDriver>},
        {typeid(Entities::Chest), &Make<RendererChest>},
    };
    return types;
}

const std::vector<std::shared_ptr<RendererManager::BaseRenderer>>& RendererManager::renderers() {
    return Manager::state().renderers;
}

// Called by the start-up walk, by helper and by Made, in whatever order they happen to come, so it
// has to bear repeated calls.
void RendererManager::EnsureInitialized() {
    Manager::Start(kManager);
}

// Finds the live rig or builds a new one. The kinds call it from GetParent, so both creating and
// placing a model bring the rig into being.
Entities::RendererHelper& RendererManager::helper() {
    EnsureInitialized();
    State& s = Manager::state();
    if (Entities::RendererHelper* rig = s.helper.Get()) return *rig;
    Entities::RendererHelper& rig = PrefabsManager::Instantiate<Entities::RendererHelper>(helperPrefab);
    s.helper = Ref<Entities::RendererHelper>(rig);
    return rig;
}

// Unlike helper, this never builds the rig. Render therefore gets null once the rig is gone and
// skips the draw, rather than making a new rig for a model that was not attached to it.
engine::render::Camera* RendererManager::camera() {
    Entities::RendererHelper* rig = Manager::state().helper.Get();
    return rig != nullptr ? rig->camera : nullptr;
}

std::shared_ptr<RendererManager::BaseRenderer> RendererManager::RenderChestItem(Texture texture) {
    // Moving the texture out of the capture is sound because Made calls the function at most once.
    return Made(typeid(Entities::Chest), [&](BaseRenderer& r) { r.RenderChestItem(std::move(texture)); });
}

std::shared_ptr<RendererManager::BaseRenderer> RendererManager::RenderChestTop(Texture texture) {
    return Made(typeid(Entities::Chest), [&](BaseRenderer& r) { r.RenderChestTop(std::move(texture)); });
}

void RendererManager::RenderAll() {
    // Where no frame is drawn, nobody sees a preview: its model is not even posed and layered.
    if (engine::NothingIsDrawn()) return;
    // Indexed: a render never adds or removes renderers, and a copy would allocate every frame.
    const std::vector<std::shared_ptr<BaseRenderer>>& list = Manager::state().renderers;
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->Render();
}

int RendererManager::renderCount() {
    return Manager::state().renderCount;
}

// An unknown class fails before anything is created. For a known one, such as the driver skin, the
// factory gives an empty RendererDriver and the callback fills it.
std::shared_ptr<RendererManager::BaseRenderer> RendererManager::Made(
    const std::type_info& itemType, const std::function<void(BaseRenderer&)>& render) {
    EnsureInitialized();
    const auto& types = renderersTypes();
    const auto found = types.find(itemType);
    if (found == types.end())
        throw std::out_of_range("No renderer for item class " + std::string(TypeName(itemType)));
    std::shared_ptr<BaseRenderer> renderer = found->second();
    try {
        render(*renderer);
    } catch (...) {
        renderer->Reset();  // a half-made model goes with it
        throw;
    }
    // Registered last, so RenderAll never meets a renderer whose model or settings are incomplete.
    Register(renderer);
    return renderer;
}

void RendererManager::Register(std::shared_ptr<BaseRenderer> renderer) {
    Manager::state().renderers.push_back(std::move(renderer));
}

// Matches by address and does nothing if the renderer is not listed. Erasing keeps the order of
// the rest, and the immediate return matters because the iterator is no longer valid.
void RendererManager::Unregister(const BaseRenderer& renderer) {
    auto& list = Manager::state().renderers;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == &renderer) {
            list.erase(it);
            return;
        }
}

}  // namespace Tavrin::Application::Managers
