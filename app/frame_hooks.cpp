#include "app/frame_hooks.h"

#include "framework/core/events.h"

namespace app {

engine::HookTable FrameHooks() {
    using engine::Stage;
    return {
        {Stage::Input,
         {
             // Bodies shown between steps get their simulated poses back before anything moves them.
             "physics.restore",
             // What the player does this frame is saved in one write, at app.actions.end.
             "app.actions.begin",
             // Native results, web answers and ad timers come back on the main thread.
             "native.mainThreadQueue",
             // Scripted and automatic touches enter the frame before the event system reads them.
             "game.scriptedPress",
             "app.autoplay",
             "ui.pointer",
             // Esc, the desktop's back button, after the taps of the same frame.
             "app.backKey",
             // Headless, the world stands still in the menu and behind the finish panel: nobody sees
             // it move. After the taps, so the press that starts the race steps that frame.
             "app.headlessStandStill",
             "app.actions.end",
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

Tavrin::ListenerTable FrameListeners() {
    return {
        {&Tavrin::Events::Update,
         {
             // The phase machine ticks before the UI machine (two lines of the states manager),
             // and both before anything that asks for the phase this frame.
             "Tavrin.Application.Managers.StatesManager",
             // The daily reward's and the present's wall-clock steps.
             "Tavrin.Managers.RewardsManager",
             "Tavrin.Managers.PresentManager",
             // The bend follows the camera, then the blocks are laid ahead of it and disposed behind.
             "Tavrin.Application.Managers.CurvatureManager",
             "Tavrin.Application.Managers.GenerationManager",
             "Tavrin.Application.Managers.InputManager",
             // The mission cycle renews its missions when its time is up, after the race steps.
             "Tavrin.Application.Managers.MissionsManager",
         }},
        // The model previews draw after every late step moved what they show.
        {&Tavrin::Events::LateUpdate, {"Tavrin.Application.Managers.RendererManager"}},
    };
}

}  // namespace app
