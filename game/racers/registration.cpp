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

void RegisterRacerTypes() {
    Abstract<Character>("Character", "Element");
    Concrete<Player>("Player", "Character");
    Concrete<Bot>("Bot", "Character");
    Abstract<CharacterPart>("CharacterPart", "Element");
    Concrete<Driver>("Driver", "CharacterPart");
    Concrete<PreviewDriver>("PreviewDriver", "Driver");
    Abstract<Vehicle>("Vehicle", "CharacterPart");
    Concrete<Glider>("Glider", "Vehicle");
    Concrete<Parachute>("Parachute", "Vehicle");
    Concrete<JetPack>("JetPack", "Vehicle");
    Concrete<RagdollBone>("RagdollBone", "Entity");
    Concrete<Rocket>("Rocket", "Element");
    Concrete<BoundsHitEffect>("BoundsHitEffect", "Element");
    Templates::ComponentTypes::Register<SkinChanger>(Full("SkinChanger"), "Tavrin.Entities.Node");
    Templates::ComponentTypes::Register<Control>(Full("Control"), "Tavrin.Entities.Button");
    // The rocket's launch and explosion sound from where the rocket is at the time.
    Managers::SoundManager::SetRocketPosition([](const Rocket& rocket) { return rocket.GetPosition(); });
}

}  // namespace Tavrin::Application::Entities
