/*
 * Declares one record type per world component: a holder of the values a block stores for it, plus
 * a Table that tells how they map to the live component. Each record names itself and its
 * component to SerializerOf, takes the common keys from BehaviourKeys and, for most interactables,
 * isDeadly from DeadlyKey. Links to other objects are held as Path and not as pointers, so a
 * record is not tied to one loaded block. ForEachWorldRecord ties every record to the full name of
 * its component class, and RegisterWorldSerializers registers just the records listed there.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/entities/node.h"
#include "framework/entities/text.h"
#include "game/world/entities/block.h"
#include "game/world/entities/boosts/boost_air.h"
#include "game/world/entities/boosts/boost_ground.h"
#include "game/world/entities/breakables/aerostat_asian.h"
#include "game/world/entities/breakables/barrel.h"
#include "game/world/entities/breakables/barrel_part.h"
#include "game/world/entities/breakables/mine.h"
#include "game/world/entities/breakables/rope_window.h"
#include "game/world/entities/breakables/window.h"
#include "game/world/entities/contacts/ip_play_animation.h"
#include "game/world/entities/contacts/ip_play_particle.h"
#include "game/world/entities/decor/material_property_block_helper.h"
#include "game/world/entities/decor/new_record_flag.h"
#include "game/world/entities/decor/planes_with_loops_spawner.h"
#include "game/world/entities/obstacles/box.h"
#include "game/world/entities/obstacles/drum.h"
#include "game/world/entities/obstacles/joint_fix.h"
#include "game/world/entities/obstacles/obstacle.h"
#include "game/world/entities/obstacles/road_limiter.h"
#include "game/world/entities/pickups/coin.h"
#include "game/world/entities/pickups/key.h"
#include "game/world/entities/pickups/vehicle_bubble.h"
#include "game/world/entities/triggers/change_mechanic_trigger.h"
#include "game/world/entities/triggers/change_position_x_trigger.h"
#include "game/world/entities/triggers/controll_disable_trigger.h"
#include "game/world/entities/triggers/trigger_slowmotion_enter.h"
#include "game/world/entities/triggers/trigger_slowmotion_exit.h"
#include "serializer/base_serializer.h"
#include "serializer/behaviour_keys.h"

// The stored values of the game's own components on a block's objects: the common behaviour keys,
// then each record's own keys in the order they are applied. In-block references are paths below
// the block root.
namespace Tavrin::Serialization {

namespace Entities = Tavrin::Application::Entities;
namespace Settings = Tavrin::Application::Settings;

// The flag of an interactable that kills the player on touch while obstacles are deadly.
struct DeadlyKey {
    // Inherited by the records, so one helper can bind it for all of them. It is false until a
    // value is set; DeadlyOnlySerializer::ApplyTo writes it without a test, so an unset flag
    // clears the one on the live object.
    bool isDeadly = false;
};

// The smallest interactable record, and the pattern for the others: itself and its component given
// to SerializerOf, then the shared key holders as further bases. It adds no field, so its table is
// the common entries and isDeadly.
class ObstacleSerializer : public SerializerOf<ObstacleSerializer, Entities::Obstacle>,
                           public BehaviourKeys,
                           public DeadlyKey {
  public:
    // In every record here the key equals the last part of the full class name in
    // ForEachWorldRecord: Obstacle for Tavrin.Application.Entities.Obstacle.
    static constexpr const char* kKey = "Obstacle";
    static constexpr bool kAuthored = true;

    // The definition names the stored fields one by one, so a field added to a record without an
    // entry there is left out of the table, and nothing at compile time tells.
    static const ComponentTable<ObstacleSerializer, Component>& Table();
};

class CoinSerializer : public SerializerOf<CoinSerializer, Entities::Coin>,
                       public BehaviourKeys,
                       public DeadlyKey {
  public:
    static constexpr const char* kKey = "Coin";
    static constexpr bool kAuthored = true;
    Path collectParticles;

    static const ComponentTable<CoinSerializer, Component>& Table();
};

// Carries the same fields as CoinSerializer but stays a class of its own, because a record belongs
// to one component class and the table is typed on both.
class KeySerializer : public SerializerOf<KeySerializer, Entities::Key>,
                      public BehaviourKeys,
                      public DeadlyKey {
  public:
    static constexpr const char* kKey = "Key";
    static constexpr bool kAuthored = true;
    Path collectParticles;

    static const ComponentTable<KeySerializer, Component>& Table();
};

class BoostAirSerializer : public SerializerOf<BoostAirSerializer, Entities::BoostAir>,
                           public BehaviourKeys,
                           public DeadlyKey {
  public:
    static constexpr const char* kKey = "BoostAir";
    static constexpr bool kAuthored = true;
    Path animations;
    Path particles;

    static const ComponentTable<BoostAirSerializer, Component>& Table();
};

// Has the fields of BoostAirSerializer without sharing them through a base: a key meant for both
// boosts has to be added to both records and both tables.
class BoostGroundSerializer : public SerializerOf<BoostGroundSerializer, Entities::BoostGround>,
                              public BehaviourKeys,
                              public DeadlyKey {
  public:
    static constexpr const char* kKey = "BoostGround";
    static constexpr bool kAuthored = true;
    Path animations;
    Path particles;

    static const ComponentTable<BoostGroundSerializer, Component>& Table();
};

// Three links of one type, told apart only by name; the table applies them in the order text,
// particles, interactionAnimation.
class DrumSerializer : public SerializerOf<DrumSerializer, Entities::Drum>,
                       public BehaviourKeys,
                       public DeadlyKey {
  public:
    static constexpr const char* kKey = "Drum";
    static constexpr bool kAuthored = true;
    Path text;
    Path particles;
    Path interactionAnimation;

    static const ComponentTable<DrumSerializer, Component>& Table();
};

// Mixes two kinds of value: entryPoint and bubble are paths to be resolved in the block, while
// entryVehicle is an enum that starts as None and is copied as it is.
class ChangeMechanicTriggerSerializer
    : public SerializerOf<ChangeMechanicTriggerSerializer, Entities::ChangeMechanicTrigger>,
      public BehaviourKeys,
      public DeadlyKey {
  public:
    static constexpr const char* kKey = "ChangeMechanicTrigger";
    static constexpr bool kAuthored = true;
    Path entryPoint;
    Path bubble;
    Settings::CharacterVehicleType entryVehicle = Settings::CharacterVehicleType::None;

    static const ComponentTable<ChangeMechanicTriggerSerializer, Component>& Table();
};

class ChangePositionXTriggerSerializer
    : public SerializerOf<ChangePositionXTriggerSerializer, Entities::ChangePositionXTrigger>,
      public BehaviourKeys,
      public DeadlyKey {
  public:
    static constexpr const char* kKey = "ChangePositionXTrigger";
    static constexpr bool kAuthored = true;
    // Starts from the component's own constant, so the two defaults cannot drift apart when that
    // constant is changed.
    float neededX = Entities::ChangePositionXTrigger::kDefaultNeededX;

    static const ComponentTable<ChangePositionXTriggerSerializer, Component>& Table();
};

// The trigger has no parameter of its own to store; the record is there for the common keys and
// isDeadly.
class ControllDisableTriggerSerializer
    : public SerializerOf<ControllDisableTriggerSerializer, Entities::ControllDisableTrigger>,
      public BehaviourKeys,
      public DeadlyKey {
  public:
    static constexpr const char* kKey = "ControllDisableTrigger";
    static constexpr bool kAuthored = true;

    static const ComponentTable<ControllDisableTriggerSerializer, Component>& Table();
};

// The table copies time first and value second: a record with time 0.5 and value 0.25 sets these
// two numbers on the live trigger. A fresh record holds 0 and 1.
class TriggerSlowmotionEnterSerializer
    : public SerializerOf<TriggerSlowmotionEnterSerializer, Entities::TriggerSlowmotionEnter>,
      public BehaviourKeys,
      public DeadlyKey {
  public:
    static constexpr const char* kKey = "TriggerSlowmotionEnter";
    static constexpr bool kAuthored = true;
    float time = 0.f;
    float value = 1.f;

    static const ComponentTable<TriggerSlowmotionEnterSerializer, Component>& Table();
};

// Has time but, unlike the enter record, no value.
class TriggerSlowmotionExitSerializer
    : public SerializerOf<TriggerSlowmotionExitSerializer, Entities::TriggerSlowmotionExit>,
      public BehaviourKeys,
      public DeadlyKey {
  public:
    static constexpr const char* kKey = "TriggerSlowmotionExit";
    static constexpr bool kAuthored = true;
    float time = 0.f;

    static const ComponentTable<TriggerSlowmotionExitSerializer, Component>& Table();
};

// Not derived from DeadlyKey, so the record has no isDeadly to bind. The same goes for the records
// that follow, down to MaterialPropertyBlockHelperSerializer.
class VehicleBubbleSerializer : public SerializerOf<VehicleBubbleSerializer, Entities::VehicleBubble>,
                                public BehaviourKeys {
  public:
    static constexpr const char* kKey = "VehicleBubble";
    static constexpr bool kAuthored = true;
    Path pickUpParticle;

    static const ComponentTable<VehicleBubbleSerializer, Component>& Table();
};

class NewRecordFlagSerializer : public SerializerOf<NewRecordFlagSerializer, Entities::NewRecordFlag>,
                                public BehaviourKeys {
  public:
    static constexpr const char* kKey = "NewRecordFlag";
    static constexpr bool kAuthored = true;
    Path animation;

    static const ComponentTable<NewRecordFlagSerializer, Component>& Table();
};

// Has no fields of its own, yet is needed: it is through this record that the common keys of a
// JointFix are stored and applied.
class JointFixSerializer : public SerializerOf<JointFixSerializer, Entities::JointFix>, public BehaviourKeys {
  public:
    static constexpr const char* kKey = "JointFix";
    static constexpr bool kAuthored = true;

    static const ComponentTable<JointFixSerializer, Component>& Table();
};

class PlanesWithLoopsSpawnerSerializer
    : public SerializerOf<PlanesWithLoopsSpawnerSerializer, Entities::PlanesWithLoopsSpawner>,
      public BehaviourKeys {
  public:
    static constexpr const char* kKey = "PlanesWithLoopsSpawner";
    static constexpr bool kAuthored = true;
    // A plain number, bound directly; it is 1 until another value is set.
    float delayBetweenPlanes = 1.f;

    static const ComponentTable<PlanesWithLoopsSpawnerSerializer, Component>& Table();
};

// The block roots carry no values of their own beyond the common keys.
class BlockSerializer : public SerializerOf<BlockSerializer, Entities::Block>, public BehaviourKeys {
  public:
    static constexpr const char* kKey = "Block";
    static constexpr bool kAuthored = true;

    static const ComponentTable<BlockSerializer, Component>& Table();
};

// Separate from BlockSerializer although it adds no field, since records are found by the
// component's own class and the one for Block would not serve a BlockStart.
class BlockStartSerializer : public SerializerOf<BlockStartSerializer, Entities::BlockStart>,
                             public BehaviourKeys {
  public:
    static constexpr const char* kKey = "BlockStart";
    static constexpr bool kAuthored = true;

    static const ComponentTable<BlockStartSerializer, Component>& Table();
};

class BlockFinishSerializer : public SerializerOf<BlockFinishSerializer, Entities::BlockFinish>,
                              public BehaviourKeys {
  public:
    static constexpr const char* kKey = "BlockFinish";
    static constexpr bool kAuthored = true;

    static const ComponentTable<BlockFinishSerializer, Component>& Table();
};

// Unlike the other block roots it does carry a value, the path newRecordFlag, so its table has an
// entry after the common ones.
class BlockStageSerializer : public SerializerOf<BlockStageSerializer, Entities::BlockStage>,
                             public BehaviourKeys {
  public:
    static constexpr const char* kKey = "BlockStage";
    static constexpr bool kAuthored = true;
    Path newRecordFlag;

    static const ComponentTable<BlockStageSerializer, Component>& Table();
};

class IP_PlayAnimationSerializer
    : public SerializerOf<IP_PlayAnimationSerializer, Entities::IP_PlayAnimation>,
      public BehaviourKeys {
  public:
    static constexpr const char* kKey = "IP_PlayAnimation";
    static constexpr bool kAuthored = true;
    std::string animationName;
    Entities::InteractablePart::InvokeType invokeType = Entities::InteractablePart::InvokeType::Interaction;

    static const ComponentTable<IP_PlayAnimationSerializer, Component>& Table();
};

// Differs from IP_PlayAnimationSerializer in how its target is given: by a path to resolve in the
// block, not by a name.
class IP_PlayParticleSerializer : public SerializerOf<IP_PlayParticleSerializer, Entities::IP_PlayParticle>,
                                  public BehaviourKeys {
  public:
    static constexpr const char* kKey = "IP_PlayParticle";
    static constexpr bool kAuthored = true;
    Path particles;
    Entities::InteractablePart::InvokeType invokeType = Entities::InteractablePart::InvokeType::Interaction;

    static const ComponentTable<IP_PlayParticleSerializer, Component>& Table();
};

// Serves the framework's node. The full qualification matters: in this namespace Entities is the
// alias for Tavrin::Application::Entities declared above, so Entities::Node would be looked up
// among the game's classes.
class NodeSerializer : public SerializerOf<NodeSerializer, Tavrin::Entities::Node>, public BehaviourKeys {
  public:
    static constexpr const char* kKey = "Node";
    static constexpr bool kAuthored = true;

    static const ComponentTable<NodeSerializer, Component>& Table();
};

// Also a framework class, hence the full qualification again. Beyond the common keys only
// parameter is stored, so this record keeps no other state of the text.
class TextSerializer : public SerializerOf<TextSerializer, Tavrin::Entities::Text>, public BehaviourKeys {
  public:
    static constexpr const char* kKey = "Text";
    static constexpr bool kAuthored = true;
    std::string parameter;

    static const ComponentTable<TextSerializer, Component>& Table();
};

// Writes the renderers only when the key is stored; a block without it leaves the helper's list
// as it was.
class MaterialPropertyBlockHelperSerializer
    : public SerializerOf<MaterialPropertyBlockHelperSerializer, Entities::MaterialPropertyBlockHelper>,
      public BehaviourKeys {
  public:
    static constexpr const char* kKey = "MaterialPropertyBlockHelper";
    static constexpr bool kAuthored = true;
    // Three cases are kept apart: no value means the key was absent, an empty list means no
    // renderers, and a filled list gives one path per renderer in order. A plain vector would
    // merge the first two, and a block without the key would then wipe the helper's list.
    std::optional<std::vector<Path>> renderers;

    static const ComponentTable<MaterialPropertyBlockHelperSerializer, Component>& Table();
};

// The physics objects, breakables and blowables. Those without references store isDeadly alone.
template <class Self, class C, const char* Key>
class DeadlyOnlySerializer : public SerializerOf<Self, C>, public BehaviourKeys, public DeadlyKey {
  public:
    static constexpr const char* kKey = Key;
    static constexpr bool kAuthored = true;

    static const ComponentTable<Self, C>& Table();
    // The table written out: crates and limiters are laid with every block that has them.
    void ApplyTo(C& live, bool textsInPlace) const;
};

// Named arrays, because a string literal cannot be the argument for a const char* template
// parameter. inline gives each array one address in the whole program; without it every source
// file would have its own copy and so a different base type for the same record.
inline constexpr char kBoxKey[] = "Box";
inline constexpr char kRoadLimiterKey[] = "RoadLimiter";
inline constexpr char kBrakeableKey[] = "Brakeable";
inline constexpr char kBrakeablePartKey[] = "BrakeablePart";
inline constexpr char kBarrelPartKey[] = "BarrelPart";
inline constexpr char kWindowKey[] = "Window";
inline constexpr char kRopeWindowKey[] = "RopeWindow";

// An empty body is enough: the class passes itself as Self, so the template's Table is typed on
// the final record, and the fields come from the bases. A new record of this kind takes a key
// array above, a class here, an instantiation in the source file and a line in ForEachWorldRecord.
class BoxSerializer : public DeadlyOnlySerializer<BoxSerializer, Entities::Box, kBoxKey> {};
class RoadLimiterSerializer
    : public DeadlyOnlySerializer<RoadLimiterSerializer, Entities::RoadLimiter, kRoadLimiterKey> {};
class BrakeableSerializer
    : public DeadlyOnlySerializer<BrakeableSerializer, Entities::Brakeable, kBrakeableKey> {};
class BrakeablePartSerializer
    : public DeadlyOnlySerializer<BrakeablePartSerializer, Entities::BrakeablePart, kBrakeablePartKey> {};
class BarrelPartSerializer
    : public DeadlyOnlySerializer<BarrelPartSerializer, Entities::BarrelPart, kBarrelPartKey> {};
class WindowSerializer : public DeadlyOnlySerializer<WindowSerializer, Entities::Window, kWindowKey> {};
class RopeWindowSerializer
    : public DeadlyOnlySerializer<RopeWindowSerializer, Entities::RopeWindow, kRopeWindowKey> {};

// Has a link to store, so it cannot be built on DeadlyOnlySerializer, whose written-out ApplyTo
// knows of no explosion path.
class MineSerializer : public SerializerOf<MineSerializer, Entities::Mine>,
                       public BehaviourKeys,
                       public DeadlyKey {
  public:
    static constexpr const char* kKey = "Mine";
    static constexpr bool kAuthored = true;
    Path explosion;

    static const ComponentTable<MineSerializer, Component>& Table();
};

// Same fields as MineSerializer, paired with its own component class.
class BarrelSerializer : public SerializerOf<BarrelSerializer, Entities::Barrel>,
                         public BehaviourKeys,
                         public DeadlyKey {
  public:
    static constexpr const char* kKey = "Barrel";
    static constexpr bool kAuthored = true;
    Path explosion;

    static const ComponentTable<BarrelSerializer, Component>& Table();
};

// The balloons: the simple one, and the two that carry a barrel (each needs its own record, as the
// registry finds records by the component's own class).
template <class Self, class C, const char* Key>
class AerostatSerializer : public SerializerOf<Self, C>, public BehaviourKeys, public DeadlyKey {
  public:
    static constexpr const char* kKey = Key;
    static constexpr bool kAuthored = true;
    // This link and explosion are common to all three balloons; the barrel is not, which is why it
    // is declared one level down.
    Path animations;
    Path explosion;

    // Looks at Self, the final record, to decide whether a barrel entry belongs in the table, so
    // the barrel records need no Table of their own.
    static const ComponentTable<Self, C>& Table();
};

// Sits between the shared template and the final record. Self is passed on unchanged, so the table
// is typed on the record that gets registered and not on this class.
template <class Self, class C, const char* Key>
class AerostatBarrelSerializer : public AerostatSerializer<Self, C, Key> {
  public:
    // The name counts: AerostatSerializer::Table tests for a member called barrel, and under
    // another name the entry would silently drop out.
    Path barrel;
};

inline constexpr char kAerostatSimpleKey[] = "AerostatSimple";
inline constexpr char kAerostatWithBarrelKey[] = "AerostatWithBarrel";
inline constexpr char kAerostatAsianKey[] = "AerostatAsian";

// Derives from the shared template directly, so it has no barrel member and its table holds
// animations, explosion and isDeadly after the common keys.
class AerostatSimpleSerializer
    : public AerostatSerializer<AerostatSimpleSerializer, Entities::AerostatSimple, kAerostatSimpleKey> {};
class AerostatWithBarrelSerializer
    : public AerostatBarrelSerializer<AerostatWithBarrelSerializer, Entities::AerostatWithBarrel,
                                      kAerostatWithBarrelKey> {};
class AerostatAsianSerializer
    : public AerostatBarrelSerializer<AerostatAsianSerializer, Entities::AerostatAsian, kAerostatAsianKey> {};

// Every world record with the full name of its component class, in registration order:
// visit.template operator()<Record>(fullName). Start-up registers this list and the record tests
// walk it.
template <class Visit>
void ForEachWorldRecord(Visit&& visit) {
    // The record type is given explicitly, so visit has to be an object whose call operator takes
    // one type parameter and accepts a const char*. The template keyword is needed because the
    // type of visit is itself a parameter. The calls run in the order written, and any results are
    // dropped.
    visit.template operator()<ObstacleSerializer>("Tavrin.Application.Entities.Obstacle");
    visit.template operator()<CoinSerializer>("Tavrin.Application.Entities.Coin");
    visit.template operator()<KeySerializer>("Tavrin.Application.Entities.Key");
    visit.template operator()<BoostAirSerializer>("Tavrin.Application.Entities.BoostAir");
    visit.template operator()<BoostGroundSerializer>("Tavrin.Application.Entities.BoostGround");
    visit.template operator()<DrumSerializer>("Tavrin.Application.Entities.Drum");
    visit.template operator()<ChangeMechanicTriggerSerializer>(
        "Tavrin.Application.Entities.ChangeMechanicTrigger");
    visit.template operator()<ChangePositionXTriggerSerializer>(
        "Tavrin.Application.Entities.ChangePositionXTrigger");
    visit.template operator()<ControllDisableTriggerSerializer>(
        "Tavrin.Application.Entities.ControllDisableTrigger");
    visit.template operator()<TriggerSlowmotionEnterSerializer>(
        "Tavrin.Application.Entities.TriggerSlowmotionEnter");
    visit.template operator()<TriggerSlowmotionExitSerializer>(
        "Tavrin.Application.Entities.TriggerSlowmotionExit");
    visit.template operator()<VehicleBubbleSerializer>("Tavrin.Application.Entities.VehicleBubble");
    visit.template operator()<NewRecordFlagSerializer>("Tavrin.Application.Entities.NewRecordFlag");
    visit.template operator()<BlockSerializer>("Tavrin.Application.Entities.Block");
    visit.template operator()<BlockStartSerializer>("Tavrin.Application.Entities.BlockStart");
    visit.template operator()<BlockFinishSerializer>("Tavrin.Application.Entities.BlockFinish");
    visit.template operator()<BlockStageSerializer>("Tavrin.Application.Entities.BlockStage");
    visit.template operator()<IP_PlayAnimationSerializer>("Tavrin.Application.Entities.IP_PlayAnimation");
    visit.template operator()<IP_PlayParticleSerializer>("Tavrin.Application.Entities.IP_PlayParticle");
    visit.template operator()<MaterialPropertyBlockHelperSerializer>(
        "Tavrin.Application.Entities.MaterialPropertyBlockHelper");
    visit.template operator()<BoxSerializer>("Tavrin.Application.Entities.Box");
    visit.template operator()<RoadLimiterSerializer>("Tavrin.Application.Entities.RoadLimiter");
    visit.template operator()<BrakeableSerializer>("Tavrin.Application.Entities.Brakeable");
    visit.template operator()<BrakeablePartSerializer>("Tavrin.Application.Entities.BrakeablePart");
    visit.template operator()<BarrelPartSerializer>("Tavrin.Application.Entities.BarrelPart");
    visit.template operator()<WindowSerializer>("Tavrin.Application.Entities.Window");
    visit.template operator()<RopeWindowSerializer>("Tavrin.Application.Entities.RopeWindow");
    visit.template operator()<MineSerializer>("Tavrin.Application.Entities.Mine");
    visit.template operator()<BarrelSerializer>("Tavrin.Application.Entities.Barrel");
    visit.template operator()<AerostatSimpleSerializer>("Tavrin.Application.Entities.AerostatSimple");
    visit.template operator()<AerostatWithBarrelSerializer>("Tavrin.Application.Entities.AerostatWithBarrel");
    visit.template operator()<AerostatAsianSerializer>("Tavrin.Application.Entities.AerostatAsian");
    // Node and Text are framework classes, so their names lack the Application part of the others.
    // RegisterBlockObjectTypes registers the two classes under these same names.
    visit.template operator()<NodeSerializer>("Tavrin.Entities.Node");
    visit.template operator()<TextSerializer>("Tavrin.Entities.Text");
    visit.template operator()<JointFixSerializer>("Tavrin.Application.Entities.JointFix");
    visit.template operator()<PlanesWithLoopsSpawnerSerializer>(
        "Tavrin.Application.Entities.PlanesWithLoopsSpawner");
}

}  // namespace Tavrin::Serialization
