#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/fx/fx.h"
#include "engine/ui/image.h"
#include "framework/directors/director.h"
#include "framework/managers/storage_manager.h"
#include "game/layers.h"
#include "game/progression/items/groups.h"
#include "game/progression/items/items_manager.h"
#include "game/progression/items/skin_unlock_manager.h"
#include "game/racers/registration.h"
#include "game/ui/controllers/flow_scene.h"
#include "game/world/entities/registration.h"
#include "game/world/managers/levels_manager.h"
#include "game/world/managers/settings_manager.h"
#include "game/world/settings/application.h"
#include "game/world/settings/level.h"
#include "game/world/settings/registration.h"
#include "serializer/startup.h"

namespace tavrin::test {

using namespace Tavrin::Application;
using Managers::ItemsManager;
using Managers::SkinUnlockManager;

template <class T>
Items::GroupWithUnlockProgress<T>& Group() {
    return ItemsManager::GetUnlockProgressGroup<T>();
}

// The shipped interface with the unlock popups, the shipped item groups on a fresh save, the
// skin-unlock facts read from the managers, and a started and reset game.
class UnlockTest : public tavrin::test::FlowScene {
  protected:
    void SetUp() override {
        startApplication = false;
        linkPopupStandIns = false;
        FlowScene::SetUp();
        // Written before the unlock manager is initialised, so that it starts from this value and
        // not from one left in storage.
        Tavrin::Managers::StorageManager::SetBool(SkinUnlockManager<>::freeSkinUnlockStorageKey, freeUnlock);
        // What the settings and the previewed skins' templates name.
        Entities::RegisterWorldEntityTypes();
        Entities::RegisterRacerTypes();
        NameGameLayers();
        Items::RegisterDataAssets();
        ItemsManager::EnsureInitialized();
        SkinUnlockManager<>::EnsureInitialized();
        auto& facts = Controllers::EditFacts();
        // The facts are functions, so each question goes to the manager at that moment and not to
        // a value copied during set-up.
        facts.anyUnlockAvailable = [] { return SkinUnlockManager<>::IsAnyUnlockAvailable(); };
        facts.rewindUnlockProgress = [] { SkinUnlockManager<>::RewindProgress(); };
        for (const auto& prefab : Tavrin::Managers::ScenesManager::PresentationTemplatesInOrder())
            if (prefab->EntityClass().starts_with("Tavrin.Application.Popups.Unlock"))
                Tavrin::Managers::PrefabsManager::Instantiate<Tavrin::Presentations::Presentation>(*prefab)
                    .SetParent(canvas, false);
        world->RunStarts();
        Tavrin::Directors::Director::CreateInstance();
        Tavrin::Events::ApplicationStarted.Call();
        Tavrin::Events::PostReset.Call();
        Step(0.5f);
        // Reset just before subscribing, so a test counts only its own claims.
        claims = 0;
        Events::ItemClaimed += Tavrin::Handler<>::Of<&UnlockTest::NoteClaim>(this);
    }
    void TearDown() override {
        // Handlers made from the same method and object stand for the same subscription, so a new
        // one can remove the one added in SetUp.
        Events::ItemClaimed -= Tavrin::Handler<>::Of<&UnlockTest::NoteClaim>(this);
        FlowScene::TearDown();
    }
    void NoteClaim() { ++claims; }

    // The target's progress as the last finish showed it and as it is now.
    template <class T>
    static void SetProgress(float previous, float current) {
        T* target = Group<T>().GetCurrentUnlockedItem();
        // A failure leaves only this helper and the calling test goes on, so later checks may fail
        // as well.
        ASSERT_NE(target, nullptr);
        target->previousUnlockProgress = previous;
        target->currentUnlockProgress = current;
    }
    static void StartOn(Settings::CharacterVehicleType vehicle) {
        // Only the start vehicle is set; the rest of the level keeps its defaults.
        auto level = std::make_shared<Settings::Level>();
        level->startVehicle = vehicle;
        Managers::LevelsManager::SetCurrentLevel(level);
    }
    // The glider bar of the panel showing.
    std::string BarText() const {
        return Find(Panel() + "/unlocks/unlockGlider/text")
            ->GetComponent<Tavrin::Entities::Text>()
            ->GetValue();
    }
    float BarFill() const {
        return Find(Panel() + "/unlocks/unlockGlider/foreground")
            ->GetComponent<engine::ui::Image>()
            ->fillAmount;
    }
    // Follows FakeGame::won at the time of the call, so a test sets the outcome before reading the
    // bar.
    static std::string Panel() { return FakeGame::won ? "finish.succeed" : "finish.fail"; }
    bool Active(std::string_view path) const {
        engine::SceneObject* object = Find(path);
        // False for a path that finds nothing, and also for an object that is itself on but has a
        // parent switched off.
        return object != nullptr && object->activeInHierarchy();
    }

    // Read once in SetUp, so a test that wants another value must set it before set-up runs.
    bool freeUnlock = true;
    int claims = 0;
};

}  // namespace tavrin::test
