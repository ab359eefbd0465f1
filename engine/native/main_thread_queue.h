#pragma once

#include <cstddef>
#include <functional>

namespace engine {
class MainLoop;
}

// Work handed back to the main thread: native results, HTTP completions and the stand-ins'
// delayed answers all run here, between frames, never on the thread that produced them.
namespace engine::native {

class MainThreadQueue {
  public:
    // ---- Posting ------------------------------------------------------------------------
    // Runs work at the next Pump; callable from any thread.
    static void Post(std::function<void()> work);
    // Runs work at the first Pump at least `seconds` (unscaled) after now; main thread only.
    static void PostAfter(double seconds, std::function<void()> work);

    // ---- Running ------------------------------------------------------------------------
    // Runs what is due at unscaled time `now`, in posting order (delayed work by due time).
    // Work posted meanwhile waits for the next Pump. Returns how many ran.
    static std::size_t Pump(double now);
    // Pump at the engine's unscaled time.
    static std::size_t Pump();
    // Adds Pump to the start of every frame, as Input stage hook "native.mainThreadQueue".
    static void InstallHooks(MainLoop& loop);
    // The unscaled time of the last Pump: the clock of delayed work and of the stand-ins.
    static double now();
    // Work posted or delayed and not yet run.
    static std::size_t pending();
    // Drops everything pending, run or not.
    static void Clear();
};

}  // namespace engine::native
