/*
 * Records in a coroutine's promise what it waits for, and answers through Ready whether it may
 * resume. Each awaiter's await_suspend sets the wait kind and the earliest frame, plus a deadline
 * or predicate where needed. A Routine destroys the coroutine it still holds, unless Release
 * handed it over.
 */
#include "engine/core/routine.h"

#include "engine/core/time.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::promise_type::Ready(std::int64_t currentFrame, double time, double unscaledTime) const {
    // The frame check comes first, so even WaitSeconds{0} waits for the next frame and a predicate
    // is not called before then.
    if (currentFrame < frame) return false;
    switch (wait) {
        case Wait::Frame:
            return true;
        case Wait::Seconds:
            return time >= until;
        case Wait::Realtime:
            return unscaledTime >= until;
        case Wait::Until:
            return !predicate || predicate();
    }
    return true;
}

namespace detail {
void SuspendUntilNextFrame(Routine::promise_type& p, std::int64_t framesAhead) {
    p.wait = Routine::Wait::Frame;
    // Suspended in frame 10, WaitFrames{3} resumes in frame 13 at the earliest.
    p.frame = Time::frameCount() + framesAhead;
}
}  // namespace detail

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::Wait::Seconds;
    p.frame = Time::frameCount() + 1;
    p.until = Time::time() + seconds;
}

void WaitRealtime::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wait = Routine::Wait::Realtime;
    p.frame = Time::frameCount() + 1;
    p.until = Time::unscaledTime() + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& p = h.promise();
    p.wait = Routine::Wait::Until;
    p.frame = Time::frameCount() + 1;
    // await_ready has already called the predicate once; from here on Ready calls it.
    p.predicate = std::move(predicate);
}

}  // namespace engine
