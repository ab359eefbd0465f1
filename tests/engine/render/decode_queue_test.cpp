#include "engine/render/detail/decode_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

namespace engine::render::detail {
namespace {

using namespace std::chrono_literals;

// A decode that says when it starts and on which thread, then waits to be let go.
struct GatedDecode {
    std::promise<std::thread::id> started;
    std::promise<void> gate;
    std::shared_future<void> open = gate.get_future().share();
    std::atomic<int> runs{0};

    std::shared_ptr<DecodeJob> Job(int width = 1) {
        return std::make_shared<DecodeJob>([this, width, open = open] {
            ++runs;
            started.set_value(std::this_thread::get_id());
            open.wait();
            return DecodedImage{Bitmap(width, 1), {}};
        });
    }
};

std::shared_ptr<DecodeJob> CountedJob(std::atomic<int>& runs, std::thread::id* ranOn = nullptr) {
    return std::make_shared<DecodeJob>([&runs, ranOn] {
        ++runs;
        if (ranOn) *ranOn = std::this_thread::get_id();
        return DecodedImage{Bitmap(2, 2), {}};
    });
}

// A decode still waiting behind a busy worker is done by the thread that wants it, and never a
// second time by the worker when its turn comes.
TEST(DecodeQueue, AJobNoWorkerHasStartedRunsOnceOnTheThreadThatTakesIt) {
    GatedDecode busy;
    std::atomic<int> runs{0};
    std::thread::id ranOn;
    auto waiting = CountedJob(runs, &ranOn);
    {
        DecodeQueue queue(1);
        auto blocker = busy.Job();
        queue.Push(blocker);
        queue.Push(waiting);
        busy.started.get_future().wait();
        EXPECT_EQ(waiting->Take().pixels.width(), 2);
        EXPECT_EQ(ranOn, std::this_thread::get_id());
        busy.gate.set_value();
        blocker->Take();
    }  // the worker has reached the taken job or stopped before it
    EXPECT_EQ(runs, 1);
}

// A decode a worker has begun is waited for, not started again.
TEST(DecodeQueue, TakingAJobAWorkerStartedWaitsForItsResult) {
    GatedDecode decode;
    DecodeQueue queue(1);
    auto job = decode.Job(3);
    queue.Push(job);
    const std::thread::id worker = decode.started.get_future().get();
    EXPECT_NE(worker, std::this_thread::get_id());
    auto taken = std::async(std::launch::async, [&job] { return job->Take(); });
    EXPECT_EQ(taken.wait_for(20ms), std::future_status::timeout);
    decode.gate.set_value();
    EXPECT_EQ(taken.get().pixels.width(), 3);
    EXPECT_EQ(decode.runs, 1);
}

// However many textures decode ahead, only the queue's threads work on them: with both busy the
// third job waits its turn.
TEST(DecodeQueue, NoMoreJobsRunAtOnceThanTheQueueHasThreads) {
    GatedDecode first, second, third;
    DecodeQueue queue(2);
    auto a = first.Job(), b = second.Job(), c = third.Job();
    queue.Push(a);
    queue.Push(b);
    queue.Push(c);
    first.started.get_future().wait();
    second.started.get_future().wait();
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(third.runs, 0);
    first.gate.set_value();
    third.started.get_future().wait();  // the freed worker takes it
    second.gate.set_value();
    third.gate.set_value();
    a->Take();
    b->Take();
    c->Take();
}

// A job whose texture went before its turn costs nothing.
TEST(DecodeQueue, AJobDroppedBeforeItsTurnIsSkipped) {
    GatedDecode busy, after;
    std::atomic<int> runs{0};
    DecodeQueue queue(1);
    auto blocker = busy.Job();
    auto last = after.Job();
    queue.Push(blocker);
    queue.Push(CountedJob(runs));  // nobody holds it
    queue.Push(last);
    busy.gate.set_value();
    after.gate.set_value();
    after.started.get_future().wait();
    EXPECT_EQ(runs, 0);
    blocker->Take();
    last->Take();
}

}  // namespace
}  // namespace engine::render::detail
