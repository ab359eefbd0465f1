/*
 * Drives the application's start-up frame by frame and checks the order of its steps. Initializers
 * go into a table, Initialize begins a walk over them, and RunFrame carries it on until the
 * start-up events fire and the loop's updates are relayed. Reports, initializers and events write
 * to one log, tagged with the frame number. Table and director are static, so the fixture resets
 * them around each test and removes its listeners. Other tests make the walk throw, leave it
 * without classes, or send focus, pause and quit.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/main_loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/directors/director.h"

namespace {

using Tavrin::Events;
using Tavrin::Directors::Director;
using Tavrin::Directors::InitializationTable;
using Tavrin::Directors::InitializationType;

// Points at the running test's log, because the initializers are plain functions without captures
// and cannot reach the fixture. SetUp must have set it before Note is called.
std::vector<std::string>* g_log = nullptr;

// The test's own walk order; the game's lives in the app.
constexpr std::string_view kOrder[] = {"Tavrin.Ad", "Tavrin.Banner", "Tavrin.Managers.StorageManager"};

// With the frame in front, "3 init Banner" also says when it happened, so the right step in the
// wrong frame fails the comparison.
std::string FrameTag(const std::string& what) {
    return std::to_string(engine::Time::frameCount()) + " " + what;
}
void Note(const std::string& what) {
    g_log->push_back(FrameTag(what));
}

class DirectorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tags count from frame 0, so the count must not run on from the test before.
        engine::Time::Reset();
        g_log = &log;
        InitializationTable::Clear();
        InitializationTable::SetOrder(kOrder);
        Director::Reset();
        Director::CreateInstance();
    }
    void TearDown() override {
        // These handlers write through g_log into this fixture's log, so none may stay on the
        // events once the fixture is gone.
        for (auto& [event, handler] : listeners) *event -= handler;
        InitializationTable::Clear();
        Director::Reset();
    }
    // The middle class can be replaced, so a test can make it throw with one class done before it
    // and one still to come.
    void RegisterThree(void (*secondInit)() = [] { Note("init Banner"); }) {
        // Registered out of order on purpose: the walk follows the order handed down.
        InitializationTable::Register(
            {"Tavrin.Managers.StorageManager", [] { Note("init StorageManager"); }});
        InitializationTable::Register({"Tavrin.Ad", [] { Note("init Ad"); }});
        InitializationTable::Register({"Tavrin.Banner", secondInit});
    }
    void ListenToStartUpEvents() {
        auto on = [this](Tavrin::Event<>& e) {
            // The subscriber returned by Add is kept with its event, as TearDown needs both to
            // take the handler off.
            listeners.emplace_back(&e, e.Add([n = std::string(e.name())] { Note(n); }));
        };
        on(Events::ApplicationLoaded);
        on(Events::ApplicationStarted);
        on(Events::PreReset);
        on(Events::Reset);
        on(Events::PostReset);
        on(Events::Update);
        on(Events::LateUpdate);
    }
    Director::InitStepDelegate Reporter() {
        // The name arrives without its namespace: "Tavrin.Ad" is reported as "Ad".
        return [this](float progress, std::string_view name) {
            reports.push_back(progress);
            Note("report " + std::string(name));
        };
    }

    std::vector<std::string> log;
    std::vector<float> reports;
    // Handlers this test added, removed again so later tests in the same process never see them.
    std::vector<std::pair<Tavrin::Event<>*, Tavrin::Event<>::Subscriber>> listeners;
    engine::World world;
    engine::HeadlessPlatform platform;
    // Members are built in the order of declaration, so the loop must stay below the world and the
    // platform it is built from.
    engine::MainLoop loop{world, platform, [] {
                              engine::LoopSettings s;
                              s.deterministic = true;
                              return s;
                          }()};
};

TEST_F(DirectorTest, WalkReportsAndInitializesOneClassPerFrameThenStartsAndResets) {
    RegisterThree();
    ListenToStartUpEvents();
    Director::Initialize(Reporter());
    EXPECT_EQ(log, (std::vector<std::string>{"0 report Ad"}))
        << "the first report comes before Initialize returns";
    // The first RunFrame is frame 1. A class takes two steps, report and work: Ad in frames 0 and
    // 1, Banner in 2 and 3, StorageManager in 4 and 5. Frame 6 fires the start events and the
    // resets, and Update is relayed from frame 7.
    for (int i = 0; i < 8; ++i) loop.RunFrame();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "0 report Ad", "1 init Ad", "2 report Banner", "3 init Banner",
                       "4 report StorageManager", "5 init StorageManager", "6 ApplicationLoaded",
                       "6 ApplicationStarted", "6 PreReset", "6 Reset", "6 PostReset",
                       "6 LateUpdate",  // relayed already in the frame of the first reset
                       "7 Update", "7 LateUpdate", "8 Update", "8 LateUpdate"}));
    // Progress is the share of classes finished when the report is made: 0, 1 and 2 of 3. It does
    // not reach 1 here, since no report follows the last class.
    EXPECT_EQ(reports, (std::vector<float>{0.f, 1.f / 3.f, 2.f / 3.f}));
    EXPECT_TRUE(Director::IsApplicationLoaded());
    EXPECT_TRUE(Events::StartUpHasLoaded());
    EXPECT_TRUE(Director::IsApplicationStartedAndReset());
}

TEST_F(DirectorTest, ClassUsedBeforeItsTurnIsInitializedOnceAtFirstUse) {
    // Static so that the guard can use them without a capture. They keep their values if the test
    // is repeated in one process, hence the assignments.
    static int initCount = 0;
    initCount = 0;
    static bool done = false;
    done = false;
    // A first-use guard of the kind every manager has.
    static void (*guard)() = [] {
        if (!done) {
            done = true;
            ++initCount;
        }
    };
    InitializationTable::Register({"Tavrin.Ad", guard});
    // A null initializer is allowed: the walk gets past it and the application still starts.
    InitializationTable::Register({"Tavrin.Banner", nullptr});
    guard();  // used early, e.g. by a screen created with the first scene
    Director::Initialize({});
    for (int i = 0; i < 6; ++i) loop.RunFrame();
    EXPECT_EQ(initCount, 1);
    EXPECT_TRUE(Director::IsApplicationStarted());
}

TEST_F(DirectorTest, ThrowingInitializerEndsTheWalkAndIsLoggedWithTheClassName) {
    // Holds the last 16 log lines for the test to read. The default logger is shared by the
    // process, so the sink is popped again after the walk.
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    spdlog::default_logger()->sinks().push_back(sink);
    RegisterThree([] { throw Tavrin::Exception("settings are broken"); });
    ListenToStartUpEvents();
    std::vector<std::string> failures;
    Director::SetStartupFailureHandler([&](const std::string& failure) { failures.push_back(failure); });
    Director::Initialize(Reporter());
    // More frames than a full walk needs, so that a walk going on after the throw, or a failure
    // reported twice, would show.
    for (int i = 0; i < 10; ++i) loop.RunFrame();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], Director::StartupFailure());
    EXPECT_NE(failures[0].find("Tavrin.Banner"), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("settings are broken"), std::string::npos) << failures[0];
    spdlog::default_logger()->sinks().pop_back();
    EXPECT_EQ(log, (std::vector<std::string>{"0 report Ad", "1 init Ad", "2 report Banner"}));
    EXPECT_FALSE(Director::IsApplicationLoaded());
    EXPECT_FALSE(Events::StartUpHasLoaded());
    bool named = false;
    // Class and reason must stand in the same line, so both are tested per line before the results
    // are joined.
    for (const std::string& line : sink->last_formatted())
        named |= line.find("Tavrin.Banner") != std::string::npos &&
                 line.find("settings are broken") != std::string::npos;
    EXPECT_TRUE(named) << "the log must name the class at fault and the reason";
}

TEST_F(DirectorTest, NoClassToInitializeFailsBeforeAnyStartUpEvent) {
    ListenToStartUpEvents();
    try {
        // SetUp has set an order, but nothing is registered, and names in the order alone are not
        // classes to start. The failure comes out of this call, not out of a later frame.
        Director::Initialize({});
        FAIL() << "expected a failure";
    } catch (const Tavrin::Exception& e) {
        EXPECT_STREQ(e.what(),
                     "Unfortunately, it was not possible to determine a sufficient number of classes for "
                     "initialization.");
    }
    // Shows that the failed call left no walk behind for the loop to carry on.
    for (int i = 0; i < 3; ++i) loop.RunFrame();
    EXPECT_TRUE(log.empty());
}

TEST_F(DirectorTest, FocusPauseAndQuitBecomeFrameworkEvents) {
    std::vector<std::string> seen;
    // This event passes a bool, so it does not fit into `listeners`, which holds events without
    // arguments; it is removed at the end of the test.
    auto paused = Events::ApplicationPaused.Add(
        [&](bool audio) { seen.push_back(audio ? "paused(true)" : "paused(false)"); });
    listeners.emplace_back(&Events::ApplicationResumed,
                           Events::ApplicationResumed.Add([&] { seen.push_back("resumed"); }));
    listeners.emplace_back(&Events::ApplicationFinished,
                           Events::ApplicationFinished.Add([&] { seen.push_back("finished"); }));
    Director& director = *Director::instance();
    director.OnApplicationFocus(false);
    director.OnApplicationPause(true);
    director.OnApplicationPause(false);
    director.OnApplicationFocus(true);
    // Lost focus and pause both arrive as paused(false), their opposites both as resumed. The two
    // signals are not merged, so four calls give four entries.
    EXPECT_EQ(seen, (std::vector<std::string>{"paused(false)", "paused(false)", "resumed", "resumed"}));

    RegisterThree();
    Director::Initialize({});
    // The walk over three classes ends in frame 5 and the resets come in frame 6, so seven frames
    // are enough.
    for (int i = 0; i < 7; ++i) loop.RunFrame();
    ASSERT_TRUE(Director::IsApplicationStartedAndReset());
    director.OnApplicationQuit();
    EXPECT_EQ(seen.back(), "finished");
    EXPECT_FALSE(Director::IsApplicationStartedAndReset()) << "started is cleared though reset stays set";
    EXPECT_FALSE(Director::IsApplicationLoaded());
    EXPECT_FALSE(Events::StartUpHasLoaded());
    log.clear();
    ListenToStartUpEvents();
    loop.RunFrame();
    EXPECT_TRUE(log.empty()) << "no relay after the application finished";
    Events::ApplicationPaused -= paused;
}

}  // namespace
