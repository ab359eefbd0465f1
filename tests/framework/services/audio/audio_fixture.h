/*
 * Gives audio tests a repeatable start and a clock that moves only when they ask. A test plays a
 * clip from OneSecond or Clip through the Sound and Music facades, steps frames with Advance and
 * reads Playing to see how many nodes are still out of their pool.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/random.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "framework/core/type_name.h"
#include "framework/managers/pools_manager.h"
#include "framework/services/audio/entities/music.h"
#include "framework/services/audio/entities/sound.h"
#include "framework/services/audio/entities/sound_spatial.h"
#include "framework/services/audio/reference.h"
#include "framework/services/music.h"
#include "framework/services/service_test.h"
#include "framework/services/sound.h"
#include "support/audio_pools.h"

namespace Tavrin::Testing {

// Pools of the three audio node classes (start counts from the classes), silent audio, both
// switches on, and a clock driven by Advance.
class AudioTest : public ServiceTest {
  protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override {
        ServiceTest::SetUp();
        engine::Time::Reset();
        // The fixed seed makes tests that draw chances or pitches come out the same on each run.
        engine::Random::InitState(1);
        engine::tween::Reset();
        // The pools are registered before the manager is initialized, so that it starts with them
        // known.
        tavrin::test::RegisterAudioPools();
        Managers::PoolsManager::EnsureInitialized();
        Sound::SetStopAll({});
        Music::SetPlayback({});
        // SetState puts both switches back on, so a test that left one off or paused does not
        // affect the next.
        Sound::SetState(Sound::State::Enabled);
        Music::SetState(Music::State::Enabled);
    }
    void TearDown() override {
        engine::audio::AudioMixer::DestroyAll();
        engine::tween::Reset();
        ServiceTest::TearDown();
    }

    // A mono clip of `seconds` at 1 kHz.
    static std::shared_ptr<engine::audio::AudioClip> Clip(float seconds, std::string name = "beep") {
        // At 1 kHz one frame lasts a millisecond, so 1.5 s gives 1500 frames.
        const auto frames = static_cast<std::size_t>(seconds * 1000.f);
        return engine::audio::AudioClip::Create(std::move(name), 1, 1000,
                                                std::vector<std::int16_t>(frames, 1000));
    }
    static Audio::Reference OneSecond() {
        Audio::Reference reference;
        reference.clip = Clip(1.f);
        return reference;
    }

    // Runs frames of 1/60 s as the main loop does: the world's steps, tweens, then audio.
    static void Advance(float seconds) {
        // Stopping at half a frame rounds to the nearest whole frame and absorbs float drift: 0.5
        // s runs 30 frames, 0.05 s runs 3, and 0.005 s runs none.
        for (float left = seconds; left > kFrame / 2; left -= kFrame) {
            engine::World& world = engine::World::Current();
            world.RunStarts();
            world.RunUpdate();
            world.RunLateUpdate();
            engine::tween::Update(kFrame, kFrame);
            engine::audio::Update(kFrame);
        }
    }

    template <class T>
    static int Playing() {
        return Managers::PoolsManager::GetPool<T>().count();
    }

    engine::World world;
};

}  // namespace Tavrin::Testing
