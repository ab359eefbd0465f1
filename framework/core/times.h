#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrin {

// Wall-clock time in whole units since 1970-01-01 00:00:00 of the local clock (not UTC): daily
// rewards and mission cycles roll over at local midnight, as players expect.
class Times {
  public:
    static std::int64_t NowMilliseconds();
    // The local clock's milliseconds at this UTC instant (milliseconds since 1970, UTC).
    static std::int64_t LocalMilliseconds(std::int64_t utc);
    static int NowSeconds();
    static int NowMinutes();
    static int NowHours();
    static int NowDays();

    static int Milliseconds(int count) { return count; }
    static int Seconds(int count) { return count; }
    static int Minutes(int count) { return count * 60; }
    static int Hours(int count) { return count * 3600; }
    static int Days(int count) { return count * 86400; }

    static bool IsMillisecondsElapsedSince(std::int64_t time, int count);
    static bool IsSecondsElapsedSince(std::int64_t time, int count);
    // The time is the integer saved under key (0 when absent), read through the stored-time reader.
    static bool IsSecondsElapsedSince(std::string_view key, int count);
    static bool IsMinutesElapsedSince(std::string_view key, int count);
    static bool IsMinutesElapsedSince(std::int64_t time, int count);
    static bool IsHoursElapsedSince(std::string_view key, int count);
    static bool IsDaysElapsedSince(std::string_view key, int count);
    static bool IsDaysElapsedSince(std::int64_t time, int count);

    // Parts of the time left until `time` (seconds); a past time gives zero or negative parts.
    static int HoursLeft(std::int64_t time);
    static int MinutesLeft(std::int64_t time);
    static int SecondsLeft(std::int64_t time);
    // Two digits at least: 5 -> "05", 10 -> "10"; negative parts of a passed deadline -> "00".
    static std::string Decorate(int value);

    // Where the key forms read saved times: the framework's start-up points it at the storage
    // manager, which sits above this layer. Without one the key forms fail, naming the key.
    using StoredTimeReader = int (*)(std::string_view key);
    static void SetStoredTimeReader(StoredTimeReader reader);

    // Replaces the clock (local milliseconds since the epoch); nullptr restores the real one.
    static void SetClock(std::int64_t (*clock)());
};

}  // namespace Tavrin
