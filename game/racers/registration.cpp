/*
 * Fills the entity type table with the racer classes, their parts and the touch surface, and gives
 * the sound manager a way to locate a rocket.
 */
#include "game/racers/registration.h"

#include <string>

#include "game/racers/character/bot.h"
#include "game/racers/character/parts/bounds_hit_effect.h"
#include "game/racers/character/parts/driver.h"
#include "game/racers/character/parts/glider.h"
#include "game/racers/character/parts/jet_pack.h"
#include "game/racers/character/parts/parachute.h"
#include "game/racers/character/parts/preview_driver.h"
#include "game/racers/character/parts/ragdoll_bone.h"
#include "game/racers/character/parts/skin_changer.h"
#include "game/racers/character/player.h"
#include "game/racers/control.h"
#include "game/racers/weapon/rocket.h"
#include "game/world/audio/sound_manager.h"
#include "game/world/entities/entity_types.h"

namespace Tavrin::Application::Entities {

using namespace EntityTypes;

// Each entry names its parent, and parents from this list come before their children: Character
// before Player and Bot, CharacterPart before Vehicle, Vehicle before Glider, Parachute and
// JetPack. Keep that order when adding a class. Parents such as Element, Entity and Button are not
// registered here, so their own registration has to run earlier.
void RegisterRacerTypes() {
    Abstract<Character, Element>("Character");
    Concrete<Player, Character>("Player");
    Concrete<Bot, Character>("Bot");
    Abstract<CharacterPart, Element>("CharacterPart");
    Concrete<Driver, CharacterPart>("Driver");
    Concrete<PreviewDriver, Driver>("PreviewDriver");
    Abstract<Vehicle, CharacterPart>("Vehicle");
    Concrete<Glider, Vehicle>("Glider");
    Concrete<Parachute, Vehicle>("Parachute");
    Concrete<JetPack, Vehicle>("JetPack");
    Concrete<RagdollBone, Entity>("RagdollBone");
    Concrete<Rocket, Element>("Rocket");
    Concrete<BoundsHitEffect, Element>("BoundsHitEffect");
    Concrete<SkinChanger, Tavrin::Entities::Node>("SkinChanger");
    Concrete<Control, Tavrin::Entities::Button>("Control");
    // The rocket's launch and explosion sound from where the rocket is at the time.
    Managers::SoundManager::SetRocketPosition([](const Rocket& rocket) { return rocket.GetPosition(); });
}

}  // namespace Tavrin::Application::Entities
