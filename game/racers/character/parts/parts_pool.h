#pragma once

#include <string_view>
#include <typeinfo>

#include <type_traits>

#include "framework/core/type_name.h"
#include "framework/entities/node.h"
#include "game/racers/character/parts/character_part.h"

namespace Tavrin::Application::Entities {

// The racers' gliders, parachutes and jetpacks, kept for reuse instead of built from their
// templates and destroyed again at every racer reset. A template is read once; a part given back
// waits, inactive, until a racer of the same class asks for the same template (a bot's lane colour
// covers its parts, so a part worn by one class of racer is not handed to another). Parts left
// behind in the world by their racers come back at the next PreReset, as when they were destroyed
// there. Everything is forgotten when the scene ends.
class PartsPool {
  public:
    // A live part of the template at "Prefabs/" + path (path may name that folder itself), for a
    // racer of class `owner`: a waiting one when there is one, else a new build. Unparented,
    // created and subscribed, at the template's own local position, rotation and scale. Throws
    // when the template is missing or its entity is not a T.
    template <class T>
    static T& Take(std::string_view path, const std::type_info& owner) {
        static_assert(std::is_base_of_v<CharacterPart, T>);
        return dynamic_cast<T&>(TakeNode(path, owner, typeid(T), BareTypeName<T>()));
    }
    // Builds waiting parts of the template at "Prefabs/" + path for racers of class `owner` until
    // `count` wait, so that many takes build nothing. Throws as Take does.
    template <class T>
    static void Reserve(std::string_view path, const std::type_info& owner, int count) {
        static_assert(std::is_base_of_v<CharacterPart, T>);
        ReserveNodes(path, owner, typeid(T), BareTypeName<T>(), count);
    }
    // Disposed, unsubscribed and unparented until it is taken again. References held to it read as
    // null from here on. A part this pool did not hand out is destroyed instead.
    static void Give(CharacterPart& part);

    // Parts made so far and parts waiting to be taken, over every template.
    static int madeCount();
    static int waitingCount();

  private:
    static void ReserveNodes(std::string_view path, const std::type_info& owner, const std::type_info& type,
                             std::string_view typeName, int count);
    static Tavrin::Entities::Node& TakeNode(std::string_view path, const std::type_info& owner,
                                            const std::type_info& type, std::string_view typeName);
};

}  // namespace Tavrin::Application::Entities
