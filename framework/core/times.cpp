/*
 * Reads a replaceable clock of local milliseconds and derives from it whole units, elapsed-time
 * checks and the parts of a countdown. Two process-wide function pointers supply the input: the
 * clock, and the reader behind the checks that take a key. Those checks fetch the saved time and
 * then compare it like the others. Apart from the millisecond check, times passed in are local
 * seconds, the same scale as NowSeconds().
 */
#include "framework/core/times.h"

#include <chrono>
#include <ctime>

#include "framework/core/exception.h"
#include "framework/core/saturating.h"

namespace Tavrin {
namespace {

std::int64_t RealLocalMilliseconds() {
    using namespace std::chrono;
    return Times::LocalMilliseconds(
        duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Never null: it starts at the real clock, and SetClock() puts that back when given nullptr.
std::int64_t (*g_clock)() = &RealLocalMilliseconds;

Times::StoredTimeReader g_storedTimeReader = nullptr;

std::int64_t StoredTime(std::string_view key) {
    if (g_storedTimeReader == nullptr)
        throw Exception("Times: no stored-time reader to read \"" + std::string(key) + "\" with");
    return g_storedTimeReader(key);
}

}  // namespace

void Times::SetStoredTimeReader(StoredTimeReader reader) {
    g_storedTimeReader = reader;
}

void Times::SetClock(std::int64_t (*clock)()) {
    g_clock = clock ? clock : &RealLocalMilliseconds;
}

std::int64_t Times::LocalMilliseconds(std::int64_t utc) {
    // The offset of one second holds for all of it, and the clock is asked several times a frame.
    struct Offset {
        std::time_t second = 0;
        std::int64_t milliseconds = 0;
        // Tells an unfilled cache from a real entry for second 0.
        bool known = false;
    };
    // One cache per thread, so no locking is needed.
    thread_local Offset last;
    const auto second = static_cast<std::time_t>(utc / 1000);
    if (!last.known || last.second != second) {
        std::tm local{};
        localtime_r(&second, &local);
        // tm_gmtoff is in seconds east of UTC and includes daylight saving at that instant. Two
        // hours ahead gives 7,200,000 ms; adding it to utc keeps the milliseconds within the
        // second.
        last = {second, static_cast<std::int64_t>(local.tm_gmtoff) * 1000, true};
    }
    return utc + last.milliseconds;
}

std::int64_t Times::NowMilliseconds() {
    return g_clock();
}
int Times::NowSeconds() {
    return static_cast<int>(NowMilliseconds() / 1000);
}
int Times::NowMinutes() {
    return NowSeconds() / 60;
}
// Hours since the epoch, not the hour of the day: 90,000 seconds give 25 here and 1 in NowDays().
int Times::NowHours() {
    return NowSeconds() / 3600;
}
int Times::NowDays() {
    return NowSeconds() / 86400;
}

bool Times::IsMillisecondsElapsedSince(std::int64_t time, int count) {
    return NowMilliseconds() - time >= count;
}
bool Times::IsSecondsElapsedSince(std::int64_t time, int count) {
    return NowSeconds() - time >= count;
}
bool Times::IsSecondsElapsedSince(std::string_view key, int count) {
    return IsSecondsElapsedSince(StoredTime(key), count);
}
bool Times::IsMinutesElapsedSince(std::string_view key, int count) {
    return IsMinutesElapsedSince(StoredTime(key), count);
}
bool Times::IsMinutesElapsedSince(std::int64_t time, int count) {
    // Counts full spans of 60 seconds, not changes of the clock's minute: from 10:00:59 to
    // 10:01:00 no minute has elapsed.
    return NowSeconds() - time >= static_cast<std::int64_t>(count) * 60;
}
bool Times::IsHoursElapsedSince(std::string_view key, int count) {
    return NowSeconds() - StoredTime(key) >= static_cast<std::int64_t>(count) * 3600;
}
bool Times::IsDaysElapsedSince(std::string_view key, int count) {
    return IsDaysElapsedSince(StoredTime(key), count);
}
bool Times::IsDaysElapsedSince(std::int64_t time, int count) {
    // Widened before multiplying: 30,000 days are 2,592,000,000 seconds, more than a 32-bit int
    // holds.
    return NowSeconds() - time >= static_cast<std::int64_t>(count) * 86400;
}

// C++ division and remainder truncate toward zero, as these must.
int Times::HoursLeft(std::int64_t time) {
    // A time centuries away shows the most hours there are, not a wrapped count.
    return SaturatingInt((time - NowSeconds()) / 3600);
}
int Times::MinutesLeft(std::int64_t time) {
    // Drops whole hours first: 7,384 seconds left show as 2 hours, 3 minutes and 4 seconds. At 90
    // seconds past the deadline the parts are 0, -1 and -30.
    return static_cast<int>(((time - NowSeconds()) % 3600) / 60);
}
int Times::SecondsLeft(std::int64_t time) {
    return static_cast<int>(((time - NowSeconds()) % 3600) % 60);
}

std::string Times::Decorate(int value) {
    // A deadline that has passed shows zeros, not negative parts.
    if (value < 0) value = 0;
    std::string text = std::to_string(value);
    // Only 0 to 9 get the zero; longer numbers keep all their digits.
    if (value <= 9) text.insert(text.begin(), '0');
    return text;
}

}  // namespace Tavrin
