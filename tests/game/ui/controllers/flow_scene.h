#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio.h"
#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/fx/fx.h"
#include "engine/render/render_assets.h"
#include "engine/render/render_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/events.h"
#include "framework/entities/button.h"
#include "framework/entities/canvas.h"
#include "framework/entities/presentation.h"
#include "framework/entities/text.h"
#include "framework/managers/canvas_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "framework/managers/scenes_manager.h"
#include "framework/managers/storage_manager.h"
#include "framework/services/advertising.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "framework/templates/ui_component_types.h"
#include "game/events.h"
#include "game/phases/global_state_machine.h"
#include "game/phases/states_manager.h"
#include "game/progression/economy/currency_manager.h"
#include "game/ui/controllers/flow_startup.h"
#include "game/ui/controllers/game_facts.h"
#include "game/ui/controllers/ui_state_machine.h"
#include "game/ui/kit/registration.h"
#include "game/ui/previews/registration.h"
#include "game/world/settings/registration.h"
#include "serializer/startup.h"
#include "support/case_folder.h"
#include "support/reset_game.h"

namespace tavrin::test {

// The game as the interface sees it: each fact a test may set, read by the UI through GameFacts.
struct FakeGame {
    static inline bool locationUnlocked = false, notificationEnabled = false, missionsDue = false,
                       rewardsDue = false, parachuteDue = false;
    static inline bool won = true, onFoot = false, missionReady = false, unlockReady = false, chest = false;
    static inline int position = 1, succeeds = 1;
    static inline float multiplier = 1.f, every = 3.f;

    static void Defaults() {
        locationUnlocked = notificationEnabled = missionsDue = rewardsDue = parachuteDue = false;
        won = true;
        onFoot = missionReady = unlockReady = chest = false;
        position = succeeds = 1;
        multiplier = 1.f;
        every = 3.f;
    }
    static void Install() {
        Defaults();
        auto& f = Tavrin::Application::Controllers::EditFacts();
        f.locationUnlocked = [] { return locationUnlocked; };
        f.locationNotificationEnabled = [] { return notificationEnabled; };
        f.missionsShowNeeded = [] { return missionsDue; };
        f.rewardsShowNeeded = [] { return rewardsDue; };
        f.parachuteUnlockNeeded = [] { return parachuteDue; };
        f.levelSucceed = [] { return won; };
        f.playerOnFoot = [] { return onFoot; };
        f.anyMissionReady = [] { return missionReady; };
        f.playerPosition = [] { return position; };
        f.currencyMultiplier = [] { return multiplier; };
        f.anyUnlockAvailable = [] { return unlockReady; };
        f.chestAvailable = [] { return chest; };
        f.levelSucceeds = [] { return succeeds; };
        f.currencyButtonEvery = [] { return every; };
        f.rewindUnlockProgress = [] {};
    }
};

// The shipped interface templates under the shipped canvas on a 540×960 screen, both machines,
// fake ad facades (the rewarded video answers `rewardedAnswer`), and a clock stepped 1/60 s at a
// time through the tweens and the framework's Update. Taps go through the canvas's event system.
class FlowScene : public ::testing::Test {
  protected:
    using UIMachine = Tavrin::Application::Controllers::UIStateMachine;
    using Phases = Tavrin::Application::Controllers::GlobalStateMachine;

    void SetUp() override {
        folder = tavrin::test::CaseFolder("tavrin-uiflow");
        if (!keepSavedProgress) std::filesystem::remove_all(folder);
        world.reset();
        world.emplace();
        interstitials.clear();
        rewardedShown.clear();
        customResets.clear();
        rewardedAnswer = true;
        Tavrin::Managers::StorageManager::SetFolder(folder.string());
        engine::render::RenderSystem::SetScreenSize({540, 960});
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::tween::Reset();
        engine::Time::Reset();
        store.reset();
        store.emplace(TAVRIN_ASSET_DIR);
        engine::assets::AssetStore::SetMain(&*store);
        engine::render::RegisterRenderLoaders(*store);
        Tavrin::Templates::Template::RegisterLoader(*store);
        using Tavrin::Templates::ComponentTypes;
        ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        Tavrin::Templates::RegisterUIComponentTypes();
        Tavrin::Application::RegisterFlowTypes();
        Tavrin::Application::Entities::RegisterKitTypes();
        // The unlock screens, the store and the daily glider carry a model preview, whose skins'
        // templates name sounds, particles and the serializer's settings.
        Tavrin::Application::Entities::RegisterPreviewTypes();
        engine::fx::RegisterAssetLoaders(*store);
        engine::audio::RegisterAssetLoaders(*store);
        if (!ComponentTypes::Find("engine.fx.ParticleSystem"))
            Tavrin::Serialization::RegisterSerializerStartup();
        Tavrin::Application::Settings::RegisterDataAssets();
        Tavrin::Application::Managers::CurrencyManager::EnsureInitialized();
        FakeGame::Install();
        BindAds();
        UIMachine::CreateInstance();

        canvas = &Tavrin::Managers::PrefabsManager::Instantiate<Tavrin::Entities::Canvas>();
        Tavrin::Managers::CanvasManager::SetCanvas(canvas);
        // The flow's own templates, in the start-up's order; the kit's panels need a race.
        for (const auto& prefab : Tavrin::Managers::ScenesManager::PresentationTemplatesInOrder())
            if (IsFlowClass(prefab->EntityClass()))
                Tavrin::Managers::PrefabsManager::Instantiate<Tavrin::Presentations::Presentation>(*prefab)
                    .SetParent(canvas, false);
        world->RunStarts();
        // Some presentation stands for each popup the flow opens, which are not built here.
        if (linkPopupStandIns)
            for (std::string_view popup : {"Missions", "DailyRewards", "UnlockParachute", "Chest"})
                LinkStandIn(popup);
        // Started: the loading screen goes.
        if (startApplication) {
            Tavrin::Events::ApplicationStarted.Call();
            Step(0.5f);
        }
        preResets = 0;
        Tavrin::Events::PreReset += Tavrin::Handler<>::Of<&FlowScene::CountPreReset>(this);
        Tavrin::Application::Events::CustomReset +=
            Tavrin::Handler<float>::Of<&FlowScene::NoteCustomReset>(this);
    }
    void TearDown() override {
        Tavrin::Events::PreReset -= Tavrin::Handler<>::Of<&FlowScene::CountPreReset>(this);
        Tavrin::Application::Events::CustomReset -=
            Tavrin::Handler<float>::Of<&FlowScene::NoteCustomReset>(this);
        ResetGame();
        Tavrin::Interstitial::slots() = {};
        Tavrin::Incentivized::slots() = {};
        engine::tween::Reset();
        engine::Time::Reset();
        engine::assets::AssetStore::SetMain(nullptr);
        if (!keepSavedProgress) std::filesystem::remove_all(folder);
    }

    void BindAds() {
        Tavrin::Interstitial::slots() = {};
        Tavrin::Incentivized::slots() = {};
        Tavrin::Interstitial::slots().show.Append(
            [this](std::string_view tag, std::function<void()> onClose) {
                interstitials.emplace_back(tag);
                if (onClose) onClose();
                return true;
            });
        Tavrin::Incentivized::slots().isAvailable.Append([](std::string_view) { return true; });
        Tavrin::Incentivized::slots().show.Append(
            [this](std::string_view tag, Tavrin::Incentivized::Completion completion) {
                rewardedShown.emplace_back(tag);
                if (completion) completion(rewardedAnswer);
            });
    }

    static bool IsFlowClass(std::string_view name) {
        for (std::string_view flow : {"Tavrin.Application.Screens.", "Tavrin.Application.Panels.Succeed",
                                      "Tavrin.Application.Panels.Fail", "Tavrin.Application.Panels.Reward",
                                      "Tavrin.Application.Panels.Reset"})
            if (name.starts_with(flow)) return true;
        return false;
    }

    // One frame: time, the pointer events pushed for it, the tweens, then the framework's Update.
    static void Frame() {
        constexpr float dt = 1.f / 60.f;
        engine::Time::BeginFrame(dt);
        engine::ui::EventSystem::Process();
        engine::Input::BeginFrame();
        engine::tween::Update(dt * engine::Time::timeScale(), dt);
        Tavrin::Events::Update.Call();
    }
    static void Step(float seconds) {
        for (float t = 0.f; t < seconds - 1e-4f; t += 1.f / 60.f) Frame();
    }

    engine::SceneObject* Find(std::string_view path) const { return canvas->object().FindChild(path); }
    Tavrin::Entities::Button* ButtonAt(std::string_view path) const {
        engine::SceneObject* object = Find(path);
        return object != nullptr ? object->GetComponent<Tavrin::Entities::Button>() : nullptr;
    }
    // A button that is on screen and takes a tap.
    bool Tappable(std::string_view path) const {
        Tavrin::Entities::Button* button = ButtonAt(path);
        return button != nullptr && button->object().activeInHierarchy() && button->IsInteractable();
    }
    // A press and a release on the centre of the object, a frame apart.
    void Tap(std::string_view path) {
        engine::SceneObject* object = Find(path);
        ASSERT_NE(object, nullptr) << path;
        glm::vec3 corners[4];
        object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
        const glm::vec2 centre = glm::vec2(corners[0] + corners[2]) * 0.5f;
        engine::Input::PushPointer(engine::PointerEvent::Type::Down, centre);
        Frame();
        engine::Input::PushPointer(engine::PointerEvent::Type::Up, centre);
        Frame();
    }

    // Menu, a race and its end, as the phase machine goes through them.
    static void PlayToFinish() {
        using Tavrin::Application::Managers::StatesManager;
        StatesManager::globalStateMachine().Init<Phases::Menu>();
        StatesManager::ChangeGlobalState<Phases::Game>();
        StatesManager::ChangeGlobalState<Phases::Jetpack>();
        StatesManager::ChangeGlobalState<Phases::Finish>();
    }
    static UIMachine& machine() { return static_cast<UIMachine&>(UIMachine::GetInstance()); }
    static std::string screen() { return machine().currentStateName(); }
    static std::string popup() {
        const auto& stack = machine().popupsStack();
        return stack.empty() ? "null" : stack.back()->GetName();
    }
    // The shipped presentations that `wanted` picks (it is handed each template) under the canvas,
    // then started as start-up starts them: their pools, their state handlers bound, the
    // application started.
    template <class Wanted>
    void AddPresentationsAndStart(Wanted&& wanted) {
        using Tavrin::Managers::PrefabsManager;
        for (const auto& prefab : Tavrin::Managers::ScenesManager::PresentationTemplatesInOrder())
            if (wanted(prefab))
                PrefabsManager::Instantiate<Tavrin::Presentations::Presentation>(*prefab).SetParent(canvas,
                                                                                                    false);
        world->RunStarts();
        PrefabsManager::RegisterPoolTemplates();
        Tavrin::Events::ApplicationLoaded.Call();
        Tavrin::Events::ApplicationStarted.Call();
        Step(0.5f);
    }
    // A presentation of the scene stands for a popup that is not built here; opening and closing
    // it does nothing.
    void LinkStandIn(std::string_view popup) {
        static void (*const nothing)() = [] {};
        machine().LinkToState(
            {Find("game")->GetComponent<Tavrin::Presentations::Presentation>(), popup, nothing, nothing});
    }
    void CountPreReset() { ++preResets; }
    void NoteCustomReset(float delay) { customResets.push_back(delay); }
    // A case of a table on a scene of its own.
    void Restart() {
        TearDown();
        SetUp();
    }

    std::filesystem::path folder;
    std::optional<engine::World> world;
    std::optional<engine::assets::AssetStore> store;
    Tavrin::Entities::Canvas* canvas = nullptr;
    std::vector<std::string> interstitials, rewardedShown;
    std::vector<float> customResets;
    bool rewardedAnswer = true;
    int preResets = 0;
    // False leaves the scene as the start-up walk sees it, with the loading screen up.
    bool startApplication = true;
    // False leaves the popups the flow opens without a presentation, as in the shipped content.
    bool linkPopupStandIns = true;
    // True keeps the saved progress through Restart, which then reads it as the game's next start-up.
    bool keepSavedProgress = false;
};

}  // namespace tavrin::test
