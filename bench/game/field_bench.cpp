#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "framework/core/reset_registry.h"
#include "game/racers/character/bot.h"
#include "game/racers/managers/characters_manager.h"
#include "support/allocation_counter.h"

namespace {

using Tavrin::Application::Entities::Bot;
using Tavrin::Application::Managers::CharactersManager;

// The racers manager's share of a race frame for a full field (21 racers): the race order and
// every racer's position label. The racers advance at slightly different speeds, so the order
// keeps changing and neighbours keep passing through the tolerance band.
void BM_FieldRaceOrder(benchmark::State& state) {
    engine::World world;
    std::vector<Bot*> racers;
    for (int i = 0; i < 21; ++i) {
        engine::SceneObject* object = engine::SceneObject::Create("racer");
        object->SetActive(false);  // never created: only its place matters here
        Bot& bot = object->AddComponent<Bot>();
        bot.SetPosition({0.f, 0.52f, -6.f * static_cast<float>(i)});
        CharactersManager::AddCharacter(bot);
        racers.push_back(&bot);
    }
    std::size_t allocations = 0;
    std::int64_t frames = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < racers.size(); ++i)
            racers[i]->SetPositionZ(racers[i]->GetPositionZ() + 0.3f + 0.02f * static_cast<float>(i % 7));
        const std::size_t before = tavrin::test::AllocationCount();
        CharactersManager::UpdatePositions();
        int sum = 0;
        for (const Bot* bot : racers) sum += CharactersManager::GetCharacterPosition(*bot);
        benchmark::DoNotOptimize(sum);
        allocations += tavrin::test::AllocationCount() - before;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    Tavrin::ResetRegistry::ResetAll();
}
BENCHMARK(BM_FieldRaceOrder);

}  // namespace
