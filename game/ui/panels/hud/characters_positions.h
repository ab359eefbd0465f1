#pragma once

#include "framework/panels/panel.h"

namespace Tavrin::Application::Entities {
class Bot;
class Character;
class CharacterPosition;
}  // namespace Tavrin::Application::Entities

namespace Tavrin::Application::Panels {

// Gives every bot of a race its floating position label. Its own visibility does not follow the
// UI machine: the labels live on their racers, not under this panel.
class CharactersPositions : public Tavrin::Panels::Panel {
  public:
    // A label from the pool, under the racer (local values kept) and following it.
    static Entities::CharacterPosition& CreatePosition(Entities::Character& racer);

    // Also hands the bots manager the label factory for the bots that join a running race.
    void Subscribe() override;
    void Unsubscribe() override;
    void OnDestroy() override;
    bool IsStateChangeProceedNeeded() override { return false; }

    // A label for every racer of the new race but the player.
    virtual void OnPostReset();

  private:
    static void CreateBotPosition(Entities::Bot& bot);

    bool subscribed_ = false;
};

}  // namespace Tavrin::Application::Panels
