/*
 * Times the per-frame update of the HUD's position labels over a field of moving racers, with no
 * rendering. Setup registers the racers and a camera with their static managers, then builds one
 * label bound to each racer. Each iteration moves the racers and refreshes their places with the
 * clock paused, then runs LateUpdate on each label with the clock on. Allocations are counted over
 * that timed part alone, and place changes are counted beside it to show how much work the labels
 * had.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/core/reset_registry.h"
#include "framework/entities/camera.h"
#include "framework/entities/text.h"
#include "framework/managers/camera_manager.h"
#include "game/racers/character/bot.h"
#include "game/racers/managers/characters_manager.h"
#include "game/ui/panels/hud/character_position.h"
#include "support/allocation_counter.h"

namespace {

using Tavrin::Application::Entities::Bot;
using Tavrin::Application::Entities::CharacterPosition;
using Tavrin::Application::Managers::CharactersManager;

// The label as its template lays it out, shown over the racer.
CharacterPosition& Label(Bot& racer) {
    engine::SceneObject* root = engine::SceneObject::Create("character.position");
    root->SetActive(false);
    root->AddComponent<engine::ui::Canvas>();
    engine::SceneObject* rect = engine::SceneObject::Create("label", root);
    rect->AddComponent<engine::ui::RectTransform>();
    engine::SceneObject* text = engine::SceneObject::Create("text", rect);
    text->AddComponent<engine::ui::RectTransform>();
    text->AddComponent<engine::ui::Text>();
    text->AddComponent<Tavrin::Entities::Text>().parameter = "{0}{1}";
    auto& label = root->AddComponent<CharacterPosition>();
    // The racer is bound before Create and Show run, so the label already has its character when
    // it is set up.
    label.character = Tavrin::Entities::Ref<Tavrin::Application::Entities::Character>(racer);
    label.Create(true);
    label.Show();
    return label;
}

// The race HUD's share of a race frame with a full field: 21 position labels projected from the
// race camera and their texts filled. The racers surge and fall back around a common speed (the
// race order, not timed, is the racers' part), so places keep changing and the texts with them.
void BM_HudLabelsFrame(benchmark::State& state) {
    engine::World world;
    // No renderer is initialised here, so the portrait screen size is set by hand.
    engine::render::RenderSystem::SetScreenSize({540, 960});
    engine::SceneObject* cameraObject = engine::SceneObject::Create("camera");
    cameraObject->AddComponent<engine::render::Camera>();
    auto& camera = cameraObject->AddComponent<Tavrin::Entities::Camera>();
    cameraObject->transform().SetPosition({0.f, 6.f, -12.f});
    Tavrin::Managers::CameraManager::SetCameras(&camera, nullptr);
    std::vector<Bot*> racers;
    std::vector<CharacterPosition*> labels;
    for (int i = 0; i < 21; ++i) {
        engine::SceneObject* object = engine::SceneObject::Create("racer");
        object->SetActive(false);  // never created: only its place matters here
        Bot& bot = object->AddComponent<Bot>();
        // Three lanes at x = -4, 0 and 4, one racer every 3 units. z runs from 40 for i = 0 to -20
        // for i = 20, so the last three start at a lower z than the camera's -12.
        bot.SetPosition({static_cast<float>(i % 3 - 1) * 4.f, 0.52f, 40.f - 3.f * static_cast<float>(i)});
        CharactersManager::AddCharacter(bot);
        racers.push_back(&bot);
    }
    for (Bot* bot : racers) labels.push_back(&Label(*bot));
    std::size_t allocations = 0;
    std::int64_t frames = 0;
    std::vector<int> places(racers.size(), 0);
    std::int64_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const float t = static_cast<float>(frames) * 0.05f;
        // Each step is 0.3 plus or minus up to 0.4, so from -0.1 to 0.7 units. The 0.7 phase shift
        // per index keeps neighbours out of step, which makes them overtake one another.
        for (std::size_t i = 0; i < racers.size(); ++i)
            racers[i]->SetPositionZ(racers[i]->GetPositionZ() + 0.3f +
                                    0.4f * std::sin(t + static_cast<float>(i) * 0.7f));
        // Runs after all the moves and before the places are read, so each place belongs to this
        // frame's positions.
        CharactersManager::UpdatePositions();
        for (std::size_t i = 0; i < racers.size(); ++i) {
            const int place = CharactersManager::GetCharacterPosition(*racers[i]);
            // Adds 1 when the place differs from the last frame's. The stored places start at 0,
            // so the first frame counts each racer whose place is not 0.
            changed += place != places[i];
            places[i] = place;
        }
        state.ResumeTiming();
        // Read after the paused part, so allocations made while moving and ranking the racers stay
        // out of the count.
        const std::size_t allocated = tavrin::test::AllocationCount();
        for (CharacterPosition* label : labels) label->LateUpdate();
        allocations += tavrin::test::AllocationCount() - allocated;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["texts changed/frame"] = static_cast<double>(changed) / static_cast<double>(frames);
    // Google Benchmark may call this function several times while it settles the iteration count,
    // and the managers' static state outlives the local world, so it is put back before returning.
    Tavrin::ResetRegistry::ResetAll();
    Tavrin::Managers::CameraManager::SetCameras(nullptr, nullptr);
}
BENCHMARK(BM_HudLabelsFrame);

}  // namespace
