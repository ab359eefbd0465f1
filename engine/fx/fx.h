#pragma once

// Effects: CPU particle systems, parameterized animators and the legacy clip player.

#include "engine/fx/animation.h"
#include "engine/fx/animation_clip.h"
#include "engine/fx/animator.h"
#include "engine/fx/animator_controller.h"
#include "engine/fx/particle_system.h"

namespace engine {
class MainLoop;
namespace assets {
class AssetStore;
}
}  // namespace engine

namespace engine::fx {

// Registers two hooks: "fx.animation", animators and clip players at Stage::Update (after
// components' Update, before LateUpdate, so late code such as cameras sees this frame's pose), and
// "fx.particles" at Stage::Effects (after the tweens, so emitters have reached their final place for
// the frame).
void Install(MainLoop& loop);
// Lets `store` load AnimationClip from .anim files and AnimatorController from .controller files
// (both JSON, see FromJson); a controller names its clips by resource path.
void RegisterAssetLoaders(assets::AssetStore& store);
// What the hooks do, for callers that drive frames themselves.
void UpdateAnimation(float scaledSeconds, float unscaledSeconds);
void UpdateParticles(float scaledSeconds, float unscaledSeconds);

}  // namespace engine::fx
