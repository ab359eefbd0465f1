#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "serializer/components_controller.h"

namespace Tavrin {
class Pool;
}

namespace Tavrin::Managers {

class EntityGroups;

// The component tables of live objects: one group per bare object or entity tree, kept for the
// process so a pooled entity's table is built once.
class ComponentControllersManager {
  public:
    // The controllers of one object tree (entity: one per object, depth-first pre-order, root first)
    // or of one bare object (main only).
    class ComponentsControllerGroup {
      public:
        Serialization::ComponentsController& mainController() const { return *main_; }
        const std::vector<std::unique_ptr<Serialization::ComponentsController>>& controllers() const {
            return controllers_;
        }
        // One record per controller, in order, with root as every record's root; a count mismatch
        // is logged and nothing is applied.
        void SetValues(const std::vector<Serialization::MaskElementData>& data, engine::Transform& root);

      private:
        friend class ComponentControllersManager;
        std::unique_ptr<Serialization::ComponentsController> ownMain_;
        Serialization::ComponentsController* main_ = nullptr;
        std::vector<std::unique_ptr<Serialization::ComponentsController>> controllers_;
    };

    static void EnsureInitialized();
    // Registers a group for a new bare object and returns its main controller.
    static Serialization::ComponentsController& GetNewMaskElementController(engine::SceneObject& object,
                                                                            std::string_view mask);
    // The object's group, built from its tree on the first request.
    static ComponentsControllerGroup& GetComponentsControllerGroup(engine::SceneObject& object);
    static ComponentsControllerGroup& AddController(engine::SceneObject& object);
    static Serialization::ComponentsController& GetMainController(engine::SceneObject& object);
    // The table of a pool's element groups; one per pool until the pools or this manager are reset.
    static EntityGroups& GetEntityGroups(const Pool& pool);

    // Forgets the tables; registered with the ResetRegistry.
    static void Reset();
    // Counts the clears: a table found before one is gone after it.
    static std::uint32_t generation();
};

// The groups of one entity pool's elements by their pool element ids, so assembly reaches an
// element's group by index rather than by its object.
class EntityGroups {
  public:
    // The element's group, built from its tree on the first request.
    ComponentControllersManager::ComponentsControllerGroup& Of(Entities::Node& element);

  private:
    std::vector<ComponentControllersManager::ComponentsControllerGroup*> byElement_;
};

}  // namespace Tavrin::Managers
