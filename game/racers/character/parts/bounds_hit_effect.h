#pragma once

#include <string_view>

#include <glm/vec3.hpp>

#include "framework/entities/i_poolable.h"
#include "framework/templates/children.h"
#include "game/world/entities/element.h"

namespace Tavrin::Application::Entities {

// The flash where the player's racer hits the ceiling: it grows from nothing while its sprite fades,
// then goes back to its pool.
class BoundsHitEffect : public Element, public Tavrin::Entities::IPoolable {
  public:
    static constexpr float animationTime = 0.5f;
    static constexpr float kGrowth = 30.f;
    // Where it appears, from the racer.
    static constexpr glm::vec3 kOffset{0.f, 2.f, -1.2f};
    // Child object of the template that fades.
    static constexpr std::string_view kSpriteChild = "sprite";

    Tavrin::Entities::Node* sprite = nullptr;
    // The sprite's object, by name at any depth; it gets a plain entity when it carries none.
    static const Templates::Children<BoundsHitEffect>& ChildTable();

  protected:
    void OnCreate() override;

  private:
    engine::SceneObject* spriteObject_ = nullptr;
};

}  // namespace Tavrin::Application::Entities
