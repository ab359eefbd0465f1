/*
 * Plays two races headless and compares the HUD with the game state behind it on each frame. Event
 * handlers feed an observer, which reads the panels and racer labels and adds counts and worst
 * differences to a log; the test judges that log once the run is over. Since panels and racers may
 * be updated at different moments of a frame, the observer remembers the previous frame's race
 * places and accepts a text that matches either the old or the new one. The handlers refer to
 * objects on the test's stack, so they are removed right after the run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "framework/core/events.h"
#include "framework/entities/camera.h"
#include "framework/entities/text.h"
#include "framework/managers/camera_manager.h"
#include "framework/managers/pools_manager.h"
#include "framework/managers/prefabs_manager.h"
#include "game/events.h"
#include "game/phases/states_manager.h"
#include "game/racer_events.h"
#include "game/racers/character/character_states.h"
#include "game/racers/character/player.h"
#include "game/racers/managers/characters_manager.h"
#include "game/tools.h"
#include "game/ui/panels/finish/finish.h"
#include "game/ui/panels/hud/character_position.h"
#include "game/ui/panels/hud/position.h"
#include "game/ui/panels/hud/power.h"
#include "game/ui/panels/hud/progress.h"
#include "game/world/managers/levels_manager.h"
#include "support/game_run.h"
#include "support/race_content.h"

namespace {

namespace Game = Tavrin::Application;
using Game::Entities::Character;
using Game::Entities::CharacterPosition;
using Game::Managers::CharactersManager;
using Game::Managers::StatesManager;

// Scans the live prefab instances for the first one of type T and gives null when there is none.
// Callers look it up again each time, so no panel pointer is held from one frame to the next.
template <class T>
T* Instance() {
    for (Tavrin::Entities::Node* node : Tavrin::Managers::PrefabsManager::instances())
        if (auto* found = dynamic_cast<T*>(node)) return found;
    return nullptr;
}

// Despite its name, the result of GetRacePositionPrefix goes after the number.
std::string Ordinal(int position) {
    return std::to_string(position) + Game::Tools::GetRacePositionPrefix(position);
}

// A racer without a state reads as "none", which matches neither of the names that count as out of
// the race.
std::string StateOf(const Character& racer) {
    const auto* state = racer.GetCurrentState();
    return state ? state->GetName() : "none";
}

// What the HUD showed over two autoplay races with start bots and bots joining on the way,
// looked at late in every frame.
struct HudLog {
    int gameFrames = 0;
    int progressChecked = 0, positionChecked = 0;
    std::set<int> levelTexts;
    // Faults are counted rather than asserted on the spot, so one bad label does not flood the
    // output with a failure per frame.
    int labelsShownEarly = 0, labelsShownInMenu = 0, labelsShownForOut = 0, labelsOffTheirRacer = 0,
        labelsWrongText = 0;
    std::set<const CharacterPosition*> labelsSeen;
    int labelFramesChecked = 0;
    int hiddenForOut = 0;  // label frames with the racer finished or lost, hidden as it should
    int powerSets = 0;
    // Starts far above any real delay, so the first press replaces it and the smallest one
    // remains.
    double earliestPress = 1e9;  // seconds of real time after the jetpack phase began
    float worstPowerMismatch = 0.f;
    float worstProgressMismatch = 0.f;
    int positionMismatches = 0;
    // The won races' finish panels, each against the place the player crossed the line in.
    int finishPanelsChecked = 0;
    int finishPanelMismatches = 0;
    std::set<int> finishPlaces;
};

// Samples the game from the event handlers and writes only to the log it is given. The fields
// ending in an underscore carry what one frame must know about the one before.
class Observer {
  public:
    explicit Observer(HudLog& log) : log_(log) {}

    void Frame() {
        const bool game = StatesManager::IsGlobalStateGame();
        const bool jetpack = StatesManager::IsGlobalStateJetpack();
        // The clock is read only on the frame where the phase turns on; later frames of the same
        // phase leave the start time alone.
        if (jetpack && !wasJetpack_) jetpackSince_ = engine::Time::unscaledTime();
        if (game && !wasGame_) gameSince_ = engine::Time::time();
        wasJetpack_ = jetpack;
        wasGame_ = game;
        if (game) {
            ++log_.gameFrames;
            Progress();
            Position();
        }
        Labels(game);
        FinishPanel();
        // Updated after the checks above, so during them these places are still those of the
        // previous frame.
        for (const auto& racer : CharactersManager::GetAllCharacters())
            if (Character* c = racer.Get()) lastPosition_[c] = CharactersManager::GetCharacterPosition(*c);
        lastPlayerPosition_ = CharactersManager::GetPlayer() ? CharactersManager::GetPlayerPosition() : 0;
    }

    // The place is taken at the event itself, because the panel is looked at only once it shows
    // and the ranking may have changed by then.
    void PlayerFinished() { placeAtTheLine_ = CharactersManager::GetPlayerPosition(); }

    void PowerSet() {
        ++log_.powerSets;
        log_.earliestPress = std::min(log_.earliestPress, engine::Time::unscaledTime() - jetpackSince_);
        // The needle and the player's stored power are compared inside the event, before either
        // can move on.
        auto* power = Instance<Game::Panels::Power>();
        const Game::Entities::Player* player = CharactersManager::GetPlayer();
        if (power && player)
            log_.worstPowerMismatch =
                std::max(log_.worstPowerMismatch, std::abs(power->GetPower() - player->currentFinishPower));
    }

  private:
    void Progress() {
        auto* progress = Instance<Game::Panels::Progress>();
        if (!progress || !progress->isCreated()) return;
        ++log_.progressChecked;
        // The full bar is 327 wide: progress 0.5 expects 163.5, and progress beyond 1 still
        // expects 327.
        const float expected = std::clamp(CharactersManager::GetPlayerProgress(), 0.f, 1.f) * 327.f;
        const float width =
            progress->foreground->object().GetComponent<engine::ui::RectTransform>()->sizeDelta.x;
        log_.worstProgressMismatch = std::max(log_.worstProgressMismatch, std::abs(width - expected));
        const std::string text = progress->text->GetValue();
        // A wrong text adds nothing, so it shows up in the test as a level missing from the set.
        if (text == "LEVEL " + std::to_string(Game::Managers::LevelsManager::currentLevelIndex()))
            log_.levelTexts.insert(Game::Managers::LevelsManager::currentLevelIndex());
    }

    void Position() {
        auto* position = Instance<Game::Panels::Position>();
        if (!position || !position->isCreated() || !CharactersManager::GetPlayer()) return;
        ++log_.positionChecked;
        const std::string text = position->text->GetValue();
        // The racers may have moved on since the panel's last late step.
        if (text != Ordinal(CharactersManager::GetPlayerPosition()) && text != Ordinal(lastPlayerPosition_))
            ++log_.positionMismatches;
    }

    void FinishPanel() {
        auto* panel = Instance<Game::Panels::Succeed>();
        const bool shown = panel && panel->isCreated() && StatesManager::IsGlobalStateFinish();
        // Only the first frame of each showing is checked, so two races give a count of two
        // however long the panel stays up.
        if (shown && !finishPanelSeen_) {
            ++log_.finishPanelsChecked;
            log_.finishPlaces.insert(placeAtTheLine_);
            const engine::SceneObject* value = panel->object().FindChild("position/value");
            const auto* text = value ? value->GetComponent<Tavrin::Entities::Text>() : nullptr;
            // A missing child or text component counts as a mismatch too, so a renamed object
            // cannot pass unnoticed.
            if (!text || text->GetValue() != std::to_string(placeAtTheLine_)) ++log_.finishPanelMismatches;
        }
        finishPanelSeen_ = shown;
    }

    // Checks the pooled labels one by one. The order matters: hidden labels of racers who are out
    // are counted before hidden ones are skipped, and a label is noted as shown before its first
    // frame is passed over.
    void Labels(bool game) {
        Tavrin::Pool* pool = Tavrin::Managers::PoolsManager::Find(typeid(CharacterPosition));
        if (!pool) return;
        engine::render::Camera* camera = Tavrin::Managers::CameraManager::camera()->GetCamera();
        std::set<const CharacterPosition*> shownNow;
        for (Tavrin::Entities::Node* node : pool->GetActiveElements()) {
            auto* label = static_cast<CharacterPosition*>(node);
            log_.labelsSeen.insert(label);
            Character* racer = label->character.Get();
            const bool shown = label->object().activeSelf();
            const bool out = racer && (StateOf(*racer) == "Finished" || StateOf(*racer) == "Losed");
            if (out && !shown) ++log_.hiddenForOut;
            if (!shown || !racer) continue;
            if (!game && StatesManager::IsGlobalStateMenu()) ++log_.labelsShownInMenu;
            if (out) ++log_.labelsShownForOut;
            // Applies only to racers who stood at the start. A label seen 2.9 s into the race is
            // early, as 2.9 is under 2.95; the 0.05 allows for frame timing.
            if (startField_.contains(racer) && engine::Time::time() - gameSince_ < 3.0 - 0.05)
                ++log_.labelsShownEarly;
            shownNow.insert(label);
            // Seen here before this frame's late steps: the label stands where its last one put it.
            if (!shownBefore_.contains(label)) continue;
            ++log_.labelFramesChecked;
            const glm::vec3 at = camera->WorldToViewportPoint(racer->GetPosition());
            const glm::vec2 anchor = label->rectTransform->anchorMin;
            // Off screen a label may lag its racer (one close beside the camera sweeps fast).
            const bool onScreen = at.z > 0.f && at.x >= 0.f && at.x <= 1.f && at.y >= 0.f && at.y <= 1.f;
            // A label's anchor is its place in the viewport: with the racer at 0.50 across and the
            // anchor at 0.55 it passes, while at 0.57 it is counted.
            if (onScreen && glm::length(glm::vec2(at) - anchor) > kFrameOfMotion) ++log_.labelsOffTheirRacer;
            const std::string text = label->text->GetValue();
            if (text != Ordinal(CharactersManager::GetCharacterPosition(*racer)) &&
                text != Ordinal(lastPosition_[racer]))
                ++log_.labelsWrongText;
        }
        shownBefore_ = std::move(shownNow);
        // Rebuilt on each frame outside the race and left alone during it, so bots that join on
        // the way are not in the set and may show their labels at once.
        if (!game) {
            // The racers standing at the start when the next race begins.
            startField_.clear();
            for (const auto& racer : CharactersManager::GetAllCharacters())
                if (Character* c = racer.Get()) startField_.insert(c);
        }
    }

    HudLog& log_;
    bool wasGame_ = false, wasJetpack_ = false;
    double gameSince_ = 0., jetpackSince_ = 0.;
    // Viewport units a racer moves against the camera in one frame, at most.
    static constexpr float kFrameOfMotion = 0.06f;

    std::set<const Character*> startField_;
    std::set<const CharacterPosition*> shownBefore_;
    std::map<const Character*, int> lastPosition_;
    int lastPlayerPosition_ = 0;
    int placeAtTheLine_ = 0;
    bool finishPanelSeen_ = false;
};

TEST(HudRace, TheHudFollowsTwoRacesAndTheBarTakesTheAutoplaysTap) {
    const auto content = tavrin::test::MakeRaceContent("hud", TAVRIN_ASSET_DIR, 500.f, [](auto& settings) {
        settings["startBotCount"] = 4;
        settings["additionalBotsCount"] = 4;
    });
    HudLog log;
    // Keeps a reference to the log, so the log is declared first.
    Observer observer(log);
    // LateUpdate runs late in the frame, when the race has already moved; the checks allow for
    // panels whose own late step is still to come.
    auto frame = Tavrin::Events::LateUpdate.Add([&] { observer.Frame(); });
    auto set = Game::Events::PowerBarSet.Add([&] { observer.PowerSet(); });
    auto finished = Game::RacerEvents::PlayerFinished.Add([&](auto*) { observer.PlayerFinished(); });
    // Headless, the labels would be left alone: nothing draws them.
    const int exitCode = tavrin::test::RunGame(
        content.assets(), content.data(), 2, [] {}, 3,
        [](app::Options& options) { options.keepPictureWork = true; });
    // Removed before the first assertion, which may return early and would leave handlers pointing
    // at dead locals.
    Tavrin::Events::LateUpdate -= frame;
    Game::Events::PowerBarSet -= set;
    Game::RacerEvents::PlayerFinished -= finished;
    std::filesystem::remove_all(content.root);

    ASSERT_EQ(exitCode, 0);
    // The lower bounds on frames and checks keep the zero counts below meaningful: with nothing
    // looked at, no mismatch could be found.
    ASSERT_GT(log.gameFrames, 100);
    EXPECT_GT(log.progressChecked, 100);
    // One hundredth of the bar, 3.27 units, is allowed because the fill may lag the player by a
    // frame.
    EXPECT_LT(log.worstProgressMismatch, 327.f * 0.01f) << "the fill follows the player's progress";
    EXPECT_EQ(log.levelTexts, (std::set<int>{1, 2}));
    EXPECT_GT(log.positionChecked, 100);
    EXPECT_EQ(log.positionMismatches, 0);

    EXPECT_GE(log.labelsSeen.size(), 4u);
    EXPECT_EQ(log.labelsShownEarly, 0) << "start bots' labels wait 3 s";
    EXPECT_EQ(log.labelsShownInMenu, 0);
    EXPECT_EQ(log.labelsShownForOut, 0);
    EXPECT_GT(log.hiddenForOut, 0) << "some bot finished or lost in the races";
    EXPECT_GT(log.labelFramesChecked, 1000);
    EXPECT_EQ(log.labelsOffTheirRacer, 0);
    EXPECT_EQ(log.labelsWrongText, 0);

    EXPECT_EQ(log.finishPanelsChecked, 2);
    EXPECT_EQ(log.finishPanelMismatches, 0) << "the panel shows the place taken at the line";
    // A panel that printed 1 whatever the place would pass if the player came first, so neither
    // race may end that way.
    EXPECT_FALSE(log.finishPlaces.contains(1)) << "a race the player does not win shows the fault";

    EXPECT_EQ(log.powerSets, 2) << "one press per race";
    // The press must come at least 1.2 s plus the bar's grow time after the phase began, less 0.05
    // s for frame timing.
    EXPECT_GE(log.earliestPress, 1.2 + Game::Panels::Power::growTime - 0.05) << "not before the bar is up";
    EXPECT_LT(log.worstPowerMismatch, 1e-5f) << "the player takes the needle's power";
}

}  // namespace
