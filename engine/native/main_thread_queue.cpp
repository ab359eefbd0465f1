#include "engine/native/main_thread_queue.h"

#include <algorithm>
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
    std::vector<std::function<void()>> ready;
    {
        const std::lock_guard lock(queue.mutex);
        ready.swap(queue.posted);
    }
    // Delayed work that falls due joins after the posted work, earliest first.
    std::vector<Delayed> due;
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

void MainThreadQueue::ClearForTests() {
    Queue& queue = Instance();
    {
        const std::lock_guard lock(queue.mutex);
        queue.posted.clear();
    }
    queue.delayed.clear();
    queue.lastNow = 0.0;
}

}  // namespace engine::native
