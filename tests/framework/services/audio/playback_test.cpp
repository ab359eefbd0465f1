/*
 * Plays clips through the Sound and Music facades and follows the pooled nodes from request to
 * release. A play returns a handle that tests true while that play lasts and false once it was
 * refused, stopped or has ended; the node itself goes back to its pool and serves again. Time
 * passes only through Advance, so starts and releases are checked to within a few frames. Tests
 * that loop over cases share one set of pools, so a round must give its nodes back before the
 * next.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "framework/entities/node.h"
#include "framework/inspector/sound_event_asset.h"
#include "framework/services/audio/audio_fixture.h"
#include "support/allocation_counter.h"

namespace {

using Tavrin::Music;
using Tavrin::Sound;
using Tavrin::Audio::NodeHandle;
using Tavrin::Audio::Reference;
using MusicNode = Tavrin::Audio::Entities::Music;
using SoundNode = Tavrin::Audio::Entities::Sound;
using SpatialNode = Tavrin::Audio::Entities::SoundSpatial;

class PlaybackTest : public Tavrin::Testing::AudioTest {};

TEST_F(PlaybackTest, RefusedRequestsTakeNoNode) {
    struct Case {
        const char* what;
        Sound::State state;
        bool clip;
        float chance;
    };
    const Case cases[] = {
        {"switch off", Sound::State::Disabled, true, 1.f},
        {"no clip", Sound::State::Enabled, false, 1.f},
        {"chance 0", Sound::State::Enabled, true, 0.f},
    };
    for (const Case& c : cases) {
        Sound::SetState(c.state);
        Reference reference = OneSecond();
        if (!c.clip) reference.clip.reset();
        reference.chance = c.chance;
        // One try could miss a refusal that fails now and then. Flipping `spatial` each time sends
        // 100 of the 200 requests towards each sound pool.
        for (int i = 0; i < 200; ++i) {
            EXPECT_FALSE(Sound::Play(reference, false)) << c.what;
            reference.spatial = !reference.spatial;
        }
        EXPECT_EQ(Playing<SoundNode>(), 0) << c.what;
        EXPECT_EQ(Playing<SpatialNode>(), 0) << c.what;
    }
}

TEST_F(PlaybackTest, ChanceIsTheShareOfRequestsThatSound) {
    Reference reference = OneSecond();
    for (const float chance : {1.f, 0.5f}) {
        reference.chance = chance;
        int sounded = 0;
        for (int i = 0; i < 400; ++i) {
            if (Sound::Play(reference, false)) ++sounded;
            // Stopping after each request keeps at most one node in use over the 400 tries.
            Sound::Stop();
        }
        // With 400 tries at chance 0.5 the share has a standard deviation of 0.025, so 0.08 allows
        // a little over three of them.
        EXPECT_NEAR(sounded / 400.f, chance, 0.08f) << "chance " << chance;
    }
}

TEST_F(PlaybackTest, SpatialReferencesTakeTheSpatialPoolAndStartAtTheOriginIn3D) {
    engine::audio::AudioMixer& mixer = engine::audio::AudioMixer::Create("Test");
    engine::audio::AudioMixerGroup& effects = mixer.AddGroup("Effects");
    Reference reference = OneSecond();
    reference.spatial = true;
    reference.output = &effects;

    engine::SceneObject* racer = engine::SceneObject::Create("racer");
    racer->transform().SetLocalPosition({3.f, 4.f, 5.f});
    // The first play leaves its node with a parent and an offset. The second play gets that node
    // again and must clear both, or it would sound near the racer at (3, 4, 5) instead of at the
    // origin.
    NodeHandle first = Sound::Play(reference, false);
    first.get()->object().SetParent(racer, false);
    first.get()->SetLocalPosition(1.f, 1.f, 1.f);
    first.Stop();

    const NodeHandle played = Sound::Play(reference, 0.8f, 0.6f, false);
    ASSERT_TRUE(played);
    auto* node = dynamic_cast<SpatialNode*>(played.get());
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(Playing<SpatialNode>(), 1);
    EXPECT_EQ(Playing<SoundNode>(), 0);
    EXPECT_EQ(node->object().parent(), nullptr) << "a reused node is detached again";
    EXPECT_EQ(node->GetPosition(), glm::vec3(0.f));
    const engine::audio::AudioSource& source = node->source();
    EXPECT_EQ(source.spatialBlend(), 1.f);
    EXPECT_EQ(source.outputAudioMixerGroup(), &effects);
    EXPECT_FLOAT_EQ(source.pitch(), 0.8f);
    EXPECT_FLOAT_EQ(source.volume(), 0.6f);
    EXPECT_FALSE(source.loop());
    engine::audio::AudioMixer::DestroyAll();
}

// The node goes back when the clip has been heard to its end: clip length / pitch after its delay.
TEST_F(PlaybackTest, ANonLoopingNodeIsReleasedWhenItsClipHasEnded) {
    struct Case {
        float pitch, delay;
        float starts, ends;  // seconds after the request
    };
    // The end is the delay plus one second divided by the pitch. Pitch 0.5 with delay 0.25 gives
    // 0.25 + 2 = 2.25; the delay itself is not scaled by the pitch.
    const Case cases[] = {
        {1.f, 0.f, 0.f, 1.f},   {0.5f, 0.f, 0.f, 2.f},       {1.f, 0.5f, 0.5f, 1.5f},
        {2.f, 0.5f, 0.5f, 1.f}, {0.5f, 0.25f, 0.25f, 2.25f},
    };
    for (const Case& c : cases) {
        Reference reference = OneSecond();
        reference.delay = c.delay;
        const NodeHandle played = Sound::Play(reference, c.pitch);
        ASSERT_TRUE(played);
        // The source is taken now because the handle gives null after the release, while the node
        // lives on in its pool and its source can still be read.
        engine::audio::AudioSource& source = played.get()->source();
        const std::string where = "pitch " + std::to_string(c.pitch) + ", delay " + std::to_string(c.delay);

        if (c.starts > 0.f) {
            // The checks sit 0.05 s either side of the start and of the end. For pitch 0.5 and
            // delay 0.25 they fall at 0.20, 0.30, 2.20 and 2.30 s. Both branches leave the clock
            // 0.05 s past the start, so the steps below serve both.
            Advance(c.starts - 0.05f);
            EXPECT_FALSE(source.isPlaying()) << where << ": waits for its delay";
            Advance(0.1f);
        } else {
            Advance(0.05f);
        }
        EXPECT_TRUE(source.isPlaying()) << where;
        Advance(c.ends - c.starts - 0.1f);
        EXPECT_TRUE(played) << where << ": still playing just before the end";
        EXPECT_TRUE(source.isPlaying()) << where << ": the clip is not cut";
        Advance(0.1f);
        EXPECT_FALSE(played) << where << ": back in the pool after the end";
        EXPECT_EQ(Playing<SoundNode>(), 0) << where;
        EXPECT_EQ(source.clip(), nullptr) << where << ": a released node lets go of its clip";
    }
}

TEST_F(PlaybackTest, LoopingKeepsTheNodeUntilStopped) {
    const NodeHandle looped = Sound::Play(OneSecond(), true);
    const NodeHandle switched = Sound::Play(OneSecond(), false);
    // Half a second is inside the one-second clip, so the release of `switched` is still pending
    // when looping is turned on.
    Advance(0.5f);
    switched.SetLoop(true);
    Advance(3.f);
    EXPECT_TRUE(looped);
    EXPECT_TRUE(switched) << "SetLoop(true) cancels the scheduled release";
    EXPECT_TRUE(switched.get()->source().isPlaying());

    switched.SetLoop(false);
    Advance(3.f);
    // After SetLoop(false) nothing gives the node back by itself; the caller has to stop it, as is
    // done below.
    EXPECT_TRUE(switched) << "turning looping off schedules no new release";
    EXPECT_EQ(Playing<SoundNode>(), 2);
    looped.Stop();
    switched.Stop();
    EXPECT_EQ(Playing<SoundNode>(), 0);
}

// However a play ends, its handle goes stale, and a stale handle never reaches the node's next play.
TEST_F(PlaybackTest, AHandleKeptAfterItsPlayEndedCannotTouchTheNodesNextSound) {
    struct Case {
        const char* how;
        // A plain function pointer is enough because the lambdas capture nothing: the handle and
        // owner come as arguments, and Advance is static.
        void (*end)(const NodeHandle& played, Tavrin::Entities::Node& owner);
    };
    const Case cases[] = {
        {"clip ended", [](const NodeHandle&, Tavrin::Entities::Node&) { Advance(1.1f); }},
        {"stopped", [](const NodeHandle& played, Tavrin::Entities::Node&) { played.Stop(); }},
        {"Sound.Stop", [](const NodeHandle&, Tavrin::Entities::Node&) { Sound::Stop(); }},
        {"switched off",
         [](const NodeHandle&, Tavrin::Entities::Node&) {
             // ChangeState ends the running play, while the SetState after it turns the switch on
             // again so that the next play is not refused.
             Sound::ChangeState(Sound::State::Disabled);
             Sound::SetState(Sound::State::Enabled);
         }},
        {"owner disposed", [](const NodeHandle&, Tavrin::Entities::Node& owner) { owner.Dispose(); }},
    };
    for (const Case& c : cases) {
        auto* owner = &engine::SceneObject::Create("owner")->AddComponent<Tavrin::Entities::Node>();
        owner->Create();
        const NodeHandle old = Sound::Play(OneSecond(), false);
        ASSERT_TRUE(old) << c.how;
        // The raw pointer is kept because the handle will give null later, and the test must
        // recognize the same node when it is handed out again.
        Tavrin::Audio::Entities::Node* node = old.get();
        // Being a child of the owner is what lets the owner's Dispose end the play in the last
        // case.
        node->SetParent(owner, false);
        c.end(old, *owner);
        EXPECT_FALSE(old) << c.how;
        EXPECT_EQ(old.get(), nullptr) << c.how;
        EXPECT_EQ(Playing<SoundNode>(), 0) << c.how;

        const NodeHandle next = Sound::Play(OneSecond(), true);
        ASSERT_EQ(next.get(), node) << c.how << ": the pool hands the same node out again";
        // Each stale call asks for something the new play does not have: volume 0.1 against 1,
        // pitch 3 against 1, no loop against a loop, and a stop. If one got through, a check below
        // would fail.
        old.SetVolume(0.1f);
        old.SetPitch(3.f);
        old.SetLoop(false);
        old.Stop();
        EXPECT_TRUE(next) << c.how;
        EXPECT_TRUE(node->source().isPlaying()) << c.how;
        EXPECT_FLOAT_EQ(node->source().volume(), 1.f) << c.how;
        EXPECT_FLOAT_EQ(node->source().pitch(), 1.f) << c.how;
        EXPECT_TRUE(node->source().loop()) << c.how;
        // Giving the node back leaves the pool as the next round expects it, with this node free
        // to be handed out again.
        next.Stop();
    }
}

TEST_F(PlaybackTest, MusicPausesAndResumesItsNodesWhileTheirReleaseKeepsItsTime) {
    const NodeHandle theme = Music::Play(OneSecond(), true);
    const NodeHandle jingle = Music::Play(OneSecond(), false);
    const NodeHandle effect = Sound::Play(OneSecond(), true);
    Advance(0.5f);
    Music::ChangeState(Music::State::Paused);
    EXPECT_TRUE(theme.get()->source().isPaused());
    EXPECT_FALSE(effect.get()->source().isPaused()) << "effects are not music";
    const float heard = theme.get()->source().time();
    // 0.5 s before the pause and 0.6 s during it make 1.1 s, past the jingle's release at 1 s. Its
    // clip stood still at 0.5 s, so the release runs on its own clock and not on the playback
    // position.
    Advance(0.6f);
    EXPECT_FLOAT_EQ(theme.get()->source().time(), heard);
    EXPECT_FALSE(jingle) << "a paused one-shot still goes back at its scheduled time";

    Music::ChangeState(Music::State::Enabled);
    EXPECT_TRUE(theme.get()->source().isPlaying());
    Music::Stop();
    EXPECT_FALSE(theme);
    EXPECT_EQ(Playing<MusicNode>(), 0);
    EXPECT_TRUE(effect);
}

TEST_F(PlaybackTest, MusicRefusesOnlyBySwitchAndChanceAndGivesBackACliplessNodeAtOnce) {
    Reference silent;
    // Sound refuses a reference without a clip, but music takes a node and gives it back within
    // the same call, so the handle is already stale when it arrives.
    const NodeHandle played = Music::Play(silent, false);
    EXPECT_FALSE(played);
    EXPECT_EQ(Playing<MusicNode>(), 0);
    EXPECT_EQ(Tavrin::Managers::PoolsManager::GetPool<MusicNode>().capacity(), 5)
        << "the node came from the pool";

    // Paused turns new music away just as Disabled does.
    for (const Music::State state : {Music::State::Disabled, Music::State::Paused}) {
        Music::SetState(state);
        EXPECT_FALSE(Music::Play(OneSecond(), true));
    }
    // With the switch on again, the refusal below can come only from the chance of 0.
    Music::SetState(Music::State::Enabled);
    Reference never = OneSecond();
    never.chance = 0.f;
    EXPECT_FALSE(Music::Play(never, true));
    EXPECT_EQ(Playing<MusicNode>(), 0);
}

TEST_F(PlaybackTest, NodePlayFormsTakeTheRawFieldsAndFacadeFormsTheTargets) {
    Reference reference = OneSecond();
    // The fixed pitch of 1.5 lies outside the random range of 0.5 to 0.6, so the pitch read back
    // tells which of the two was used.
    reference.pitch = 1.5f;
    reference.volume = 0.4f;
    reference.randomPitch = true;
    reference.minRandomPitch = 0.5f;
    reference.maxRandomPitch = 0.6f;

    // Taking the element straight from the pool goes round the facade, which is where the random
    // pitch is picked.
    auto& node = Tavrin::Managers::PoolsManager::CreateElement<SoundNode>();
    node.Play(reference);
    EXPECT_FLOAT_EQ(node.source().pitch(), 1.5f) << "the node's own form ignores the random pitch";
    EXPECT_FLOAT_EQ(node.source().volume(), 0.4f);
    node.Stop();

    for (int i = 0; i < 20; ++i) {
        const NodeHandle played = Sound::Play(reference, i % 2 == 0);
        const float pitch = played.get()->source().pitch();
        EXPECT_GE(pitch, 0.5f);
        EXPECT_LE(pitch, 0.6f);
        EXPECT_EQ(played.get()->source().loop(), i % 2 == 0);
        played.Stop();
    }
}

// Whether and how a sound plays must never change a race: the chance, the random pitch and the
// pick among an event's variants draw from the sound's own stream, so the game's stream gives the
// same next value with any number of plays and with the switch on or off.
TEST_F(PlaybackTest, PlaysLeaveTheGamesRandomStreamWhereItWas) {
    engine::Random::InitState(7);
    // This is the first value after seed 7. If a play drew even once from the game's stream, the
    // value read after the loop would be a later one.
    const float untouched = engine::Random::Value();

    Reference reference = OneSecond();
    reference.chance = 0.5f;
    reference.randomPitch = true;
    reference.minRandomPitch = 0.8f;
    reference.maxRandomPitch = 1.2f;
    Tavrin::Inspector::SoundEventNode variants;
    // Three equal variants, each with a chance and a random pitch, give Trigger all three reasons
    // to draw.
    variants.references.assign(3, reference);
    for (const Sound::State state : {Sound::State::Enabled, Sound::State::Disabled}) {
        Sound::SetState(state);
        // Seeding again in each round puts the stream back at its start, so both switch states are
        // compared with the same value.
        engine::Random::InitState(7);
        for (int i = 0; i < 50; ++i) {
            Sound::Play(reference, false);
            Music::Play(reference, false);
            variants.Trigger();
        }
        EXPECT_EQ(engine::Random::Value(), untouched) << "switch " << int(state);
        Sound::Stop();
        Music::Stop();
    }
}

TEST_F(PlaybackTest, SteadyPlaysAllocateNothing) {
    Reference reference = OneSecond();
    reference.delay = 0.1f;
    reference.spatial = true;
    // The first plays may allocate while pools and buffers grow. The warm-up runs the same delayed
    // spatial play as the measured loop, so that growth is over before the count is taken.
    for (int warm = 0; warm < 3; ++warm) {
        Sound::Play(reference, false);
        Sound::Play(OneSecond(), true).Stop();
        // The delay of 0.1 s and the one-second clip end at 1.1 s, so after 1.2 s the node is back
        // in its pool.
        Advance(1.2f);
    }
    const std::size_t before = tavrin::test::AllocationCount();
    // The loop reuses `reference` because OneSecond builds a new clip, which would itself
    // allocate. Each round lasts 0.5 + 0.7 = 1.2 s, long enough for the release to be part of what
    // is measured.
    for (int i = 0; i < 100; ++i) {
        const NodeHandle played = Sound::Play(reference, false);
        EXPECT_TRUE(played);
        Advance(0.5f);
        played.SetVolume(0.5f);
        Advance(0.7f);
        EXPECT_FALSE(played);
    }
    EXPECT_EQ(tavrin::test::AllocationCount(), before);
}

}  // namespace
