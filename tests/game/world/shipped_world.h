/*
 * Builds a test world over the real asset folder in which blocks can lay their pooled entities.
 * The base class opens the assets first, then the object types are registered, and last the block
 * files are scanned for the entity class names they use, each of which gets a pool fed by a prefab
 * of that class. The names come from the block data, so a block that uses another class with a
 * prefab needs no change here.
 */
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>

#include "framework/entities/node.h"
#include "framework/managers/pools_manager.h"
#include "framework/templates/object_template.h"
#include "game/world/serialization/registration.h"
#include "serializer/serializer_fixture.h"

// The serializer layer's world over the game's own asset folder, with the classes and records of
// the world objects the shipped blocks carry, and the pools of the entities they lay, from their
// shipped templates.
class ShippedWorld : public SerializerWorld {
  public:
    ShippedWorld() : SerializerWorld(std::string(TAVRIN_TEST_FIXTURES) + "/../../assets") {
        Tavrin::Serialization::RegisterBlockObjectTypes();
        RegisterBlockEntityPools();
    }

  private:
    void RegisterBlockEntityPools() {
        // A set, so a class laid by many blocks is looked for once.
        std::set<std::string> classes;
        for (const std::string& path : store.List("Data/Blocks"))
            for (const auto& entity : nlohmann::json::parse(store.Text(path))
                                          .value("poolableElementsData", nlohmann::json::array()))
                classes.insert(entity.value("typeName", std::string()));
        for (const std::string& path : store.List("Prefabs")) {
            if (store.FileOf(path).extension() != ".prefab") continue;
            const std::string& text = store.Text(path);
            for (const std::string& name : classes) {
                // The text search spares parsing prefabs that cannot match. The first prefab of a
                // class wins, because later ones find the name registered.
                if (text.find(name) == std::string::npos ||
                    Tavrin::Managers::PoolsManager::IsRegistered(name))
                    continue;
                std::shared_ptr<Tavrin::Templates::Template> prefab =
                    Tavrin::Templates::Template::Parse(text, path);
                // The name may occur in the text for another reason, so the parsed class decides.
                if (prefab->EntityClass() != name) continue;
                // The factory shares ownership of the parsed template, which therefore outlives
                // this scan.
                Tavrin::Managers::PoolsManager::RegisterTemplate(
                    {name, [prefab] { return prefab->Build()->GetComponent<Tavrin::Entities::Node>(); }});
            }
        }
    }
};
