/*
 * Puts pooled position labels on racers. The PostReset handler walks the characters and labels the
 * ones present other than the player, while the bots manager reaches the same code through a
 * factory pointer stored by Subscribe. Both paths end in CreatePosition. That pointer is static
 * state shared with the manager, so it is installed and withdrawn together with the subscribed
 * flag.
 */
#include "game/ui/panels/hud/characters_positions.h"

#include "framework/core/events.h"
#include "framework/managers/pools_manager.h"
#include "game/racers/character/bot.h"
#include "game/racers/character/character.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/bots_manager.h"
#include "game/racers/managers/characters_manager.h"
#include "game/ui/panels/hud/character_position.h"

namespace Tavrin::Application::Panels {

using Entities::CharacterPosition;
using Managers::BotsManager;
using Managers::CharactersManager;

CharacterPosition& CharactersPositions::CreatePosition(Entities::Character& racer) {
    auto place = [&racer](Tavrin::Entities::Node& element) {
        // The cast relies on the pool building a CharacterPosition, the type named in the
        // CreateElement call below.
        auto& label = static_cast<CharacterPosition&>(element);
        label.SetParent(&racer, false);
        label.character = Tavrin::Entities::Ref<Entities::Character>(racer);
    };
    return Tavrin::Managers::PoolsManager::CreateElement<CharacterPosition>(place);
}

void CharactersPositions::CreateBotPosition(Entities::Bot& bot) {
    CreatePosition(bot);
}

void CharactersPositions::Subscribe() {
    Panel::Subscribe();
    // A second connection would run OnPostReset twice and give each racer two labels.
    if (subscribed_) return;
    subscribed_ = true;
    Connect(Tavrin::Events::PostReset, Bind<&CharactersPositions::OnPostReset>(this));
    BotsManager::positionLabelFactory = &CharactersPositions::CreateBotPosition;
}

void CharactersPositions::Unsubscribe() {
    Panel::Unsubscribe();
    if (!subscribed_) return;
    subscribed_ = false;
    // Clears the pointer only while it still holds this class's function, so a factory installed
    // since then stays.
    if (BotsManager::positionLabelFactory == &CharactersPositions::CreateBotPosition)
        BotsManager::positionLabelFactory = nullptr;
}

void CharactersPositions::OnDestroy() {
    if (subscribed_) Unsubscribe();
    Panel::OnDestroy();
}

void CharactersPositions::OnPostReset() {
    const Entities::Player* player = CharactersManager::GetPlayer();
    for (const CharactersManager::Racer& racer : CharactersManager::GetAllCharacters()) {
        Entities::Character* character = racer.Get();
        // With no player the comparison matches nothing, and each racer present gets a label.
        if (!character || static_cast<const Entities::Character*>(player) == character) continue;
        CreatePosition(*character);
    }
}

}  // namespace Tavrin::Application::Panels
