#include "serializer/engine_serializers/fx_serializers.h"

#include "serializer/engine_serializers/apply.h"

namespace Tavrin::Serialization {

const engine::data::FieldTable<ParticleSystemSerializer>& ParticleSystemSerializer::Fields() {
    using S = ParticleSystemSerializer;
    static const engine::data::FieldTable<S> table{{"time", &S::time},
                                                   {"randomSeed", &S::randomSeed},
                                                   {"useAutoRandomSeed", &S::useAutoRandomSeed},
                                                   {"tag", &S::tag},
                                                   {"name", &S::name}};
    return table;
}

void ParticleSystemSerializer::Apply(engine::fx::ParticleSystem& system) {
    system.SetTime(time);
    system.randomSeed = randomSeed;
    system.useAutoRandomSeed = useAutoRandomSeed;
    SetTagAndName(system.object(), tag, name);
}

const engine::data::FieldTable<AnimatorSerializer>& AnimatorSerializer::Fields() {
    using S = AnimatorSerializer;
    static const engine::data::FieldTable<S> table{
        {"applyRootMotion", &S::applyRootMotion},
        {"updateMode", &S::updateMode},
        {"cullingMode", &S::cullingMode},
        {"runtimeAnimatorControllerPath", &S::runtimeAnimatorControllerPath},
        {"avatarPath", &S::avatarPath},
        {"enabled", &S::enabled}};
    return table;
}

void AnimatorSerializer::Load() {
    LoadInto(runtimeAnimatorController, runtimeAnimatorControllerPath);
}

void AnimatorSerializer::Apply(engine::fx::Animator& animator) {
    animator.applyRootMotion = applyRootMotion;
    animator.updateMode = static_cast<engine::fx::AnimatorUpdateMode>(updateMode);
    animator.cullingMode = cullingMode;
    if (animator.controller() != runtimeAnimatorController) animator.SetController(runtimeAnimatorController);
    animator.SetEnabled(enabled);
}

const engine::data::FieldTable<AnimationSerializer>& AnimationSerializer::Fields() {
    using S = AnimationSerializer;
    static const engine::data::FieldTable<S> table{{"clipPath", &S::clipPath},
                                                   {"playAutomatically", &S::playAutomatically},
                                                   {"wrapMode", &S::wrapMode},
                                                   {"animatePhysics", &S::animatePhysics},
                                                   {"cullingType", &S::cullingType},
                                                   {"localBounds", &S::localBounds},
                                                   {"enabled", &S::enabled},
                                                   {"tag", &S::tag},
                                                   {"name", &S::name}};
    return table;
}

void AnimationSerializer::Load() {
    LoadInto(clip, clipPath);
}

void AnimationSerializer::Apply(engine::fx::Animation& animation) {
    animation.clip = clip;
    animation.playAutomatically = playAutomatically;
    animation.wrapMode = wrapMode;
    animation.animatePhysics = animatePhysics;
    animation.cullingType = cullingType;
    animation.SetEnabled(enabled);
    SetTagAndName(animation.object(), tag, name);
    if (!clip)
        throw Exception("The animation of " + animation.object().name() + " has no clip (\"" + clipPath +
                        "\")");
    // Listed once: re-laying a block must not rebind a clip that is already there.
    if (animation.GetClip(clip->name()) != clip.get()) animation.AddClip(clip, clip->name());
}

}  // namespace Tavrin::Serialization
