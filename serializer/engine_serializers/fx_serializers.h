#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/fx/animation.h"
#include "engine/fx/animation_clip.h"
#include "engine/fx/animator.h"
#include "engine/fx/animator_controller.h"
#include "engine/fx/particle_system.h"
#include "serializer/base_serializer.h"
#include "serializer/engine_serializers/particle_settings_value.h"
#include "serializer/engine_serializers/value_groups.h"

namespace Tavrin::Serialization {

class ParticleSystemSerializer : public SerializerOf<ParticleSystemSerializer, engine::fx::ParticleSystem> {
  public:
    static constexpr const char* kKey = "ParticleSystem";
    float time = 0.f;
    std::uint32_t randomSeed = 0;
    bool useAutoRandomSeed = true;
    ParticleSettingsValue settings;
    std::string tag = "Untagged";
    std::string name;

    static const ComponentTable<ParticleSystemSerializer, Component>& Table();
};

// The controller, root motion, update and culling modes reach our animator; the avatar path is
// stored and inert (our animators bind by child names).
class AnimatorSerializer : public SerializerOf<AnimatorSerializer, engine::fx::Animator> {
  public:
    static constexpr const char* kKey = "Animator";
    bool applyRootMotion = false;
    int updateMode = 0;
    int cullingMode = 0;
    std::string runtimeAnimatorControllerPath;
    std::string avatarPath;
    bool enabled = true;
    std::shared_ptr<engine::fx::AnimatorController> runtimeAnimatorController;

    static const ComponentTable<AnimatorSerializer, Component>& Table();
};

// The clip is also listed under its own name; a record without a clip fails when applied.
// localBounds is stored and inert.
class AnimationSerializer : public SerializerOf<AnimationSerializer, engine::fx::Animation> {
  public:
    static constexpr const char* kKey = "Animation";
    std::string clipPath;
    bool playAutomatically = true;
    int wrapMode = 0;
    bool animatePhysics = false;
    int cullingType = 0;
    BoundsValue localBounds;
    bool enabled = true;
    std::string tag = "Untagged";
    std::string name;
    std::shared_ptr<engine::fx::AnimationClip> clip;

    static const ComponentTable<AnimationSerializer, Component>& Table();
    void Finish(engine::fx::Animation& animation);
};

}  // namespace Tavrin::Serialization
