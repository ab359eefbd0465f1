#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <thread>

#include "engine/core/main_loop.h"
#include "engine/core/platform.h"
#include "engine/core/world.h"

namespace {

// How a child that was sent one SIGTERM ended: killed by it, or the exit code of a normal quit;
// nullopt when it was still running after `within`.
struct Ending {
    bool killed = false;
    int exitCode = -1;
};
std::optional<Ending> WaitFor(pid_t child, std::chrono::seconds within) {
    const auto until = std::chrono::steady_clock::now() + within;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            if (WIFSIGNALED(status)) return Ending{WTERMSIG(status) == SIGTERM, -1};
            return Ending{false, WEXITSTATUS(status)};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return std::nullopt;
}

// Blocks the calling process for good, as a read of a FIFO nobody writes does.
[[noreturn]] void Stall() {
    int never[2];
    if (::pipe(never) != 0) std::_Exit(3);
    char byte;
    for (;;) (void)::read(never[0], &byte, 1);
}

enum class Where { BeforeTheLoop, InAFrameThatBlocks, InAFrameThatEnds };

// One SIGTERM to a child once it has reached `where`: a start-up that blocks before any frame
// and a frame that blocks both end (by the signal, after the grace at most); a loop whose frames
// end quits through its normal path and exits 0.
class QuitSignalTest : public ::testing::TestWithParam<Where> {};

TEST_P(QuitSignalTest, OneSigtermEndsTheProcess) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const auto tell = [&] { (void)!::write(ready[1], "r", 1); };
        engine::MainLoop::InstallSignalHandlers();
        if (GetParam() == Where::BeforeTheLoop) {
            tell();
            Stall();
        }
        engine::World world;
        engine::HeadlessPlatform platform;
        engine::LoopSettings settings;
        settings.deterministic = true;
        settings.maxFrames = 1'000'000'000;
        engine::MainLoop loop(world, platform, settings);
        int frame = 0;
        loop.AddHook(engine::Stage::Update, "probe", [&] {
            if (++frame != 2) return;
            tell();
            if (GetParam() == Where::InAFrameThatBlocks) Stall();
        });
        loop.Run();
        std::_Exit(0);
    }
    ::close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 30'000), 1) << "the child never got ready";
    ::close(ready[0]);
    ::kill(child, SIGTERM);
    const std::optional<Ending> ending = WaitFor(child, std::chrono::seconds(20));
    ASSERT_TRUE(ending) << "still running 20 s after the signal";
    if (GetParam() == Where::InAFrameThatEnds) {
        EXPECT_EQ(ending->exitCode, 0);
    } else {
        EXPECT_TRUE(ending->killed);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, QuitSignalTest,
                         ::testing::Values(Where::BeforeTheLoop, Where::InAFrameThatBlocks,
                                           Where::InAFrameThatEnds),
                         [](const ::testing::TestParamInfo<Where>& param) {
                             switch (param.param) {
                                 case Where::BeforeTheLoop:
                                     return "BeforeTheLoop";
                                 case Where::InAFrameThatBlocks:
                                     return "InAFrameThatBlocks";
                                 case Where::InAFrameThatEnds:
                                     return "InAFrameThatEnds";
                             }
                             return "";
                         });

}  // namespace
