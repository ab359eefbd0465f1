/*
 * Walks a fixed, compile-time list of record types and hands each one to a visitor together with
 * the full name of its component class. The record type travels as an explicit template argument
 * and the name as the one run-time argument, so a visitor can reach a record's static members
 * without holding an instance. The calls run in source order on the caller's own visitor object,
 * which can therefore gather state from one record to the next.
 */
#pragma once

#include "serializer/engine_serializers/fx_serializers.h"
#include "serializer/engine_serializers/physics_serializers.h"
#include "serializer/engine_serializers/render_serializers.h"
#include "serializer/markers/marker_serializers.h"

namespace Tavrin::Serialization {

// Every component record that blocks and templates may name, in registration order, with the full
// name templates give its component class: visit.template operator()<Record>(fullName). Start-up
// registers this list and the record tests walk it, so no record escapes either.
template <class Visit>
void ForEachEngineRecord(Visit&& visit) {
    // The word template is needed because Visit is a dependent type: without it the < after
    // operator() would be parsed as less-than.
    visit.template operator()<AnimationSerializer>("engine.fx.Animation");
    visit.template operator()<AnimatorSerializer>("engine.fx.Animator");
    visit.template operator()<BoxColliderSerializer>("engine.physics.BoxCollider");
    visit.template operator()<CapsuleColliderSerializer>("engine.physics.CapsuleCollider");
    visit.template operator()<SphereColliderSerializer>("engine.physics.SphereCollider");
    visit.template operator()<MeshColliderSerializer>("engine.physics.MeshCollider");
    visit.template operator()<CharacterJointSerializer>("engine.physics.CharacterJoint");
    visit.template operator()<ConfigurableJointSerializer>("engine.physics.ConfigurableJoint");
    visit.template operator()<FixedJointSerializer>("engine.physics.FixedJoint");
    visit.template operator()<HingeJointSerializer>("engine.physics.HingeJoint");
    visit.template operator()<LightSerializer>("engine.render.Light");
    visit.template operator()<MeshFilterSerializer>("engine.render.MeshFilter");
    visit.template operator()<MeshRendererSerializer>("engine.render.MeshRenderer");
    visit.template operator()<ParticleSystemRendererSerializer>("engine.render.ParticleSystemRenderer");
    // Its name sits under engine.fx while its renderer's sits under engine.render, so neither
    // prefix can be derived from the other.
    visit.template operator()<ParticleSystemSerializer>("engine.fx.ParticleSystem");
    visit.template operator()<RigidBodySerializer>("engine.physics.RigidBody");
    visit.template operator()<SkinnedMeshRendererSerializer>("engine.render.SkinnedMeshRenderer");
    visit.template operator()<SpriteRendererSerializer>("engine.render.SpriteRenderer");
    visit.template operator()<TextMeshSerializer>("engine.render.TextMesh");
    visit.template operator()<TrailRendererSerializer>("engine.render.TrailRenderer");
    // These names start with Tavrin.Serialization, so a visitor can't count on an engine prefix.
    visit.template operator()<CustomBlockActiveZoneSerializer>("Tavrin.Serialization.CustomBlockActiveZone");
    visit.template operator()<CustomBlockGenerationSerializer>("Tavrin.Serialization.CustomBlockGeneration");
}

}  // namespace Tavrin::Serialization
