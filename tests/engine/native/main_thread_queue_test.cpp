/*
 * Checks the queue that carries work to the main thread: posted work runs at the next Pump in
 * order, delayed work once its time has come, and a failing job does not stop the others. The
 * queue is static and its clock is the time last given to Pump, so tests set the time by pumping.
 * Pump returns how many jobs it ran itself.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/native/main_thread_queue.h"
#include "support/allocation_counter.h"

namespace engine::native {
namespace {

// The jobs capture the fixture, so the shared queue is emptied after each test as well as before
// it; a job left behind would write to a destroyed list.
class MainThreadQueueTest : public ::testing::Test {
  protected:
    void SetUp() override { MainThreadQueue::Clear(); }
    void TearDown() override { MainThreadQueue::Clear(); }
    std::vector<std::string> ran;
};

TEST_F(MainThreadQueueTest, PostedWorkRunsAtTheNextPumpInOrder) {
    MainThreadQueue::Post([this] {
        ran.push_back("a");
        MainThreadQueue::Post([this] { ran.push_back("posted during the pump"); });
    });
    std::thread worker([this] { MainThreadQueue::Post([this] { ran.push_back("from a thread"); }); });
    // Joining first fixes the order of the two posts. The job itself runs inside Pump on the
    // test's own thread, so the list needs no lock.
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(MainThreadQueue::Pump(0.0), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "from a thread"}));
    EXPECT_EQ(MainThreadQueue::Pump(0.0), 1u) << "work posted meanwhile waits for the next frame";
}

TEST_F(MainThreadQueueTest, DelayedWorkRunsOnceDueEarliestFirst) {
    // Sets the clock to 10, which makes the two jobs due at 12 and 11. The Pump at 12.0 runs both,
    // as a job due at exactly that time counts as due.
    MainThreadQueue::Pump(10.0);
    MainThreadQueue::PostAfter(2.0, [this] { ran.push_back("late"); });
    MainThreadQueue::PostAfter(1.0, [this] { ran.push_back("early"); });
    MainThreadQueue::Pump(10.5);
    EXPECT_TRUE(ran.empty());
    MainThreadQueue::Pump(12.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"early", "late"}));
    EXPECT_EQ(MainThreadQueue::pending(), 0u);
}

TEST_F(MainThreadQueueTest, FailingWorkIsLoggedAndTheRestStillRuns) {
    MainThreadQueue::Post([] { throw std::runtime_error("broken"); });
    MainThreadQueue::Post([this] { ran.push_back("after"); });
    EXPECT_NO_THROW(MainThreadQueue::Pump(0.0));
    EXPECT_EQ(ran, std::vector<std::string>{"after"});
}

TEST_F(MainThreadQueueTest, WorkThatPumpsAgainRunsWhatWasPostedMeanwhileOnce) {
    MainThreadQueue::Post([this] {
        ran.push_back("outer");
        MainThreadQueue::Post([this] { ran.push_back("posted, then pumped"); });
        // The inner Pump runs only the job just posted. "second" already belongs to the outer
        // Pump, which runs it afterwards and leaves the nested job out of its own count of 2.
        EXPECT_EQ(MainThreadQueue::Pump(0.0), 1u);
    });
    MainThreadQueue::Post([this] { ran.push_back("second"); });
    EXPECT_EQ(MainThreadQueue::Pump(0.0), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "posted, then pumped", "second"}));
    EXPECT_EQ(MainThreadQueue::Pump(0.0), 0u);
    EXPECT_EQ(MainThreadQueue::pending(), 0u);
}

// Pumped every frame: posting a frame's work and running it allocates nothing once warm.
TEST_F(MainThreadQueueTest, PumpingAFramesWorkAllocatesNothingOnceWarm) {
    int runs = 0;
    double now = 0.0;
    const auto frame = [&] {
        for (int i = 0; i < 8; ++i) {
            MainThreadQueue::Post([&runs] { ++runs; });
            MainThreadQueue::PostAfter(0.5, [&runs] { ++runs; });
        }
        // Each frame moves the clock by 1 s, past the 0.5 s delay, so delayed jobs run in the
        // frame that posts them and none pile up.
        MainThreadQueue::Pump(now += 1.0);
    };
    frame();
    const std::size_t before = tavrin::test::AllocationCount();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(tavrin::test::AllocationCount() - before, 0u);
    // Shows that the work really ran: 8 direct and 8 delayed jobs in each of 11 frames, 176 in
    // all, counting the warm-up frame.
    EXPECT_EQ(runs, 16 * 11);
}

}  // namespace
}  // namespace engine::native
