/*
 * Ties the particle system, animator and animation records to their live components through one
 * field table per record type. A row joins a stored key to a record member and to the means of
 * reading or writing the component, so the same table describes both directions. Each table is a
 * function-local static, built on the first call and shared by reference afterwards. The animation
 * record also has a Finish step, which needs its clip to be loaded by then.
 */
#include "serializer/engine_serializers/fx_serializers.h"

namespace Tavrin::Serialization {

const ComponentTable<ParticleSystemSerializer, ParticleSystemSerializer::Component>&
ParticleSystemSerializer::Table() {
    using S = ParticleSystemSerializer;
    using C = engine::fx::ParticleSystem;
    using F = FieldsOf<S, C>;
    static const ComponentTable<S, C> table{
        F::Bound("time", &S::time, Sets(&C::time, &C::SetTime)),
        F::Bound("randomSeed", &S::randomSeed, Assigns(&C::randomSeed)),
        F::Bound("useAutoRandomSeed", &S::useAutoRandomSeed, Assigns(&C::useAutoRandomSeed)),
        F::Custom(
            "settings", &S::settings,
            [](const S& record, C& live) {
                // ApplyTo writes straight into the settings object the component owns, so the
                // component has to be told afterwards; calling SettingsChanged first would
                // announce the old values.
                record.settings.ApplyTo(live.settings());
                live.SettingsChanged();
            },
            [](S& record, const C& live) { record.settings = ParticleSettingsValue::From(live.settings()); }),
        F::Bound("tag", &S::tag, ObjectTag()),
        F::Bound("name", &S::name, ObjectName())};
    return table;
}

const ComponentTable<AnimatorSerializer, AnimatorSerializer::Component>& AnimatorSerializer::Table() {
    using S = AnimatorSerializer;
    using C = engine::fx::Animator;
    using F = FieldsOf<S, C>;
    // The controller row carries both the stored path and the loaded pointer: the path is what
    // content holds, the pointer is what SetController receives.
    static const ComponentTable<S, C> table{
        F::Bound("applyRootMotion", &S::applyRootMotion, Assigns(&C::applyRootMotion)),
        F::Bound("updateMode", &S::updateMode, Assigns(&C::updateMode)),
        F::Bound("cullingMode", &S::cullingMode, Assigns(&C::cullingMode)),
        F::Asset("runtimeAnimatorControllerPath", &S::runtimeAnimatorControllerPath,
                 &S::runtimeAnimatorController, SetsWhenChanged(&C::controller, &C::SetController)),
        F::Inert("avatarPath", &S::avatarPath),
        F::Bound("enabled", &S::enabled, Sets(&C::enabled, &C::SetEnabled))};
    return table;
}

const ComponentTable<AnimationSerializer, AnimationSerializer::Component>& AnimationSerializer::Table() {
    using S = AnimationSerializer;
    using C = engine::fx::Animation;
    using F = FieldsOf<S, C>;
    static const ComponentTable<S, C> table{
        F::Asset("clipPath", &S::clipPath, &S::clip, Assigns(&C::clip)),
        F::Bound("playAutomatically", &S::playAutomatically, Assigns(&C::playAutomatically)),
        F::Bound("wrapMode", &S::wrapMode, Assigns(&C::wrapMode)),
        F::Bound("animatePhysics", &S::animatePhysics, Assigns(&C::animatePhysics)),
        F::Bound("cullingType", &S::cullingType, Assigns(&C::cullingType)),
        F::Inert("localBounds", &S::localBounds),
        F::Bound("enabled", &S::enabled, Sets(&C::enabled, &C::SetEnabled)),
        F::Bound("tag", &S::tag, ObjectTag()),
        F::Bound("name", &S::name, ObjectName())};
    return table;
}

// Checks the clip before changing anything, so a failed record adds no clip to the list. The
// message quotes the path, which tells an empty path from one that did not load.
void AnimationSerializer::Finish(engine::fx::Animation& animation) {
    if (!clip)
        throw Exception("The animation of " + animation.object().name() + " has no clip (\"" + clipPath +
                        "\")");
    // Listed once: re-laying a block must not rebind a clip that is already there.
    if (animation.GetClip(clip->name()) != clip.get()) animation.AddClip(clip, clip->name());
}

}  // namespace Tavrin::Serialization
