/*
 * Carries an entity through its life from Create to Dispose and gives short calls to the
 * components on its object. isCreated_ guards the two ends, and a pooled entity goes back to its
 * pool through a handle that may have gone stale. Event connections sit in subscriptions_, which
 * Unsubscribe and OnDestroy release. The look, size and physics calls look their component up each
 * time and do nothing, or return zero or false, without it; SetMesh alone throws.
 */
#include "framework/entities/node.h"

#include "engine/assets/asset_store.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/trail_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/base_global_state_machine.h"
#include "framework/core/events.h"
#include "framework/resources/resource_caches.h"

namespace Tavrin::Entities {

using engine::physics::RigidBody;
using engine::render::MeshFilter;
using engine::render::MeshRenderer;
using engine::render::SpriteRenderer;
using engine::render::TrailRenderer;
using engine::ui::Image;

namespace {

// A sprite of this name stands for "no picture yet" in templates and must not replace a real one.
constexpr std::string_view kPlaceholderSprite = "white-square";

}  // namespace

// ---- Lifecycle ---------------------------------------------------------------------------------

Node::~Node() {
    // isPooled_ and isCreated_ are not asked, since a pool may still list an element that lies
    // idle. If the pool went first, the handle resolves to null and nothing is called.
    if (IPool* pool = pool_.Resolve()) pool->Forget(*this);
}

// A second call before Dispose returns at once, without activating again or running OnCreate. With
// action false the entity is only marked and activated.
Node& Node::Create(bool action) {
    if (isCreated_) return *this;
    isCreated_ = true;
    Activate();
    if (action) {
        // Comes before OnCreate, so a velocity that OnCreate sets is kept.
        ResetVelocity();
        OnCreate();
    }
    return *this;
}

// The guard stops only a repeated Dispose(true); Dispose(false) goes through even on an entity
// that was not created, and skips OnDispose. OnDispose runs last, when the object is inactive and
// its slot is already back in the pool.
void Node::Dispose(bool action) {
    if (!isCreated_ && action) return;
    isCreated_ = false;
    RemoveAudioNodes();
    Deactivate();
    if (IPool* pool = isPooled_ ? pool_.Resolve() : nullptr) pool->Dispose(poolIndex_);
    if (action) OnDispose();
}

void Node::RemoveAudioNodes() {
    // Only what hangs below the object can go with it, so its own components are not listed,
    // and an object without children (most of a block's entities) has nothing to walk.
    if (object().childCount() == 0) return;
    std::vector<Node*>& scratch = Scratch();
    // The vector may already hold the range of an outer call, so this one works past its end. If
    // an outer call gathered 3 nodes and disposing one leads here with 2 more, this call uses 3 to
    // 5 and then shrinks back to 3.
    const std::size_t begin = scratch.size();
    for (engine::SceneObject* child : object().children()) GatherGoingWithOwner(*child, scratch);
    const std::size_t end = scratch.size();
    // Walked by index because a nested Dispose may append to the same vector and reallocate it,
    // which would break iterators. A node already disposed on the way returns at the guard in
    // Dispose.
    for (std::size_t i = begin; i < end; ++i)
        if (scratch[i]->GoesWithOwner()) scratch[i]->Dispose(true);
    scratch.resize(begin);
}

void Node::OnEnable() {
    // Without this, an entity paused before it was deactivated would come back with the flag set,
    // and the next Pause would return early.
    isPaused_ = false;
}

void Node::OnDestroy() {
    // A destroyed entity must not stay behind in any event it joined, however often it did.
    subscriptions_.Release();
    Tweener::OnDestroy();
}

// ---- Events ------------------------------------------------------------------------------------

void Node::Subscribe() {
    // Once start-up has raised it, ApplicationLoaded reaches no new handler: pooled entities
    // subscribe at every hand-out, and joining would only cost a search of its list at each disposal.
    if (!Events::StartUpHasLoaded())
        Connect(Events::ApplicationLoaded, Bind<&Node::OnApplicationLoaded>(this));
}

void Node::Unsubscribe() {
    subscriptions_.Release();
}

void Node::SubscribeChildren() {
    ForEachBelow(false, true, [](Node& node) { node.Subscribe(); });
}

void Node::UnsubscribeChildren() {
    ForEachBelow(false, true, [](Node& node) { node.Unsubscribe(); });
}

// Hands the entity's state handlers to the global and the UI state machine. Each machine is
// fetched only when there are handlers for it, so an entity without them touches neither.
void Node::OnApplicationLoaded() {
    const std::vector<Attributes::StateMethod> global = GlobalStateMethods();
    if (!global.empty()) {
        IStateMachine& machine = BaseGlobalStateMachine::GetInstance();
        for (const Attributes::StateMethod& method : global)
            Attributes::SubscribeToGlobalStateAttribute::Subscribe(machine, method.name, method.handler);
    }
    const std::vector<Attributes::StateMethod> ui = UIStateMethods();
    if (ui.empty()) return;
    IStateMachine& machine = Controllers::BaseUIStateMachine::GetInstance();
    for (const Attributes::StateMethod& method : ui)
        Attributes::SubscribeToUIStateAttribute::Subscribe(machine, method.name, method.handler);
}

void Node::Pause() {
    if (isPaused_) return;
    // Set before the walk, so a node reached both directly and through its parent pauses its
    // tweens once.
    isPaused_ = true;
    PauseTweens();
    ForEachBelow(true, false, [](Node& node) { node.Pause(); });
}

void Node::Resume() {
    if (!isPaused_) return;
    // Pauses are not counted: one Resume undoes any number of them, also for nodes below that were
    // paused on their own.
    isPaused_ = false;
    ResumeTweens();
    ForEachBelow(true, false, [](Node& node) { node.Resume(); });
}

// One buffer shared by all nodes, without a lock, so its users must stay on one thread. Each must
// append past the present end and shrink back to it when done.
std::vector<Node*>& Node::Scratch() {
    static std::vector<Node*> scratch;
    return scratch;
}

void Node::GatherGoingWithOwner(engine::SceneObject& object, std::vector<Node*>& out) {
    // Most objects of an entity's tree never carried such a node: their components are not asked.
    if (object.groups() & kMayGoWithOwner) object.GetComponents<Node>(out);
    for (engine::SceneObject* child : object.children()) GatherGoingWithOwner(*child, out);
}

void Node::Gather(engine::SceneObject& object, bool includeInactive, std::vector<Node*>& out) {
    // Nothing below an inactive object is active in the hierarchy either, so the whole branch can
    // be left out.
    if (!includeInactive && !object.activeInHierarchy()) return;
    object.GetComponents<Node>(out);
    for (engine::SceneObject* child : object.children()) Gather(*child, includeInactive, out);
}

// ---- Scene object ------------------------------------------------------------------------------

void Node::Activate() {
    object().SetActive(true);
}
void Node::Deactivate() {
    object().SetActive(false);
}
std::string_view Node::GetName() const {
    return object().name();
}
void Node::SetName(std::string name) {
    object().SetName(std::move(name));
}
void Node::SetLayer(int layer) {
    object().SetLayer(layer);
}

void Node::SetLayerRecursive(int layer) {
    struct Walk {
        static void Apply(engine::SceneObject& o, int value) {
            o.SetLayer(value);
            // An inactive child keeps its old layer, and so does everything below it, even when
            // activated later. The starting object is set whether active or not.
            for (engine::SceneObject* child : o.children())
                if (child->activeSelf()) Apply(*child, value);
        }
    };
    Walk::Apply(object(), layer);
}

Node* Node::GetParent() const {
    engine::SceneObject* parent = object().parent();
    return parent ? parent->GetComponent<Node>() : nullptr;
}

void Node::SetParent(Node* parent, bool keepWorld) {
    object().SetParent(parent ? &parent->object() : nullptr, keepWorld);
}

void Node::SetField(float value) {
    if (auto* camera = GetComponent<engine::render::Camera>()) camera->fieldOfView = value;
}

float Node::GetField() const {
    auto* camera = GetComponent<engine::render::Camera>();
    // 0 stands for no camera.
    return camera ? camera->fieldOfView : 0.f;
}

void Node::SetRenderTexture(std::shared_ptr<engine::render::RenderTexture> texture) {
    if (auto* camera = GetComponent<engine::render::Camera>()) camera->SetTargetTexture(std::move(texture));
}

// ---- Looks -------------------------------------------------------------------------------------

void Node::SetMaterial(std::string_view name) {
    SetMaterial(Managers::MaterialsManager::GetMaterialByName(name));
}

void Node::SetMaterial(std::shared_ptr<engine::render::Material> material) {
    if (auto* sprite = GetComponent<SpriteRenderer>()) sprite->SetSharedMaterial(material);
    if (auto* image = GetComponent<Image>()) image->material = material;
}

void Node::SetMesh(std::string_view name) {
    const std::shared_ptr<engine::render::Mesh>& mesh = Managers::MeshesManager::GetMeshesByName(name);
    auto* filter = GetComponent<MeshFilter>();
    if (!filter) throw Exception("There is no MeshFilter attached to the \"" + object().name() + "\" object");
    filter->SetSharedMesh(mesh);
    auto* collider = GetComponent<engine::physics::MeshCollider>();
    if (!collider) return;
    // The collider keeps its own triangle copy of the drawn mesh.
    auto shape = std::make_shared<engine::physics::CollisionMesh>();
    // Only positions are copied, in the mesh's own vertex order, so the indices can be taken over
    // unchanged.
    shape->vertices.reserve(mesh->vertices().size());
    for (const engine::render::Vertex& v : mesh->vertices()) shape->vertices.push_back(v.position);
    shape->indices.assign(mesh->indices().begin(), mesh->indices().end());
    collider->SetSharedMesh(std::move(shape));
}

namespace {
// Shared by both SetSprite overloads. A null or placeholder sprite leaves the present picture as
// it is; an object with both a renderer and an image gets the sprite on both.
void ApplySprite(engine::SceneObject& object, const std::shared_ptr<engine::render::Sprite>& sprite,
                 bool nativeSizeForAnyImage) {
    if (!sprite || sprite->name() == kPlaceholderSprite) return;
    if (auto* renderer = object.GetComponent<SpriteRenderer>()) renderer->SetSprite(sprite);
    if (auto* image = object.GetComponent<Image>()) {
        image->sprite = sprite;
        // An image of another type keeps its laid-out size when given a sprite object, but takes
        // the sprite's native size when the sprite is set by path.
        if (nativeSizeForAnyImage || image->type == engine::ui::ImageType::Simple) image->SetNativeSize();
    }
}
}  // namespace

void Node::SetSprite(std::shared_ptr<engine::render::Sprite> sprite) {
    ApplySprite(object(), sprite, false);
}

void Node::SetSprite(std::string_view path) {
    ApplySprite(object(), engine::assets::AssetStore::Main().Load<engine::render::Sprite>(path), true);
}

void Node::SetTexture(std::shared_ptr<engine::render::Texture> texture) {
    engine::render::Renderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = GetComponent<engine::render::SkinnedMeshRenderer>();
    if (!renderer) return;
    if (auto* material = renderer->material()) material->SetMainTexture(std::move(texture));
}

void Node::SetTexture(std::string_view path) {
    SetTexture(engine::assets::AssetStore::Main().Load<engine::render::Texture>(path));
}

void Node::EnableShadow() {
    if (auto* mesh = GetComponent<MeshRenderer>())
        mesh->shadowCastingMode = engine::render::ShadowCastingMode::On;
}

void Node::DisableShadow() {
    if (auto* mesh = GetComponent<MeshRenderer>())
        mesh->shadowCastingMode = engine::render::ShadowCastingMode::Off;
}

void Node::SetVisible(bool visible) {
    // Only drawing is switched; the object stays active.
    if (auto* mesh = GetComponent<MeshRenderer>()) mesh->SetEnabled(visible);
}

void Node::EnableTrail(bool clear) {
    auto* trail = GetComponent<TrailRenderer>();
    if (!trail) return;
    trail->SetEnabled(true);
    // Drops the points left from earlier use, so no streak is drawn from the old place to the new
    // one.
    if (clear) trail->Clear();
}

void Node::DisableTrail() {
    if (auto* trail = GetComponent<TrailRenderer>()) trail->SetEnabled(false);
}

void Node::ClearTrail() {
    if (auto* trail = GetComponent<TrailRenderer>()) trail->Clear();
}

// ---- Size --------------------------------------------------------------------------------------

glm::vec3 Node::GetSize() const {
    auto* filter = GetComponent<MeshFilter>();
    if (!GetComponent<MeshRenderer>() || !filter || !filter->sharedMesh()) return glm::vec3(0.f);
    const engine::render::Mesh& mesh = *filter->sharedMesh();
    const glm::vec3 lo = mesh.boundsMin(), hi = mesh.boundsMax();
    const glm::mat4& world = transform().localToWorld();
    glm::vec3 min(0.f), max(0.f);
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of corner pick the high or low bound per axis: corner 5 is binary
        // 101, giving hi.x, lo.y, hi.z. All eight are needed, since under rotation any of them can
        // be the outermost.
        const glm::vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                              (corner & 4) ? hi.z : lo.z);
        const glm::vec3 p(world * glm::vec4(local, 1.f));
        // The first corner seeds both bounds. Starting from the zero vector would stretch the box
        // to the origin: a mesh spanning x 5 to 7 would measure 7 instead of 2.
        min = corner == 0 ? p : glm::min(min, p);
        max = corner == 0 ? p : glm::max(max, p);
    }
    return max - min;
}

float Node::GetWidth() const {
    // A sprite renderer wins over the rect transform here, while SetWidth changes only the rect
    // transform.
    if (auto* sprite = GetComponent<SpriteRenderer>()) return sprite->size().x;
    if (auto* rect = GetRectTransform()) return rect->size().x;
    return 0.f;
}

float Node::GetHeight() const {
    if (auto* sprite = GetComponent<SpriteRenderer>()) return sprite->size().y;
    if (auto* rect = GetRectTransform()) return rect->size().y;
    return 0.f;
}

void Node::SetSize(float width, float height) {
    SetWidth(width);
    SetHeight(height);
}

void Node::SetWidth(float width) {
    if (auto* rect = GetRectTransform()) rect->SetSizeWithCurrentAnchors(0, width);
}

void Node::SetHeight(float height) {
    if (auto* rect = GetRectTransform()) rect->SetSizeWithCurrentAnchors(1, height);
}

// ---- Physics -----------------------------------------------------------------------------------

glm::vec3 Node::GetVelocity() const {
    auto* body = GetComponent<RigidBody>();
    return body ? body->velocity() : glm::vec3(0.f);
}

void Node::SetVelocity(const glm::vec3& velocity) {
    if (auto* body = GetComponent<RigidBody>()) body->SetVelocity(velocity);
}

void Node::SetVelocityX(float x) {
    SetVelocity(WithAxis(GetVelocity(), 0, x));
}

void Node::SetVelocityY(float y) {
    // Reads the velocity, replaces one axis and writes it back: (3, -2, 0) with y = 5 becomes (3,
    // 5, 0). Without a body the read gives zero and the write does nothing.
    SetVelocity(WithAxis(GetVelocity(), 1, y));
}

void Node::SetVelocityZ(float z) {
    SetVelocity(WithAxis(GetVelocity(), 2, z));
}

glm::vec3 Node::GetAngularVelocity() const {
    auto* body = GetComponent<RigidBody>();
    return body ? body->angularVelocity() : glm::vec3(0.f);
}

void Node::SetAngularVelocity(const glm::vec3& velocity) {
    if (auto* body = GetComponent<RigidBody>()) body->SetAngularVelocity(velocity);
}

void Node::SetAngularVelocityX(float x) {
    SetAngularVelocity(WithAxis(GetAngularVelocity(), 0, x));
}

void Node::SetAngularVelocityY(float y) {
    SetAngularVelocity(WithAxis(GetAngularVelocity(), 1, y));
}

void Node::SetAngularVelocityZ(float z) {
    SetAngularVelocity(WithAxis(GetAngularVelocity(), 2, z));
}

void Node::SetForce(float x, float y, float z) {
    // Adds to what already acts on the body instead of replacing it.
    if (auto* body = GetComponent<RigidBody>()) body->AddForce({x, y, z});
}

void Node::SetTorque(float x, float y, float z) {
    if (auto* body = GetComponent<RigidBody>()) body->AddTorque({x, y, z});
}

void Node::SetExplosionForce(const glm::vec3& position, float radius, float power) {
    if (auto* body = GetComponent<RigidBody>()) body->AddExplosionForce(power, position, radius);
}

bool Node::GetGravity() const {
    auto* body = GetComponent<RigidBody>();
    return body && body->useGravity();
}

void Node::SetGravity(bool gravity) {
    if (auto* body = GetComponent<RigidBody>()) body->SetUseGravity(gravity);
}

bool Node::GetKinematic() const {
    auto* body = GetComponent<RigidBody>();
    return body && body->isKinematic();
}

void Node::SetKinematic(bool kinematic) {
    if (auto* body = GetComponent<RigidBody>()) body->SetKinematic(kinematic);
}

bool Node::GetSimulate() const {
    auto* body = GetComponent<RigidBody>();
    // Not simply the opposite of GetKinematic: without a body both return false.
    return body && !body->isKinematic();
}

void Node::SetSimulate(bool simulate) {
    if (auto* body = GetComponent<RigidBody>()) body->SetKinematic(!simulate);
}

void Node::ResetVelocity() {
    // One look-up for both: every hand-out of an entity resets them.
    if (auto* body = GetComponent<RigidBody>()) {
        body->SetVelocity(glm::vec3(0.f));
        body->SetAngularVelocity(glm::vec3(0.f));
    }
}

// ---- Pool bookkeeping --------------------------------------------------------------------------

void Node::SetPool(PoolRef pool) {
    // The handle is kept instead of a pointer, so a pool destroyed first is noticed in Dispose and
    // in the destructor. poolIndex_ is not set here, yet Dispose passes it to the pool, so it must
    // be given as well.
    SetPooled(true);
    pool_ = pool;
}

}  // namespace Tavrin::Entities
