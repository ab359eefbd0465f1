#include "app/frame_hooks.h"

namespace app {

engine::HookTable FrameHooks() {
    using engine::Stage;
    return {
        {Stage::Input,
         {
             // Bodies shown between steps get their simulated poses back before anything moves them.
             "physics.restore",
             // Native results, web answers and ad timers come back on the main thread.
             "native.mainThreadQueue",
             // Scripted and automatic touches enter the frame before the event system reads them.
             "game.scriptedPress",
             "app.autoplay",
             "ui.pointer",
             // Esc, the desktop's back button, after the taps of the same frame.
             "app.backKey",
             // Asks the renderer to keep a picture of this frame.
             "app.raceCapture.arm",
         }},
        {Stage::Physics, {"physics"}},
        {Stage::Update,
         {
             "physics.interpolate",
             "fx.animation",
             // Gives up a race that has run far past what its level's distance can take.
             "app.raceWatchdog",
         }},
        {Stage::Tweens, {"tweens"}},
        // After the tweens, so particles and sound follow what the tweens moved this frame.
        {Stage::Effects, {"fx.particles", "audio"}},
        {Stage::Render, {"render"}},
        // Writes the picture the frame drew, then times the frame that is over.
        {Stage::EndOfFrame, {"app.raceCapture.write", "app.frameBudget"}},
    };
}

}  // namespace app
