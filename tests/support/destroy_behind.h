#pragma once

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace tavrin::test {

// The ways a component goes behind the back of whoever keeps it: its object destroyed now or at the
// frame's end (the frame ended here), or the component alone removed from its object.
struct DestroyWay {
    const char* what;
    void (*destroy)(engine::Component& component);
};

inline constexpr DestroyWay kDestroyWays[] = {
    {"object destroyed now",
     [](engine::Component& component) { engine::SceneObject::DestroyImmediate(&component.object()); }},
    {"object destroyed at the frame's end",
     [](engine::Component& component) {
         engine::SceneObject::Destroy(&component.object());
         component.world().FlushDestroyed();
     }},
    {"component removed from its object",
     [](engine::Component& component) { component.object().DestroyComponent(&component); }},
};

}  // namespace tavrin::test
