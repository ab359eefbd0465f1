#pragma once

#include "engine/data/field_table.h"
#include "framework/core/item_data.h"
#include "game/progression/missions/base_mission.h"

namespace Tavrin::Application::Managers {

// A counting mission's authored fields and its handlers. Self is the concrete type, whose asset
// files name it and whose field table this is.
template <class Self>
class CountingMission : public CoinsRewardMissionWithConstantValues {
  public:
    static const engine::data::FieldTable<Self>& Fields() {
        static const engine::data::FieldTable<Self> table{
            {"description", &BaseMission::description},
            {"coinReward", &CoinsRewardMissionWithConstantValues::coinReward},
            {"reachValue", &CoinsRewardMissionWithConstantValues::reachValue}};
        return table;
    }

  protected:
    // One per occurrence of the event.
    template <class... Args>
    void CountOneOn(Event<Args...>& event, bool on) {
        Link(event, Bind<&CountingMission::template CountOne<Args...>>(this), on);
    }

  private:
    template <class... Args>
    void CountOne(const Args&...) {
        UpdateValue(1);
    }
};

// Coins picked up by the player.
class CollectCoins final : public CountingMission<CollectCoins> {
  protected:
    void LinkEvents(bool on) override;
};

// Locations reached.
class CompleteLocation final : public CountingMission<CompleteLocation> {
  protected:
    void LinkEvents(bool on) override;
};

// Races won in first place.
class CompleteRaces final : public CountingMission<CompleteRaces> {
  protected:
    void LinkEvents(bool on) override;

  private:
    void OnLevelSucceed(int level, int value);
};

// Races won in any place.
class FinishRaces final : public CountingMission<FinishRaces> {
  protected:
    void LinkEvents(bool on) override;
};

// Track flown: a won race's distance, or how far along the track a lost race ended.
class FlyDistance final : public CountingMission<FlyDistance> {
  protected:
    void LinkEvents(bool on) override;

  private:
    void OnLevelSucceed(int level, int value);
    void OnLevelFailed(int level, int value);
};

// How far the jetpack carried the player past the finish.
class FlyDistanceOnJetpack final : public CountingMission<FlyDistanceOnJetpack> {
  protected:
    void LinkEvents(bool on) override;

  private:
    void OnLevelSucceed(int level, int value);
};

// Balloons the player blew up.
class ExplodeBalloons final : public CountingMission<ExplodeBalloons> {
  protected:
    void LinkEvents(bool on) override;
};

// Barrels the player blew up.
class ExplodeBarrels final : public CountingMission<ExplodeBarrels> {
  protected:
    void LinkEvents(bool on) override;
};

// Mines the player set off.
class ExplodeMines final : public CountingMission<ExplodeMines> {
  protected:
    void LinkEvents(bool on) override;
};

// Drums the player bounced on.
class HitDrums final : public CountingMission<HitDrums> {
  protected:
    void LinkEvents(bool on) override;
};

// Physics objects the player knocked.
class HitObjects final : public CountingMission<HitObjects> {
  protected:
    void LinkEvents(bool on) override;
};

// Times the player opened the wings.
class OpenWings final : public CountingMission<OpenWings> {
  protected:
    void LinkEvents(bool on) override;
};

// Boost rings flown through.
class UseAirBoost final : public CountingMission<UseAirBoost> {
  protected:
    void LinkEvents(bool on) override;
};

// Ground boosts driven over.
class UseGroundBoost final : public CountingMission<UseGroundBoost> {
  protected:
    void LinkEvents(bool on) override;
};

// Upgrades bought.
class UseUpgrades final : public CountingMission<UseUpgrades> {
  protected:
    void LinkEvents(bool on) override;
};

// Glider skins unlocked, from any glider group.
class UnlockGlider final : public CountingMission<UnlockGlider> {
  protected:
    void LinkEvents(bool on) override;

  private:
    void OnItemUnlocked(const ItemData& data);
};

// Jetpack skins unlocked.
class UnlockJetpack final : public CountingMission<UnlockJetpack> {
  protected:
    void LinkEvents(bool on) override;

  private:
    void OnItemUnlocked(const ItemData& data);
};

}  // namespace Tavrin::Application::Managers
