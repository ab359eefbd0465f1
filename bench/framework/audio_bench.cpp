/*
 * Measures the cost of one-shot sounds under a steady load, with the audio device in silent mode
 * and time advanced by hand. Each burst requests a batch of effects, then steps the world, the
 * tweens and the audio by one frame. Bursts run untimed until the number of playing nodes has
 * settled, then allocations are counted, and only then is the timed loop entered. Pools and tweens
 * are process-wide, so they are reset before and after.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "framework/core/type_name.h"
#include "framework/managers/pools_manager.h"
#include "framework/services/audio/entities/sound.h"
#include "framework/services/audio/entities/sound_spatial.h"
#include "framework/services/audio/reference.h"
#include "framework/services/sound.h"
#include "support/allocation_counter.h"
#include "support/audio_pools.h"

namespace {

using Tavrin::Managers::PoolsManager;
namespace AudioEntities = Tavrin::Audio::Entities;

constexpr float kFrame = 1.f / 60.f;

// Starts run before updates, so a component added since the last frame is started before its first
// update.
void Frame(engine::World& world) {
    world.RunStarts();
    world.RunUpdate();
    engine::tween::Update(kFrame, kFrame);
    engine::audio::Update(kFrame);
}

// A busy race frame: `range(0)` one-shot effects requested every frame, half of them spatial, each
// 0.3 s long, so about 18 × range(0) nodes are playing at once once it has settled.
void BM_SoundPlayBurst(benchmark::State& state) {
    const auto perFrame = static_cast<int>(state.range(0));
    engine::audio::Open(engine::audio::DeviceMode::Silent);
    engine::tween::Reset();
    engine::World world;
    PoolsManager::Reset();
    PoolsManager::RegisterTemplate(tavrin::test::AudioNodeTemplate<AudioEntities::Sound>());
    PoolsManager::RegisterTemplate(tavrin::test::AudioNodeTemplate<AudioEntities::SoundSpatial>());
    PoolsManager::EnsureInitialized();

    Tavrin::Audio::Reference flat;
    flat.clip = engine::audio::AudioClip::Create("tick", 1, 10000, std::vector<std::int16_t>(3000, 500));
    flat.randomPitch = true;
    flat.minRandomPitch = 0.9f;
    flat.maxRandomPitch = 1.1f;
    Tavrin::Audio::Reference spatial = flat;
    spatial.spatial = true;
    // Even indices play flat and odd ones spatial: with 4 per frame, each kind gets two requests.
    auto burst = [&] {
        for (int i = 0; i < perFrame; ++i) Tavrin::Sound::Play(i % 2 == 0 ? flat : spatial, false);
        Frame(world);
    };
    // 1,200 frames are 20 s of simulated time, far beyond the 0.33 s a clip lasts at the lowest
    // pitch, 0.9.
    for (int i = 0; i < 1200; ++i) burst();

    const std::size_t before = tavrin::test::AllocationCount();
    for (int i = 0; i < 600; ++i) burst();
    state.counters["allocs_in_600_frames"] = static_cast<double>(tavrin::test::AllocationCount() - before);
    for (auto _ : state) burst();
    // Read before the stop and the resets below, while the last bursts still play.
    state.counters["playing"] =
        static_cast<double>(PoolsManager::GetPool<AudioEntities::Sound>().count() +
                            PoolsManager::GetPool<AudioEntities::SoundSpatial>().count());
    state.SetItemsProcessed(state.iterations() * perFrame);
    Tavrin::Sound::Stop();
    engine::tween::Reset();
    PoolsManager::Reset();
}
BENCHMARK(BM_SoundPlayBurst)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
