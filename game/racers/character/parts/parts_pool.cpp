/*
 * Lends out racer parts and takes them back, so a reset can reuse a built part. Each pairing of
 * template path and racer class is a kind with its own waiting list, and a part on loan has an
 * entry in the out list that leads back to its kind. Take and Reserve find or load the kind
 * through KindOf; Give uses the out entry to return the part, and PreReset gives back those
 * without an owner. These paths enter through Current, which drops the lists of an ended scene
 * before they are used.
 */
#include "game/racers/character/parts/parts_pool.h"

#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/core/static_manager.h"
#include "framework/core/subscriptions.h"
#include "framework/entities/ref.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/pools/pool.h"
#include "framework/templates/component_types.h"
#include "game/racers/character/character.h"
#include "game/racers/character/parts/character_part.h"

namespace Tavrin::Application::Entities {

namespace {

constexpr std::string_view kPrefabsFolder = "Prefabs/";

using Tavrin::Entities::LifetimeRef;
using Tavrin::Entities::Node;

// The parts of one template for one class of racer.
struct Kind {
    // Held without the folder prefix, so a path given with or without it finds the same kind.
    std::string path;
    const std::type_info* owner = nullptr;
    Tavrin::Managers::PrefabsManager::TemplatePtr prefab;
    // A reference here can outlive its part, so TakeNode and ReserveNodes both test for null. It
    // must also still resolve after Give has advanced the part's pool generation.
    std::vector<LifetimeRef<Node>> waiting;
};

// A part handed out and not given back yet.
struct Out {
    LifetimeRef<Node> part;
    // An index rather than a pointer, because adding a kind may move the vector's elements. Kinds
    // are not erased, so the index keeps its meaning.
    std::size_t kind = 0;
};

struct State {
    std::vector<Kind> kinds;
    std::vector<Out> out;
    SceneWatch scene;
    int made = 0;
};
using Manager = StaticManager<State>;

void OnPreReset();

Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Application.Entities.PartsPool",
                                  {Subscriptions::On(Tavrin::Events::PreReset, &OnPreReset)});
    return handlers;
}

constexpr Manager::Definition kManager{.handlers = &Handlers};

// The parts of an ended scene died with it; the templates stay read.
State& Current() {
    State& s = Manager::state();
    if (s.scene.Ended()) {
        for (Kind& kind : s.kinds) kind.waiting.clear();
        s.out.clear();
    }
    s.scene.Watch();
    Manager::Start(kManager);
    return s;
}

std::size_t KindOf(State& s, std::string_view path, const std::type_info& owner, const std::type_info& type,
                   std::string_view typeName) {
    // Skins name their templates with the store's folder; the template store adds it itself.
    if (path.starts_with(kPrefabsFolder)) path.remove_prefix(kPrefabsFolder.size());
    for (std::size_t i = 0; i < s.kinds.size(); ++i)
        if (s.kinds[i].path == path && *s.kinds[i].owner == owner) return i;
    auto prefab = Tavrin::Managers::PrefabsManager::Load(path);
    // Checked before the kind is stored, so a template of the wrong type leaves no entry behind. A
    // kind already known skips this check, and a mismatch then fails in Take's dynamic_cast.
    if (!Templates::ComponentTypes::IsA(prefab->EntityClass(), type))
        throw Exception("Template <b>" + prefab->source() + "</b> is not a <b>" + std::string(typeName) +
                        "</b>.");
    s.kinds.push_back({std::string(path), &owner, std::move(prefab), {}});
    return s.kinds.size() - 1;
}

Node& Build(State& s, Kind& kind) {
    Node* node = kind.prefab->Build()->GetComponent<Node>();
    node->HideInHierarchy();
    ++s.made;
    return *node;
}

CharacterPart* PartOf(const Out& out) {
    // The cast rests on KindOf's type check and on Take accepting only CharacterPart types. A dead
    // reference stays null through it.
    return static_cast<CharacterPart*>(out.part.Get());
}

// Parts their racers left in the world come back; the racers' own stay with them.
void OnPreReset() {
    State& s = Current();
    // Runs backwards because both branches fill slot i with the last entry. With three entries,
    // removing index 1 moves entry 2 there; that one has already been visited, and the loop goes
    // on to index 0.
    for (std::size_t i = s.out.size(); i-- > 0;) {
        CharacterPart* part = PartOf(s.out[i]);
        if (part == nullptr) {
            s.out[i] = s.out.back();
            s.out.pop_back();
        } else if (part->character.Get() == nullptr) {
            PartsPool::Give(*part);
        }
    }
}

}  // namespace

Node& PartsPool::TakeNode(std::string_view path, const std::type_info& owner, const std::type_info& type,
                          std::string_view typeName) {
    State& s = Current();
    const std::size_t index = KindOf(s, path, owner, type, typeName);
    Kind& kind = s.kinds[index];
    Node* node = nullptr;
    // The latest part given back goes out first, and references to dead parts are dropped on the
    // way.
    while (node == nullptr && !kind.waiting.empty()) {
        node = kind.waiting.back().Get();
        kind.waiting.pop_back();
    }
    if (node != nullptr) {
        const Templates::ObjectTemplate& root = kind.prefab->root();
        engine::Transform& transform = node->object().transform();
        // A reused part still has the pose of its last use, such as a parachute shrunk to zero
        // scale.
        transform.SetLocalPosition(root.position);
        transform.SetLocalEulerAngles(root.rotation);
        transform.SetLocalScale(root.scale);
    } else {
        node = &Build(s, kind);
    }
    node->Create(true);
    node->Subscribe();
    // Without this entry Give would not recognise the part and would destroy it.
    s.out.push_back({LifetimeRef<Node>(*node), index});
    return *node;
}

void PartsPool::ReserveNodes(std::string_view path, const std::type_info& owner, const std::type_info& type,
                             std::string_view typeName, int count) {
    State& s = Current();
    Kind& kind = s.kinds[KindOf(s, path, owner, type, typeName)];
    // Dead references must go first, or they would count as stock: with count 4 and three entries,
    // one of them dead, two parts are built rather than one.
    std::erase_if(kind.waiting, [](const LifetimeRef<Node>& part) { return part.Get() == nullptr; });
    while (static_cast<int>(kind.waiting.size()) < count)
        kind.waiting.push_back(LifetimeRef<Node>(Build(s, kind)));
}

void PartsPool::Give(CharacterPart& part) {
    State& s = Current();
    for (std::size_t i = 0; i < s.out.size(); ++i) {
        if (PartOf(s.out[i]) != &part) continue;
        Kind& kind = s.kinds[s.out[i].kind];
        // Copied to the waiting list before the last entry overwrites this slot.
        kind.waiting.push_back(s.out[i].part);
        s.out[i] = s.out.back();
        s.out.pop_back();
        part.character = nullptr;
        part.Dispose();
        part.Unsubscribe();
        part.SetParent(nullptr, false);
        // Whoever still holds the part from this hand-out finds it gone.
        part.AdvancePoolGeneration();
        return;
    }
    Tavrin::Managers::PrefabsManager::DestroyElement(part);
}

int PartsPool::madeCount() {
    return Manager::state().made;
}

int PartsPool::waitingCount() {
    int count = 0;
    for (const Kind& kind : Manager::state().kinds) count += static_cast<int>(kind.waiting.size());
    return count;
}

}  // namespace Tavrin::Application::Entities
