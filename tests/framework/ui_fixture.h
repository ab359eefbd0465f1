#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/core/input.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/reset_game.h"

namespace tavrin::test {

// A 100×100 screen under a canvas of the same units, pointer events pushed by hand and tween
// time stepped by hand; every manager is reset afterwards.
class UiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::render::RenderSystem::SetScreenSize({100, 100});
        engine::Input::Reset();
        engine::ui::EventSystem::Reset();
        engine::tween::Reset();
        engine::Time::Reset();
        canvas = engine::SceneObject::Create("canvas");
        canvas->AddComponent<engine::ui::Canvas>().referenceResolution = {100, 100};
    }
    void TearDown() override {
        tavrin::test::ResetGame();
        engine::tween::Reset();
        engine::Time::Reset();
    }

    // An image of 40×40 centred at (x, y) screen pixels, under parent (the canvas by default).
    engine::SceneObject& Element(const char* name, glm::vec2 centre, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o = engine::SceneObject::Create(name, parent ? parent : canvas);
        auto& rect = o->AddComponent<engine::ui::RectTransform>();
        rect.anchoredPosition = centre - glm::vec2(50.f);
        rect.sizeDelta = {40, 40};
        o->AddComponent<engine::ui::Image>();
        return *o;
    }

    static void Pointer(std::initializer_list<engine::PointerEvent> events) {
        engine::Input::BeginFrame();
        for (const engine::PointerEvent& e : events) engine::Input::PushPointer(e.type, e.position);
        engine::ui::EventSystem::Process();
    }
    static engine::PointerEvent Down(float x, float y = 50) {
        return {engine::PointerEvent::Type::Down, {x, y}};
    }
    static engine::PointerEvent Move(float x, float y = 50) {
        return {engine::PointerEvent::Type::Move, {x, y}};
    }
    static engine::PointerEvent Up(float x, float y = 50) { return {engine::PointerEvent::Type::Up, {x, y}}; }

    // Frames of 1/100 s of real time; the game's time scale applies to scaled tweens only.
    static void Advance(float seconds) {
        const float dt = 0.01f;
        engine::tween::Update(0.f, 0.f);  // starts what was built since the last update
        for (float t = 0.f; t < seconds - 1e-4f; t += dt)
            engine::tween::Update(dt * engine::Time::timeScale(), dt);
    }

    engine::World world;
    engine::SceneObject* canvas = nullptr;
};

}  // namespace tavrin::test
