/*
 * Fills the component type registry with the world-object classes, each under a text name and,
 * where it has one, with its base class. The calls run from the roots towards the leaves, so a
 * base registered here comes before the classes that name it. Concrete and Abstract separate the
 * classes that can be created from those that only serve as a base. A new class needs its own line
 * below its base's line.
 */
#include "game/world/entities/registration.h"

#include <string>

#include "framework/templates/component_types.h"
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
#include "game/world/entities/decor/particles.h"
#include "game/world/entities/decor/particles_kinds.h"
#include "game/world/entities/decor/planes_with_loops_spawner.h"
#include "game/world/entities/entity_types.h"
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

namespace Tavrin::Application::Entities {

using Templates::ComponentTypes;
using namespace EntityTypes;

// The names are plain strings, apart from the particle kinds, so renaming a C++ class doesn't
// change them. Data that refers to a class by name depends on these strings staying as they are.
void RegisterWorldEntityTypes() {
    // The root of most of the tree below. Its own base is Node from the Tavrin::Entities
    // namespace, so it goes to ComponentTypes directly, with Full building the name.
    ComponentTypes::Register<Entity, Tavrin::Entities::Node>(Full("Entity"));
    Concrete<Element, Entity>("Element");
    Concrete<GenerationElement, Element>("GenerationElement");
    Concrete<Particles, Element>("Particles");
// The # operator turns the kind's identifier into its registered name, so here renaming a particle
// class does change the name. A kind added to the list macro is registered without a new line
// here.
#define TAVRIN_REGISTER_PARTICLES_KIND(Kind) Concrete<Kind, Particles>(#Kind);
    TAVRIN_FOR_EACH_PARTICLES_KIND(TAVRIN_REGISTER_PARTICLES_KIND)
#undef TAVRIN_REGISTER_PARTICLES_KIND
    ComponentTypes::Register<PlanesWithLoopsSpawner, Tavrin::Entities::Node>(Full("PlanesWithLoopsSpawner"));
    Concrete<JointFix, GenerationElement>("JointFix");
    Concrete<VehicleBubble, Entity>("VehicleBubble");
    Concrete<NewRecordFlag, Entity>("NewRecordFlag");
    Concrete<Block, GenerationElement>("Block");
    Concrete<BlockStart, Block>("BlockStart");
    Concrete<BlockFinish, Block>("BlockFinish");
    // A stage hangs below BlockFinish rather than directly below Block, so it is also a finish by
    // type.
    Concrete<BlockStage, BlockFinish>("BlockStage");
    Abstract<Interactable, GenerationElement>("Interactable");
    Concrete<Obstacle, Interactable>("Obstacle");
    Concrete<Trigger, Interactable>("Trigger");
    Concrete<ChangeMechanicTrigger, Trigger>("ChangeMechanicTrigger");
    Concrete<ChangePositionXTrigger, Trigger>("ChangePositionXTrigger");
    Concrete<ControllDisableTrigger, Trigger>("ControllDisableTrigger");
    Concrete<TriggerSlowmotionEnter, Trigger>("TriggerSlowmotionEnter");
    Concrete<TriggerSlowmotionExit, Trigger>("TriggerSlowmotionExit");
    Abstract<Boost, Interactable>("Boost");
    Concrete<BoostAir, Boost>("BoostAir");
    Concrete<BoostGround, Boost>("BoostGround");
    Concrete<Drum, Interactable>("Drum");
    // Magnetable has pure virtual magnet getters, so no object of it can be made; Coin and Key
    // supply them.
    Abstract<Magnetable, Interactable>("Magnetable");
    Concrete<Coin, Magnetable>("Coin");
    Concrete<Key, Magnetable>("Key");
    Abstract<PhysicObject, Interactable>("PhysicObject");
    // Loose pieces derive from PhysicObject directly and so skip the pass-through stage that
    // TriggerPhysicObject adds.
    Concrete<BrakeablePart, PhysicObject>("BrakeablePart");
    Concrete<BarrelPart, BrakeablePart>("BarrelPart");
    Abstract<TriggerPhysicObject, PhysicObject>("TriggerPhysicObject");
    Concrete<Box, TriggerPhysicObject>("Box");
    Concrete<RoadLimiter, TriggerPhysicObject>("RoadLimiter");
    // Concrete although other classes derive from it: a plain Brakeable can be created as well as
    // its windows and blowables.
    Concrete<Brakeable, TriggerPhysicObject>("Brakeable");
    Concrete<Window, Brakeable>("Window");
    Concrete<RopeWindow, Brakeable>("RopeWindow");
    Abstract<Blowable, Brakeable>("Blowable");
    Concrete<Mine, Blowable>("Mine");
    Concrete<Barrel, Blowable>("Barrel");
    Concrete<AerostatSimple, Blowable>("AerostatSimple");
    Concrete<AerostatWithBarrel, AerostatSimple>("AerostatWithBarrel");
    Concrete<AerostatAsian, AerostatWithBarrel>("AerostatAsian");
    // The parts form a second tree with no base given, apart from Entity; the two IP_ classes
    // below name it as their base.
    Abstract<InteractablePart>("InteractablePart");
    ComponentTypes::Register<IP_PlayAnimation, InteractablePart>(Full("IP_PlayAnimation"));
    ComponentTypes::Register<IP_PlayParticle, InteractablePart>(Full("IP_PlayParticle"));
    ComponentTypes::Register<MaterialPropertyBlockHelper>(Full("MaterialPropertyBlockHelper"));
}

}  // namespace Tavrin::Application::Entities
