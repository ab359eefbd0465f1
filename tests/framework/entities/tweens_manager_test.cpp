/*
 * Checks that the application's pause and resume events reach tweens through TweensManager. Two
 * entities each start a 1 s move, one of them paused by its own call; the pause event freezes
 * everything, and the resume event sets both going. Event handlers and tweens are global state, so
 * both are reset at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "framework/core/events.h"
#include "framework/entities/tweener.h"
#include "framework/managers/tweens_manager.h"
#include "support/reset_game.h"

namespace {

namespace tw = engine::tween;
using Tavrin::Events;
using Tavrin::Managers::TweensManager;

TEST(TweensManagerTest, ApplicationPauseHoldsEveryTweenAndResumePlaysThemAll) {
    tw::Reset();
    engine::World world;
    TweensManager::EnsureInitialized();
    TweensManager::EnsureInitialized();
    auto& e = engine::SceneObject::Create("entity")->AddComponent<Tavrin::Entities::Tweener>();
    e.Sequence({e.MoveBy(1.f, glm::vec3(1.f, 0.f, 0.f))});
    auto& held = engine::SceneObject::Create("held")->AddComponent<Tavrin::Entities::Tweener>();
    held.Sequence({held.MoveBy(1.f, glm::vec3(1.f, 0.f, 0.f))});
    held.PauseTweens();

    Events::ApplicationPaused.Call(false);  // whatever the argument says
    tw::Update(0.f, 0.f);
    tw::Update(0.5f, 0.5f);
    EXPECT_EQ(e.GetPositionX(), 0.f);

    Events::ApplicationResumed.Call();
    // The half second spent paused is not made up: after a further 0.5 s both moves stand at 0.5.
    tw::Update(0.5f, 0.5f);
    EXPECT_NEAR(e.GetPositionX(), 0.5f, 1e-4f);
    EXPECT_NEAR(held.GetPositionX(), 0.5f, 1e-4f) << "resuming plays what the entity had paused too";
    tavrin::test::ResetGame();
    tw::Reset();
}

}  // namespace
