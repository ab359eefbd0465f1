/*
 * Builds, for each world record type, the table that pairs its stored members with those of the
 * live component, and registers the records. A table opens with the common behaviour entries, goes
 * on with the record's own ones and, for records with a deadly flag, ends with that flag; this is
 * also the order of application. Reference entries match a stored path with a link on the
 * component, Bound entries carry a plain value, and the one Custom entry brings its own two
 * functions. Component classes have to be registered before the records, which
 * RegisterBlockObjectTypes sees to.
 */
#include "game/world/serialization/world_serializers.h"

#include "game/world/serialization/registration.h"

#include "framework/templates/component_types.h"
#include "game/world/entities/registration.h"

#include "engine/core/transform.h"
#include "engine/fx/animation.h"
#include "engine/fx/particle_system.h"
#include "engine/render/renderer.h"
#include "game/world/entities/decor/particles.h"
#include "serializer/references.h"
#include "serializer/serializers_manager.h"

namespace Tavrin::Serialization {

namespace {

// Gives the isDeadly entry shared by the interactable records. Both member pointers name base
// classes, so the record has to derive from DeadlyKey and the component from
// Entities::Interactable.
template <class S, class C>
ComponentField<S, C> Deadly() {
    return FieldsOf<S, C>::Bound("isDeadly", &DeadlyKey::isDeadly,
                                 Assigns(&Entities::Interactable::isDeadly));
}

}  // namespace

const ComponentTable<ObstacleSerializer, ObstacleSerializer::Component>& ObstacleSerializer::Table() {
    using S = ObstacleSerializer;
    using C = Component;
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // good and concurrent first calls build it once. The other Table methods follow the same
    // pattern.
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>(), Deadly<S, C>()};
    return table;
}

const ComponentTable<CoinSerializer, CoinSerializer::Component>& CoinSerializer::Table() {
    using S = CoinSerializer;
    using C = Component;
    // The string is the stored key. Renaming a member leaves stored blocks readable, while
    // changing the string cuts them off from their value.
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(),
        Reference<S, C>("collectParticles", &S::collectParticles, &C::collectParticles), Deadly<S, C>()};
    return table;
}

const ComponentTable<KeySerializer, KeySerializer::Component>& KeySerializer::Table() {
    using S = KeySerializer;
    using C = Component;
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(),
        Reference<S, C>("collectParticles", &S::collectParticles, &C::collectParticles), Deadly<S, C>()};
    return table;
}

const ComponentTable<BoostAirSerializer, BoostAirSerializer::Component>& BoostAirSerializer::Table() {
    using S = BoostAirSerializer;
    using C = Component;
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(), Reference<S, C>("animations", &S::animations, &C::animations),
        Reference<S, C>("particles", &S::particles, &C::particles), Deadly<S, C>()};
    return table;
}

const ComponentTable<BoostGroundSerializer, BoostGroundSerializer::Component>&
BoostGroundSerializer::Table() {
    using S = BoostGroundSerializer;
    using C = Component;
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(), Reference<S, C>("animations", &S::animations, &C::animations),
        Reference<S, C>("particles", &S::particles, &C::particles), Deadly<S, C>()};
    return table;
}

const ComponentTable<DrumSerializer, DrumSerializer::Component>& DrumSerializer::Table() {
    using S = DrumSerializer;
    using C = Component;
    // The record side is a Path in all three references, so swapping two of them still compiles
    // and links the wrong child.
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(), Reference<S, C>("text", &S::text, &C::text),
        Reference<S, C>("particles", &S::particles, &C::particles),
        Reference<S, C>("interactionAnimation", &S::interactionAnimation, &C::interactionAnimation),
        Deadly<S, C>()};
    return table;
}

const ComponentTable<ChangeMechanicTriggerSerializer, ChangeMechanicTriggerSerializer::Component>&
ChangeMechanicTriggerSerializer::Table() {
    using S = ChangeMechanicTriggerSerializer;
    using C = Component;
    using F = FieldsOf<S, C>;
    // entryPoint and bubble are links inside the block and go through Reference; entryVehicle is a
    // plain enum value and is assigned directly.
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(), Reference<S, C>("entryPoint", &S::entryPoint, &C::entryPoint),
        Reference<S, C>("bubble", &S::bubble, &C::bubble),
        F::Bound("entryVehicle", &S::entryVehicle, Assigns(&C::entryVehicle)), Deadly<S, C>()};
    return table;
}

const ComponentTable<ChangePositionXTriggerSerializer, ChangePositionXTriggerSerializer::Component>&
ChangePositionXTriggerSerializer::Table() {
    using S = ChangePositionXTriggerSerializer;
    using C = Component;
    using F = FieldsOf<S, C>;
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(), F::Bound("neededX", &S::neededX, Assigns(&C::neededX)), Deadly<S, C>()};
    return table;
}

const ComponentTable<ControllDisableTriggerSerializer, ControllDisableTriggerSerializer::Component>&
ControllDisableTriggerSerializer::Table() {
    using S = ControllDisableTriggerSerializer;
    using C = Component;
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>(), Deadly<S, C>()};
    return table;
}

const ComponentTable<TriggerSlowmotionEnterSerializer, TriggerSlowmotionEnterSerializer::Component>&
TriggerSlowmotionEnterSerializer::Table() {
    using S = TriggerSlowmotionEnterSerializer;
    using C = Component;
    using F = FieldsOf<S, C>;
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>(),
                                            F::Bound("time", &S::time, Assigns(&C::time)),
                                            F::Bound("value", &S::value, Assigns(&C::value)), Deadly<S, C>()};
    return table;
}

const ComponentTable<TriggerSlowmotionExitSerializer, TriggerSlowmotionExitSerializer::Component>&
TriggerSlowmotionExitSerializer::Table() {
    using S = TriggerSlowmotionExitSerializer;
    using C = Component;
    using F = FieldsOf<S, C>;
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>(),
                                            F::Bound("time", &S::time, Assigns(&C::time)), Deadly<S, C>()};
    return table;
}

const ComponentTable<VehicleBubbleSerializer, VehicleBubbleSerializer::Component>&
VehicleBubbleSerializer::Table() {
    using S = VehicleBubbleSerializer;
    using C = Component;
    // There is no Deadly entry, as the record does not derive from DeadlyKey.
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(), Reference<S, C>("pickUpParticle", &S::pickUpParticle, &C::pickUpParticle)};
    return table;
}

const ComponentTable<NewRecordFlagSerializer, NewRecordFlagSerializer::Component>&
NewRecordFlagSerializer::Table() {
    using S = NewRecordFlagSerializer;
    using C = Component;
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>(),
                                            Reference<S, C>("animation", &S::animation, &C::animation)};
    return table;
}

const ComponentTable<JointFixSerializer, JointFixSerializer::Component>& JointFixSerializer::Table() {
    using S = JointFixSerializer;
    using C = Component;
    // The common entries alone still make the table worth having: enabled, tag and name are
    // carried through them.
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>()};
    return table;
}

const ComponentTable<PlanesWithLoopsSpawnerSerializer, PlanesWithLoopsSpawnerSerializer::Component>&
PlanesWithLoopsSpawnerSerializer::Table() {
    using S = PlanesWithLoopsSpawnerSerializer;
    using C = Component;
    using F = FieldsOf<S, C>;
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(),
        F::Bound("delayBetweenPlanes", &S::delayBetweenPlanes, Assigns(&C::delayBetweenPlanes))};
    return table;
}

const ComponentTable<BlockSerializer, BlockSerializer::Component>& BlockSerializer::Table() {
    static const ComponentTable<BlockSerializer, Component> table{
        BehaviourEntries<BlockSerializer, Component>()};
    return table;
}

const ComponentTable<BlockStartSerializer, BlockStartSerializer::Component>& BlockStartSerializer::Table() {
    static const ComponentTable<BlockStartSerializer, Component> table{
        BehaviourEntries<BlockStartSerializer, Component>()};
    return table;
}

const ComponentTable<BlockFinishSerializer, BlockFinishSerializer::Component>&
BlockFinishSerializer::Table() {
    static const ComponentTable<BlockFinishSerializer, Component> table{
        BehaviourEntries<BlockFinishSerializer, Component>()};
    return table;
}

const ComponentTable<BlockStageSerializer, BlockStageSerializer::Component>& BlockStageSerializer::Table() {
    using S = BlockStageSerializer;
    using C = Component;
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(), Reference<S, C>("newRecordFlag", &S::newRecordFlag, &C::newRecordFlag)};
    return table;
}

const ComponentTable<IP_PlayAnimationSerializer, IP_PlayAnimationSerializer::Component>&
IP_PlayAnimationSerializer::Table() {
    using S = IP_PlayAnimationSerializer;
    using C = Component;
    using F = FieldsOf<S, C>;
    // animationName is a string and not a Path, so it is bound like any plain value and is not
    // resolved against the block root.
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(), F::Bound("animationName", &S::animationName, Assigns(&C::animationName)),
        F::Bound("invokeType", &S::invokeType, Assigns(&C::invokeType))};
    return table;
}

const ComponentTable<IP_PlayParticleSerializer, IP_PlayParticleSerializer::Component>&
IP_PlayParticleSerializer::Table() {
    using S = IP_PlayParticleSerializer;
    using C = Component;
    using F = FieldsOf<S, C>;
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>(),
                                            Reference<S, C>("particles", &S::particles, &C::particles),
                                            F::Bound("invokeType", &S::invokeType, Assigns(&C::invokeType))};
    return table;
}

const ComponentTable<NodeSerializer, NodeSerializer::Component>& NodeSerializer::Table() {
    using S = NodeSerializer;
    using C = Component;
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>()};
    return table;
}

const ComponentTable<TextSerializer, TextSerializer::Component>& TextSerializer::Table() {
    using S = TextSerializer;
    using C = Component;
    using F = FieldsOf<S, C>;
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>(),
                                            F::Bound("parameter", &S::parameter, Assigns(&C::parameter))};
    return table;
}

const ComponentTable<MaterialPropertyBlockHelperSerializer, MaterialPropertyBlockHelperSerializer::Component>&
MaterialPropertyBlockHelperSerializer::Table() {
    using S = MaterialPropertyBlockHelperSerializer;
    using C = Component;
    using F = FieldsOf<S, C>;
    // Rebuilds the live list with one entry per stored path, in the same order. It returns early
    // when the key was not stored or the record has no root to resolve from; a key stored with an
    // empty list goes on to clear and leaves the helper with no renderers.
    auto apply = [](const S& record, C& live) {
        if (!record.renderers || !record.root) return;
        // The loop appends, so without this a second application would double the list.
        live.renderers.clear();
        for (const Path& path : *record.renderers)
            live.renderers.push_back(
                TransformHelper::GetChild<engine::render::Renderer>(*record.root, path.path));
    };
    // The reverse of apply. A null renderer, or a record without a root, yields a default Path
    // instead of being skipped, so positions hold: with the second of three renderers null, three
    // paths are stored and the third is still third.
    auto capture = [](S& record, const C& live) {
        // Marks the key as present even when the live list is empty, and drops the paths of an
        // earlier capture.
        record.renderers.emplace();
        for (const engine::render::Renderer* renderer : live.renderers) {
            Path path;
            if (renderer && record.root)
                path.path = TransformHelper::GetChildPath(*record.root, renderer->object().transform());
            record.renderers->push_back(std::move(path));
        }
    };
    // The two lambdas capture nothing, so the static table can keep them after this call returns;
    // what they need, the root included, comes with the record.
    static const ComponentTable<S, C> table{BehaviourEntries<S, C>(),
                                            F::Custom("renderers", &S::renderers, apply, capture)};
    return table;
}

template <class Self, class C, const char* Key>
const ComponentTable<Self, C>& DeadlyOnlySerializer<Self, C, Key>::Table() {
    static const ComponentTable<Self, C> table{BehaviourEntries<Self, C>(), Deadly<Self, C>()};
    return table;
}

// Does by direct assignment what the table describes entry by entry, so the two have to be kept in
// step: a key added to the table has to be written here too, or this route leaves it out.
template <class Self, class C, const char* Key>
void DeadlyOnlySerializer<Self, C, Key>::ApplyTo(C& live, bool textsInPlace) const {
    live.SetEnabled(this->enabled);
    // With textsInPlace set, tag and name are left as they stand on the object; enabled and
    // isDeadly are written either way.
    if (!textsInPlace) {
        ObjectTag().Set(live, this->tag);
        ObjectName().Set(live, this->name);
    }
    live.isDeadly = this->isDeadly;
}

// Table and ApplyTo are defined in this source file and not in the header, so each record needs
// its instantiation here or its use elsewhere fails to link. The record classes are complete by
// now, which the member pointers in the tables require.
template class DeadlyOnlySerializer<BoxSerializer, Entities::Box, kBoxKey>;
template class DeadlyOnlySerializer<RoadLimiterSerializer, Entities::RoadLimiter, kRoadLimiterKey>;
template class DeadlyOnlySerializer<BrakeableSerializer, Entities::Brakeable, kBrakeableKey>;
template class DeadlyOnlySerializer<BrakeablePartSerializer, Entities::BrakeablePart, kBrakeablePartKey>;
template class DeadlyOnlySerializer<BarrelPartSerializer, Entities::BarrelPart, kBarrelPartKey>;
template class DeadlyOnlySerializer<WindowSerializer, Entities::Window, kWindowKey>;
template class DeadlyOnlySerializer<RopeWindowSerializer, Entities::RopeWindow, kRopeWindowKey>;

const ComponentTable<MineSerializer, MineSerializer::Component>& MineSerializer::Table() {
    using S = MineSerializer;
    using C = Component;
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(), Reference<S, C>("explosion", &S::explosion, &C::explosion), Deadly<S, C>()};
    return table;
}

const ComponentTable<BarrelSerializer, BarrelSerializer::Component>& BarrelSerializer::Table() {
    using S = BarrelSerializer;
    using C = Component;
    static const ComponentTable<S, C> table{
        BehaviourEntries<S, C>(), Reference<S, C>("explosion", &S::explosion, &C::explosion), Deadly<S, C>()};
    return table;
}

template <class Self, class C, const char* Key>
const ComponentTable<Self, C>& AerostatSerializer<Self, C, Key>::Table() {
    using S = Self;
    // Asks whether the final record has a barrel member. That holds for
    // AerostatWithBarrelSerializer and AerostatAsianSerializer but not for
    // AerostatSimpleSerializer, where the first branch is discarded; a plain if would fail to
    // compile on the missing member.
    if constexpr (requires { &S::barrel; }) {
        static const ComponentTable<S, C> table{
            BehaviourEntries<S, C>(), Reference<S, C>("barrel", &S::barrel, &C::barrel),
            Reference<S, C>("animations", &S::animations, &C::animations),
            Reference<S, C>("explosion", &S::explosion, &C::explosion), Deadly<S, C>()};
        return table;
    } else {
        static const ComponentTable<S, C> table{
            BehaviourEntries<S, C>(), Reference<S, C>("animations", &S::animations, &C::animations),
            Reference<S, C>("explosion", &S::explosion, &C::explosion), Deadly<S, C>()};
        return table;
    }
}

// The barrel records are instantiated on AerostatSerializer too, since AerostatBarrelSerializer
// adds a field and no method that needs a definition here.
template class AerostatSerializer<AerostatSimpleSerializer, Entities::AerostatSimple, kAerostatSimpleKey>;
template class AerostatSerializer<AerostatWithBarrelSerializer, Entities::AerostatWithBarrel,
                                  kAerostatWithBarrelKey>;
template class AerostatSerializer<AerostatAsianSerializer, Entities::AerostatAsian, kAerostatAsianKey>;

void RegisterWorldSerializers() {
    // The full class name goes unused; Register is given the record type alone.
    ForEachWorldRecord([]<class S>(const char*) { SerializersManager::Register<S>(); });
}

void RegisterBlockObjectTypes() {
    using Templates::ComponentTypes;
    // Each name is looked up first, so a program that has already registered the class keeps its
    // entry.
    if (!ComponentTypes::Find("Tavrin.Entities.Node"))
        ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
    // Text names Node as its base in the registration, so Node goes first.
    if (!ComponentTypes::Find("Tavrin.Entities.Text"))
        ComponentTypes::Register<Tavrin::Entities::Text, Tavrin::Entities::Node>("Tavrin.Entities.Text");
    // Coin speaks for the whole set: once it is found, the bulk registration of the world classes
    // is skipped.
    if (!ComponentTypes::Find("Tavrin.Application.Entities.Coin")) Entities::RegisterWorldEntityTypes();
    // Comes last, as the records are to be registered after their component classes.
    RegisterWorldSerializers();
}

}  // namespace Tavrin::Serialization
