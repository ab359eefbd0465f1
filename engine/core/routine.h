#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

// Id of a running routine; a stale id stops nothing.
struct RoutineId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
    friend bool operator==(RoutineId, RoutineId) = default;
};

// A per-frame routine: a coroutine that waits with co_await NextFrame{}, WaitSeconds{s},
// WaitRealtime{s}, WaitFrames{n} or WaitUntil{predicate}. Start it with Component::StartRoutine.
class Routine {
  public:
    enum class Wait { Frame, Seconds, Realtime, Until };

    struct promise_type {
        Wait wait = Wait::Frame;
        double until = 0.0;      // Seconds / Realtime: time to resume at
        std::int64_t frame = 0;  // earliest frame to resume in
        std::function<bool()> predicate;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        bool Ready(std::int64_t currentFrame, double time, double unscaledTime) const;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to a scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    bool IsValid() const { return static_cast<bool>(handle_); }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace detail {
// Marks the suspending routine to resume no earlier than the next frame.
void SuspendUntilNextFrame(Routine::promise_type& p, std::int64_t framesAhead);
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendUntilNextFrame(h.promise(), 1); }
    void await_resume() const noexcept {}
};

struct WaitFrames {
    std::int64_t frames;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(Routine::Handle h) const { detail::SuspendUntilNextFrame(h.promise(), frames); }
    void await_resume() const noexcept {}
};

// Scaled seconds: slows with the time scale, stops at scale 0.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Unscaled seconds.
struct WaitRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
