#include "engine/native/main_thread_queue.h"

#include <algorithm>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/main_loop.h"
#include "engine/core/time.h"

namespace engine::native {
namespace {

struct Delayed {
    double due = 0.0;
    std::uint64_t order = 0;
    std::function<void()> work;
};

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> posted;  // guarded by mutex
    std::vector<Delayed> delayed;               // main thread only
    std::uint64_t nextOrder = 0;
    double lastNow = 0.0;
    // A pump's lists, kept with their room so a frame's pump allocates nothing once warm. Swapped
    // with `posted`, so both lists keep what they grew to.
    std::vector<std::function<void()>> running;
    std::vector<Delayed> due;
    bool pumping = false;

    // Room for a frame's work from the start: the lists then seldom grow while the game runs.
    static constexpr std::size_t kRoom = 32;
    Queue() {
        posted.reserve(kRoom);
        delayed.reserve(kRoom);
        running.reserve(kRoom);
        due.reserve(kRoom);
    }
};

Queue& Instance() {
    static Queue queue;
    return queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
    Queue& queue = Instance();
    const std::lock_guard lock(queue.mutex);
    queue.posted.push_back(std::move(work));
}

void MainThreadQueue::PostAfter(double seconds, std::function<void()> work) {
    Queue& queue = Instance();
    queue.delayed.push_back(Delayed{queue.lastNow + seconds, queue.nextOrder++, std::move(work)});
}

std::size_t MainThreadQueue::Pump(double now) {
    Queue& queue = Instance();
    queue.lastNow = now;
    // Work that pumps again runs its own lists, not the ones its caller is walking.
    std::vector<std::function<void()>> nestedReady;
    std::vector<Delayed> nestedDue;
    const bool nested = queue.pumping;
    std::vector<std::function<void()>>& ready = nested ? nestedReady : queue.running;
    std::vector<Delayed>& due = nested ? nestedDue : queue.due;
    queue.pumping = true;
    // Whatever way the pump ends, its lists are empty for the next one.
    struct Done {
        Queue& queue;
        std::vector<std::function<void()>>& ready;
        std::vector<Delayed>& due;
        bool nested;
        ~Done() {
            ready.clear();
            due.clear();
            queue.pumping = nested;
        }
    } done{queue, ready, due, nested};
    {
        const std::lock_guard lock(queue.mutex);
        if (nested) {
            // Moved rather than swapped: `posted` keeps its room.
            ready.assign(std::make_move_iterator(queue.posted.begin()),
                         std::make_move_iterator(queue.posted.end()));
            queue.posted.clear();
        } else {
            ready.swap(queue.posted);
        }
    }
    // Delayed work that falls due joins after the posted work, earliest first.
    for (std::size_t i = 0; i < queue.delayed.size();) {
        if (queue.delayed[i].due <= now) {
            due.push_back(std::move(queue.delayed[i]));
            queue.delayed.erase(queue.delayed.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    std::sort(due.begin(), due.end(), [](const Delayed& a, const Delayed& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Delayed& item : due) ready.push_back(std::move(item.work));
    for (auto& work : ready) {
        try {
            work();
        } catch (const std::exception& e) {
            spdlog::error("main-thread work failed: {}", e.what());
        }
    }
    return ready.size();
}

double MainThreadQueue::now() {
    return Instance().lastNow;
}

std::size_t MainThreadQueue::Pump() {
    return Pump(Time::unscaledTime());
}

void MainThreadQueue::InstallHooks(MainLoop& loop) {
    loop.AddHook(Stage::Input, "native.mainThreadQueue", [] { Pump(); });
}

std::size_t MainThreadQueue::pending() {
    Queue& queue = Instance();
    const std::lock_guard lock(queue.mutex);
    return queue.posted.size() + queue.delayed.size();
}

void MainThreadQueue::Clear() {
    Queue& queue = Instance();
    {
        const std::lock_guard lock(queue.mutex);
        queue.posted.clear();
    }
    queue.delayed.clear();
    queue.lastNow = 0.0;
}

}  // namespace engine::native
