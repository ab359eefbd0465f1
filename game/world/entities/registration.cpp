#include "game/world/entities/registration.h"

#include <string>

#include "framework/templates/component_types.h"
#include "game/world/entities/aerostat_asian.h"
#include "game/world/entities/barrel.h"
#include "game/world/entities/barrel_part.h"
#include "game/world/entities/block.h"
#include "game/world/entities/boost_air.h"
#include "game/world/entities/boost_ground.h"
#include "game/world/entities/box.h"
#include "game/world/entities/change_mechanic_trigger.h"
#include "game/world/entities/change_position_x_trigger.h"
#include "game/world/entities/coin.h"
#include "game/world/entities/controll_disable_trigger.h"
#include "game/world/entities/drum.h"
#include "game/world/entities/entity_types.h"
#include "game/world/entities/ip_play_animation.h"
#include "game/world/entities/ip_play_particle.h"
#include "game/world/entities/joint_fix.h"
#include "game/world/entities/key.h"
#include "game/world/entities/material_property_block_helper.h"
#include "game/world/entities/mine.h"
#include "game/world/entities/new_record_flag.h"
#include "game/world/entities/obstacle.h"
#include "game/world/entities/particles.h"
#include "game/world/entities/particles_kinds.h"
#include "game/world/entities/planes_with_loops_spawner.h"
#include "game/world/entities/road_limiter.h"
#include "game/world/entities/rope_window.h"
#include "game/world/entities/trigger_slowmotion_enter.h"
#include "game/world/entities/trigger_slowmotion_exit.h"
#include "game/world/entities/vehicle_bubble.h"
#include "game/world/entities/window.h"

namespace Tavrin::Application::Entities {

using Templates::ComponentTypes;
using namespace EntityTypes;

void RegisterWorldEntityTypes() {
    ComponentTypes::Register<Entity>(Full("Entity"), "Tavrin.Entities.Node");
    Concrete<Element>("Element", "Entity");
    Concrete<GenerationElement>("GenerationElement", "Element");
    Concrete<Particles>("Particles", "Element");
#define TAVRIN_REGISTER_PARTICLES_KIND(Kind) Concrete<Kind>(#Kind, "Particles");
    TAVRIN_FOR_EACH_PARTICLES_KIND(TAVRIN_REGISTER_PARTICLES_KIND)
#undef TAVRIN_REGISTER_PARTICLES_KIND
    ComponentTypes::Register<PlanesWithLoopsSpawner>(Full("PlanesWithLoopsSpawner"), "Tavrin.Entities.Node");
    Concrete<JointFix>("JointFix", "GenerationElement");
    Concrete<VehicleBubble>("VehicleBubble", "Entity");
    Concrete<NewRecordFlag>("NewRecordFlag", "Entity");
    Concrete<Block>("Block", "GenerationElement");
    Concrete<BlockStart>("BlockStart", "Block");
    Concrete<BlockFinish>("BlockFinish", "Block");
    Concrete<BlockStage>("BlockStage", "BlockFinish");
    Abstract<Interactable>("Interactable", "GenerationElement");
    Concrete<Obstacle>("Obstacle", "Interactable");
    Concrete<Trigger>("Trigger", "Interactable");
    Concrete<ChangeMechanicTrigger>("ChangeMechanicTrigger", "Trigger");
    Concrete<ChangePositionXTrigger>("ChangePositionXTrigger", "Trigger");
    Concrete<ControllDisableTrigger>("ControllDisableTrigger", "Trigger");
    Concrete<TriggerSlowmotionEnter>("TriggerSlowmotionEnter", "Trigger");
    Concrete<TriggerSlowmotionExit>("TriggerSlowmotionExit", "Trigger");
    Abstract<Boost>("Boost", "Interactable");
    Concrete<BoostAir>("BoostAir", "Boost");
    Concrete<BoostGround>("BoostGround", "Boost");
    Concrete<Drum>("Drum", "Interactable");
    Abstract<Magnetable>("Magnetable", "Interactable");
    Concrete<Coin>("Coin", "Magnetable");
    Concrete<Key>("Key", "Magnetable");
    Abstract<PhysicObject>("PhysicObject", "Interactable");
    Concrete<BrakeablePart>("BrakeablePart", "PhysicObject");
    Concrete<BarrelPart>("BarrelPart", "BrakeablePart");
    Abstract<TriggerPhysicObject>("TriggerPhysicObject", "PhysicObject");
    Concrete<Box>("Box", "TriggerPhysicObject");
    Concrete<RoadLimiter>("RoadLimiter", "TriggerPhysicObject");
    Concrete<Brakeable>("Brakeable", "TriggerPhysicObject");
    Concrete<Window>("Window", "Brakeable");
    Concrete<RopeWindow>("RopeWindow", "Brakeable");
    Abstract<Blowable>("Blowable", "Brakeable");
    Concrete<Mine>("Mine", "Blowable");
    Concrete<Barrel>("Barrel", "Blowable");
    Concrete<AerostatSimple>("AerostatSimple", "Blowable");
    Concrete<AerostatWithBarrel>("AerostatWithBarrel", "AerostatSimple");
    Concrete<AerostatAsian>("AerostatAsian", "AerostatWithBarrel");
    Abstract<InteractablePart>("InteractablePart", nullptr);
    ComponentTypes::Register<IP_PlayAnimation>(Full("IP_PlayAnimation"), Full("InteractablePart"));
    ComponentTypes::Register<IP_PlayParticle>(Full("IP_PlayParticle"), Full("InteractablePart"));
    ComponentTypes::Register<MaterialPropertyBlockHelper>(Full("MaterialPropertyBlockHelper"));
}

}  // namespace Tavrin::Application::Entities
