#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/connections.h"
#include "framework/core/subscribe_to_state.h"
#include "framework/entities/i_pool.h"
#include "framework/entities/i_subscribable.h"
#include "framework/entities/tweener.h"

namespace engine::render {
class Material;
class RenderTexture;
class Sprite;
class Texture;
}  // namespace engine::render

namespace Tavrin::Entities {

// How a 2D body moves. There is no 2D physics here, so it only names what GetBodyType answers.
enum class BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };

// The base of every game object: tweens (Tweener), a create/dispose lifecycle that pools and the
// template loader drive, event subscription that binds the entity's state handlers once the
// application has loaded, pausing, and flat operations over the components of its own scene object.
// An operation whose component is missing does nothing (getters answer zero or false).
//
// Lifecycle: a fresh instance is inactive and not created. Create(true) makes it live (activates
// it, resets its velocity, OnCreate); Dispose() makes it dormant again (audio nodes below it go back
// to their pools, the object goes inactive and loses its tweens, a pooled entity returns to its
// pool, OnDispose). Subclasses overriding OnEnable call the base.
class Node : public Tweener, public ISubscribable {
  public:
    // A pooled entity destroyed behind its pool's back (its object destroyed, or the entity
    // removed from it) leaves the pool's slots, so the pool never reaches it again.
    ~Node() override;

    // Lifecycle
    // Nothing when already created; with `action` also resets the velocity and runs OnCreate.
    Node& Create(bool action = true);
    // Nothing when not created, unless `action` is false (pools park fresh instances that way).
    void Dispose(bool action = true);
    bool isCreated() const { return isCreated_; }
    bool isPaused() const { return isPaused_; }
    bool isPooled() const { return isPooled_; }

    // Events
    // Joins ApplicationLoaded, which binds the state handlers, unless start-up has raised it
    // already. Overrides call the base first and join their own events with Connect.
    void Subscribe() override;
    // Leaves every event joined with Connect since the last Unsubscribe, the entity's own included.
    // A pooled entity's Dispose runs it through the pool; destroying the entity runs it too.
    void Unsubscribe() override;
    // Subscribe / Unsubscribe on every Node below this one (inactive ones too), not on itself.
    void SubscribeChildren();
    void UnsubscribeChildren();
    template <class T>
    void SubscribeChildrenOfType();
    template <class T>
    void UnsubscribeChildrenOfType();
    // Binds the entity's state handler tables to the game-phase and UI machines (a table that is
    // not empty needs its machine). Runs only through ApplicationLoaded, raised once at start-up.
    virtual void OnApplicationLoaded();

    // Pausing: this entity's tweens and every active Node of its hierarchy. Pausing twice then
    // resuming once leaves it running.
    virtual void Pause();
    virtual void Resume();

    // Scene object
    virtual void Activate();
    virtual void Deactivate();
    virtual std::string_view GetName() const;
    virtual void SetName(std::string name);
    virtual void SetLayer(int layer);
    // This object and its active descendants.
    virtual void SetLayerRecursive(int layer);
    // The Node of the parent object; null without a parent or without a Node on it.
    virtual Node* GetParent() const;
    // Under parent's object (null: the scene root); keepWorld keeps the world pose, else the local
    // values.
    virtual void SetParent(Node* parent, bool keepWorld);

    // Camera: field of view (degrees; 0 without a camera) and target texture.
    virtual void SetField(float value);
    virtual float GetField() const;
    virtual void SetRenderTexture(std::shared_ptr<engine::render::RenderTexture> texture);

    // Looks
    // The material cached under that name (fails with the cache's message when missing).
    virtual void SetMaterial(std::string_view name);
    // The sprite renderer's and the UI image's material, each when present.
    virtual void SetMaterial(std::shared_ptr<engine::render::Material> material);
    // The mesh filter's mesh (required) and the mesh collider's, from the meshes cache.
    virtual void SetMesh(std::string_view name);
    // Ignored for null or "white-square"; else the sprite renderer's and the UI image's sprite, and
    // a simple image takes the sprite's native size.
    virtual void SetSprite(std::shared_ptr<engine::render::Sprite> sprite);
    // Loaded from the asset store; then as above, but any image takes the native size.
    virtual void SetSprite(std::string_view path);
    // "_BaseMap" of the mesh renderer's own material, else of the skinned mesh renderer's.
    virtual void SetTexture(std::shared_ptr<engine::render::Texture> texture);
    virtual void SetTexture(std::string_view path);
    virtual void EnableShadow();
    virtual void DisableShadow();
    // The mesh renderer on or off.
    virtual void SetVisible(bool visible);
    virtual void EnableTrail(bool clear);
    virtual void DisableTrail();
    virtual void ClearTrail();

    // Size
    // World size of the mesh renderer's bounds.
    virtual glm::vec3 GetSize() const;
    // The sprite's world size, else the UI rectangle's size, else 0.
    virtual float GetWidth() const;
    virtual float GetHeight() const;
    virtual float GetWidthScaled() const { return GetWidth() * GetScaleX(); }
    virtual float GetHeightScaled() const { return GetHeight() * GetScaleY(); }
    // The UI rectangle's size, one axis at a time (sprites draw at their own size here).
    virtual void SetSize(float width, float height);
    virtual void SetWidth(float width);
    virtual void SetHeight(float height);

    // Physics, on the 3D rigid body; there is no 2D body, so the 2D-only operations answer zero.
    // m/s, world axes.
    virtual glm::vec3 GetVelocity() const;
    virtual float GetVelocityX() const { return GetVelocity().x; }
    virtual float GetVelocityY() const { return GetVelocity().y; }
    virtual float GetVelocityZ() const { return GetVelocity().z; }
    virtual void SetVelocity(const glm::vec3& velocity);
    virtual void SetVelocity(float x, float y, float z) { SetVelocity(glm::vec3(x, y, z)); }
    virtual void SetVelocity(float x, float y) { SetVelocity(glm::vec3(x, y, 0.f)); }
    virtual void SetVelocityX(float x);
    virtual void SetVelocityY(float y);
    virtual void SetVelocityZ(float z);
    // rad/s, world axes.
    virtual glm::vec3 GetAngularVelocity() const;
    virtual float GetAngularVelocityX() const { return GetAngularVelocity().x; }
    virtual float GetAngularVelocityY() const { return GetAngularVelocity().y; }
    virtual float GetAngularVelocityZ() const { return GetAngularVelocity().z; }
    virtual void SetAngularVelocity(const glm::vec3& velocity);
    // The 2D angular speed: nothing here.
    virtual void SetAngularVelocity(float /*value*/) {}
    virtual void SetAngularVelocity(float x, float y, float z) { SetAngularVelocity(glm::vec3(x, y, z)); }
    virtual void SetAngularVelocity(float x, float y) { SetAngularVelocity(glm::vec3(x, y, 0.f)); }
    virtual void SetAngularVelocityX(float x);
    virtual void SetAngularVelocityY(float y);
    virtual void SetAngularVelocityZ(float z);
    // Adds a force / torque (N, N·m) for the next step.
    virtual void SetForce(float x, float y, float z);
    virtual void SetTorque(float x, float y, float z);
    // A push of `power` away from `position`, falling to zero at `radius`.
    virtual void SetExplosionForce(const glm::vec3& position, float radius, float power);
    virtual BodyType GetBodyType() const { return BodyType::Dynamic; }
    virtual void SetBodyType(BodyType /*type*/) {}
    virtual bool GetGravity() const;
    virtual void SetGravity(bool gravity);
    virtual float GetGravityScale() const { return 0.f; }
    virtual void SetGravityScale(float /*scale*/) {}
    virtual bool GetKinematic() const;
    virtual void SetKinematic(bool kinematic);
    // Simulated means not kinematic; false without a body.
    virtual bool GetSimulate() const;
    virtual void SetSimulate(bool simulate);
    void DisableSimulations() { SetSimulate(false); }
    void EnableSimulations() { SetSimulate(true); }
    // Zero velocity and angular velocity.
    virtual void ResetVelocity();

    // Pool bookkeeping (the pool's side of the lifecycle)
    virtual void SetPoolIndex(int index) { poolIndex_ = index; }
    virtual int GetPoolIndex() const { return poolIndex_; }
    virtual void SetPooled(bool pooled) { isPooled_ = pooled; }
    // Marks the entity pooled, then stores its owner.
    virtual void SetPool(PoolRef pool);
    // The pool that made the entity, before it first hands it out: told when the entity is destroyed.
    void SetMaker(PoolRef pool) { pool_ = pool; }
    // The pool that made the entity; null when there is none or it is gone.
    virtual IPool* GetPool() const { return pool_.Resolve(); }
    // Counts the entity's hand-outs; its pool advances it at each one (see PoolHandle).
    std::uint32_t GetPoolGeneration() const { return poolGeneration_; }
    void AdvancePoolGeneration() { ++poolGeneration_; }
    // The entity's place in its pool's making order, 0 for the first made; unlike the pool index
    // it never changes, so tables beside the pool can be indexed by it. -1 outside a pool.
    int GetPoolElementId() const { return poolElementId_; }
    void SetPoolElementId(int id) { poolElementId_ = id; }
    // How many instances a pool of this template makes up front. Default 0.
    virtual int GetPoolStartElementsCount() const { return 0; }
    // Room an entity's object keeps beyond its own children for what its uses put under it (an
    // explosion under a mine; a wrecked racer's fire, sounds and parts), so the first of them
    // mid-race allocates nothing.
    static constexpr std::size_t kSpareChildren = 16;

    // Audio nodes answer true; Dispose sends those below an entity back to their own pools.
    virtual bool IsAudioNode() const { return false; }
    // Whether Dispose of an entity above also disposes this one: audio nodes, and pooled effects
    // that would otherwise stay handed out under a dormant owner. A class that may answer true
    // says so in Groups() with kMayGoWithOwner, or Dispose never looks at its objects.
    virtual bool GoesWithOwner() const { return IsAudioNode(); }
    static constexpr std::uint8_t kMayGoWithOwner = 1u << 0;  // the bits above it are the game's
    std::uint8_t Groups() const override { return IsAudioNode() ? kMayGoWithOwner : 0; }

    void ShowInHierarchy() override {}
    void HideInHierarchy() override {}

    // Activation: clears the paused flag.
    void OnEnable() override;
    void OnDestroy() override;

  protected:
    // `event += handler` until the entity unsubscribes or is destroyed. For events joined over a
    // shorter lifetime (while enabled, say), keep a Connections of that lifetime instead.
    // The source is an event, or a delegate of an object that outlives the subscription (a child's
    // button).
    template <auto Method, class Source>
    void Connect(Source& source, BoundMethod<Method> handler) {
        subscriptions_.Connect(source, handler);
    }

    virtual void OnCreate() {}
    virtual void OnDispose() {}
    // Disposes every node below this entity that goes with it (inactive ones too), not the entity
    // itself.
    virtual void RemoveAudioNodes();
    // The handlers "GlobalState<State><Event>" / "UIState<State><Event>" of this entity, bound in
    // order when the application has loaded. Default none.
    virtual std::vector<Attributes::StateMethod> GlobalStateMethods() { return {}; }
    virtual std::vector<Attributes::StateMethod> UIStateMethods() { return {}; }

    // Calls fn on every Node of this object and its descendants (this one itself only with `self`),
    // gathered first, so fn may re-parent or dispose what it visits.
    template <class T = Node, class F>
    void ForEachBelow(bool self, bool includeInactive, F&& fn);

  private:
    static void Gather(engine::SceneObject& object, bool includeInactive, std::vector<Node*>& out);
    // The nodes below that may go with their owner, inactive ones too.
    static void GatherGoingWithOwner(engine::SceneObject& object, std::vector<Node*>& out);
    static std::vector<Node*>& Scratch();

    Connections subscriptions_;
    PoolRef pool_;
    int poolIndex_ = 0;
    std::uint32_t poolGeneration_ = 0;
    int poolElementId_ = -1;
    bool isPooled_ = false;
    bool isCreated_ = false;
    bool isPaused_ = false;
};

template <class T, class F>
void Node::ForEachBelow(bool self, bool includeInactive, F&& fn) {
    // A shared scratch list: nested walks append past this one's part and trim back to it.
    std::vector<Node*>& scratch = Scratch();
    const std::size_t begin = scratch.size();
    Gather(object(), includeInactive, scratch);
    const std::size_t end = scratch.size();
    for (std::size_t i = begin; i < end; ++i) {
        Node* node = scratch[i];
        if (!self && node == this) continue;
        if (T* typed = dynamic_cast<T*>(node)) fn(*typed);
    }
    scratch.resize(begin);
}

template <class T>
void Node::SubscribeChildrenOfType() {
    ForEachBelow<T>(false, true, [](T& node) { node.Subscribe(); });
}

template <class T>
void Node::UnsubscribeChildrenOfType() {
    ForEachBelow<T>(false, true, [](T& node) { node.Unsubscribe(); });
}

}  // namespace Tavrin::Entities
