#pragma once

namespace engine {

// Whether this run draws any frame at all. One that draws none (a headless run) may leave undone
// the work whose only reader is the picture: the poses animators give, particles, the labels over
// racers. No rule of the game may read what that work yields. Off unless the app sets it, so code
// run on its own (tests, tools) does the whole work.
bool NothingIsDrawn();
void SetNothingIsDrawn(bool nothingDrawn);

}  // namespace engine
