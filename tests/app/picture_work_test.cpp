#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/drawing.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "framework/core/events.h"
#include "game/racers/character/character.h"
#include "game/racers/character/character_states.h"
#include "game/racers/character/parts/ragdoll_bone.h"
#include "game/racers/managers/characters_manager.h"
#include "support/fresh_process.h"
#include "support/game_run.h"

// A headless run leaves undone the work only a picture reads (animated poses, particles, the labels
// over racers). Doing that work or not must not move a racer by a single bit.

namespace {

namespace fs = std::filesystem;
using Tavrin::Application::Entities::RagdollBone;
using Tavrin::Application::Managers::CharactersManager;

constexpr int kRaces = 4;

// Every bit of a float, so a difference in the last place shows.
std::string Bits(float value) {
    return fmt::format("{:a}", value);
}

// Where every racer stands and in which state when a race ends, and when it ends.
std::string Field() {
    std::string out =
        fmt::format("frame {} time {}\n", engine::Time::frameCount(), Bits(engine::Time::time()));
    for (const auto& racer : CharactersManager::GetAllCharacters()) {
        const auto* character = racer.Get();
        if (!character) continue;
        const glm::vec3 at = character->GetRigidBodyPosition();
        const auto* state = character->GetCurrentState();
        out += fmt::format("racer {} {} {} {}\n", state ? state->GetName() : "none", Bits(at.x), Bits(at.y),
                           Bits(at.z));
        // A ragdoll falls from the pose its rider's animator gave it.
        std::vector<RagdollBone*> bones;
        character->object().GetComponentsInChildren(bones, true);
        for (const RagdollBone* bone : bones) {
            if (!bone->rigidbody || bone->rigidbody->isKinematic()) continue;
            const glm::vec3 p = bone->transform().position();
            out += fmt::format("  bone {} {} {}\n", Bits(p.x), Bits(p.y), Bits(p.z));
        }
    }
    return out;
}

// The child's own stdout goes to a file while the game runs, so the race lines can be read back.
std::string RaceLinesWhile(const fs::path& file, const std::function<int()>& run, int& exitCode) {
    std::fflush(stdout);
    const int saved = ::dup(1);
    const int into = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(into, 1);
    ::close(into);
    exitCode = run();
    std::fflush(stdout);
    ::dup2(saved, 1);
    ::close(saved);
    std::ifstream in(file);
    std::string lines;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("race ") || line.starts_with("summary: ")) lines += line + "\n";
    return lines;
}

std::string PlayInFreshProcess(const fs::path& root, bool keepPictureWork) {
    const fs::path out = root / (keepPictureWork ? "kept.txt" : "skipped.txt");
    const auto child =
        tavrin::test::RunInFreshProcess("PictureWorkChild.PlaysForItsParent", out.string(),
                                        {"TAVRIN_PICTURE_ROOT=" + root.string(),
                                         std::string("TAVRIN_PICTURE_KEPT=") + (keepPictureWork ? "1" : "0")},
                                        std::chrono::seconds(120));
    if (!child.exited || child.exitCode != 0) return "child failed: " + child.report;
    return child.report;
}

}  // namespace

// The child half of the case below; skipped unless a parent started it.
TEST(PictureWorkChild, PlaysForItsParent) {
    const char* reportPath = tavrin::test::FreshProcessReportPath();
    if (!reportPath) GTEST_SKIP() << "runs only when a parent test starts it";
    const fs::path root = std::getenv("TAVRIN_PICTURE_ROOT");
    const bool kept = std::string(std::getenv("TAVRIN_PICTURE_KEPT")) == "1";
    const fs::path data = root / (kept ? "data.kept" : "data.skipped");
    fs::remove_all(data);
    tavrin::test::WriteSave(data, tavrin::test::NoDailyRewardDue());

    std::string fields;
    bool nothingDrawn = false;
    auto started = Tavrin::Events::LevelStarted.Add([&](int) { nothingDrawn = engine::NothingIsDrawn(); });
    auto finished = Tavrin::Events::LevelFinished.Add([&](int) { fields += Field(); });
    int exitCode = -1;
    const std::string lines = RaceLinesWhile(
        root / (kept ? "stdout.kept" : "stdout.skipped"),
        [&] {
            return tavrin::test::RunGame(
                TAVRIN_ASSET_DIR, data, kRaces, [] {}, 1,
                [&](app::Options& options) { options.keepPictureWork = kept; });
        },
        exitCode);
    Tavrin::Events::LevelStarted -= started;
    Tavrin::Events::LevelFinished -= finished;

    std::ofstream file(reportPath);
    file << "exit " << exitCode << "\n"
         << "nothing drawn " << nothingDrawn << "\n"
         << lines << fields;
}

TEST(PictureWork, LeavingItUndoneChangesNoRace) {
    const fs::path root = fs::temp_directory_path() / ("tavrin-picture-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string skipped = PlayInFreshProcess(root, false);
    const std::string kept = PlayInFreshProcess(root, true);
    fs::remove_all(root);

    // The two runs differ only in the switch; past that line every race must read the same.
    const auto outcome = [](const std::string& report, bool drawnWork) -> std::string {
        const std::string header = std::string("exit 0\nnothing drawn ") + (drawnWork ? "0" : "1") + "\n";
        if (!report.starts_with(header)) return "unexpected start: " + report;
        return report.substr(header.size());
    };
    const std::string skippedRaces = outcome(skipped, false);
    const std::string keptRaces = outcome(kept, true);
    std::istringstream lines(keptRaces);
    int races = 0, racers = 0, bones = 0;
    for (std::string line; std::getline(lines, line);) {
        races += line.starts_with("race ");
        racers += line.starts_with("racer ");
        bones += line.starts_with("  bone ");
    }
    EXPECT_EQ(races, kRaces) << keptRaces;
    EXPECT_GT(racers, 3 * kRaces) << "races with a field of bots";
    EXPECT_GT(bones, 0) << "a rider fell as a ragdoll";
    EXPECT_EQ(skippedRaces, keptRaces);
}
