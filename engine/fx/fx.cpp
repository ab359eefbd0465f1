/*
 * Connects the effects to the main loop and the asset store. The hooks read the frame's scaled and
 * unscaled times and pass them to the same update functions that callers driving their own frames
 * use.
 */
#include "engine/fx/fx.h"

#include "engine/assets/asset_store.h"
#include "engine/core/main_loop.h"
#include "engine/core/time.h"

namespace engine::fx {

void Install(MainLoop& loop) {
    loop.AddHook(Stage::Update, "fx.animation",
                 [] { UpdateAnimation(Time::deltaTime(), Time::unscaledDeltaTime()); });
    loop.AddHook(Stage::Effects, "fx.particles",
                 [] { UpdateParticles(Time::deltaTime(), Time::unscaledDeltaTime()); });
}

void RegisterAssetLoaders(assets::AssetStore& store) {
    store.RegisterLoader<AnimationClip>("AnimationClip", {"anim"}, [](const assets::AssetSource& src) {
        return AnimationClip::FromJson(src.ReadText(), src.path().container);
    });
    store.RegisterLoader<AnimatorController>(
        "AnimatorController", {"controller"}, [](const assets::AssetSource& src) {
            // The callback refers to the store, not to `src`, and FromJson uses it only during the
            // call. A null clip makes FromJson throw, so a controller with an unresolved clip name
            // is not produced.
            assets::AssetStore& owner = src.store();
            return AnimatorController::FromJson(
                src.ReadText(), src.path().container,
                [&owner](const std::string& clip) { return owner.TryLoad<AnimationClip>(clip); });
        });
}

void UpdateAnimation(float scaledSeconds, float unscaledSeconds) {
    Animator::UpdateAll(scaledSeconds, unscaledSeconds);
    Animation::UpdateAll(scaledSeconds);
}

void UpdateParticles(float scaledSeconds, float unscaledSeconds) {
    ParticleSystem::UpdateAll(scaledSeconds, unscaledSeconds);
}

}  // namespace engine::fx
