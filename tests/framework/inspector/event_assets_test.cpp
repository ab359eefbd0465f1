/*
 * Checks the assets that tie named game events to sounds and vibrations. Each asset test writes
 * small YAML or JSON files into a temporary store, loads or subscribes them through the asset
 * classes, then raises events and counts what plays or vibrates. The other tests cover the random
 * choice among references, the error text for bad data, and writing a reference back as JSON. The
 * fixture registers the class names used in those files, which has to come before any load.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_error.h"
#include "framework/core/data_asset.h"
#include "framework/inspector/sound_event_asset.h"
#include "framework/inspector/vibration_event_asset.h"
#include "framework/services/audio/audio_fixture.h"
#include "framework/services/vibration.h"
#include "framework/settings/asset_folder.h"

namespace {

using Tavrin::DataAssets;
using Tavrin::Events;
using Tavrin::Sound;
using Tavrin::Vibration;
using Tavrin::Inspector::EventAsset;
using Tavrin::Inspector::SoundEventAsset;
using Tavrin::Inspector::SoundEventNode;
using Tavrin::Inspector::VibrationEventAsset;
using SoundNode = Tavrin::Audio::Entities::Sound;

// A 16-bit mono WAV of `frames` frames at 1 kHz, as file text.
std::string Wav(int frames) {
    std::string b;
    // Writes the lowest byte first, as the format requires: 1000 in four bytes becomes e8 03 00
    // 00.
    auto put = [&b](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // Two bytes per mono sample: 500 frames make 1000 data bytes. The RIFF size written next
    // leaves out its own eight-byte chunk header, hence 36 + 1000 = 1036 for a 1044-byte file.
    const auto data = static_cast<std::uint32_t>(frames * 2);
    b += "RIFF";
    put(36 + data, 4);
    b += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(1000, 4);
    put(2000, 4);
    put(2, 2);
    put(16, 2);
    b += "data";
    put(data, 4);
    // Every sample is the same non-zero value, so the clip is not silence.
    b.append(data, '\x10');
    return b;
}

class EventAssetsTest : public Tavrin::Testing::AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        DataAssets::Register<SoundEventAsset>("Tavrin.Inspector.SoundEventAsset");
        DataAssets::Register<VibrationEventAsset>("Tavrin.Inspector.VibrationEventAsset");
    }
    // The main store on these files, with clips loadable.
    std::unique_ptr<TavrinTests::AssetFolder> Assets(TavrinTests::Files files) {
        files.emplace("Audio/beep.wav", Wav(500));
        // The clip loaders are registered on this folder's store, so a test keeps the returned
        // pointer in a local for as long as it loads assets, even where it never reads it.
        auto folder = std::make_unique<TavrinTests::AssetFolder>(files);
        engine::audio::RegisterAssetLoaders(folder->store());
        return folder;
    }
};

TEST_F(EventAssetsTest, AnUnknownEventIsLoggedAndSkippedWhileTheOtherRecordsStillSubscribe) {
    auto assets = Assets({{"CustomSettings/sounds.yaml", R"(type: Tavrin.Inspector.SoundEventAsset
nodes:
  - events:
      - {name: NoSuchEvent, validated: true}
      - {name: ButtonDown, validated: false}
      - {name: ButtonClicked, validated: true}
    references:
      - {clip: Audio/beep}
)"}});
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(8);
    spdlog::default_logger()->sinks().push_back(sink);
    // The result counts assets, not event records: the vibration test below subscribes two records
    // from one asset and also expects 1. The temporary sink must still be the last one when
    // pop_back removes it.
    EXPECT_EQ(EventAsset::SubscribeAll<SoundEventAsset>(), 1u);
    spdlog::default_logger()->sinks().pop_back();
    ASSERT_EQ(sink->last_formatted().size(), 1u);
    const std::string line = sink->last_formatted().front();
    EXPECT_NE(line.find("NoSuchEvent"), std::string::npos) << line;
    EXPECT_NE(line.find("CustomSettings/sounds: nodes[0].events[0]"), std::string::npos) << line;

    Events::ButtonDown.Call();
    EXPECT_EQ(Playing<SoundNode>(), 0) << "a record that is not validated is skipped";
    Events::ButtonClicked.Call();
    EXPECT_EQ(Playing<SoundNode>(), 1);
    // The beep lasts 0.5 s, so after 0.6 s it has ended on its own.
    Advance(0.6f);
    EXPECT_EQ(Playing<SoundNode>(), 0);
}

// Each trigger tries the references in random order, each once, and stops at the first that sounds.
TEST_F(EventAssetsTest, ATriggerTriesEachReferenceOnceUntilOneSounds) {
    struct Case {
        std::vector<float> chances;
        bool clipless;  // one more reference, without a clip
        int sounding;   // per trigger
    };
    const Case cases[] = {
        {{}, false, 0},
        {{0.f, 0.f, 0.f}, false, 0},
        {{0.f, 0.f, 1.f}, true, 1},
        {{1.f, 1.f}, false, 1},
    };
    for (const Case& c : cases) {
        SoundEventNode node;
        for (const float chance : c.chances) {
            Tavrin::Audio::Reference reference = OneSecond();
            reference.chance = chance;
            node.references.push_back(reference);
        }
        if (c.clipless) node.references.emplace_back();
        // The order is random, so one trigger could pass by luck; 30 make that unlikely. With
        // chances 0, 0, 1 and a clipless reference, the certain one must sound wherever it falls
        // in the order. With 1 and 1 the first hit has to end the search. Stop clears the sound so
        // that each trigger is counted alone.
        for (int trigger = 0; trigger < 30; ++trigger) {
            node.Trigger();
            EXPECT_EQ(Playing<SoundNode>(), c.sounding) << c.chances.size() << " references";
            Sound::Stop();
        }
    }
}

TEST_F(EventAssetsTest, VibrationNodesVibrateInTheirStyleByName) {
    auto assets =
        Assets({{"CustomSettings/vibrations.json", R"({"type": "Tavrin.Inspector.VibrationEventAsset",
        "nodes": [{"events": [{"name": "ButtonUp", "validated": true}], "style": "Heavy"},
                  {"events": [{"name": "ButtonUp", "validated": true}], "style": 0}]})"},
                {"CustomSettings/sounds.yaml", "type: Tavrin.Inspector.SoundEventAsset\nnodes: []\n"}});
    std::vector<Vibration::Style> styles;
    // Records each requested style. The first node names its style as text and the second as the
    // number 0, which reads as Light; both answer the same event, in node order.
    Vibration::slots().vibrate.Append([&styles](Vibration::Style style) { styles.push_back(style); });
    EXPECT_EQ(EventAsset::SubscribeAll<VibrationEventAsset>(), 1u) << "only assets of its own class";
    Events::ButtonUp.Call();
    EXPECT_EQ(styles, (std::vector<Vibration::Style>{Vibration::Style::Heavy, Vibration::Style::Light}));
}

TEST_F(EventAssetsTest, BadReferencesFailNamingTheAssetAndTheKey) {
    struct Case {
        const char* reference;
        const char* expected;
    };
    // Each faulty reference is placed second, after a good one, so the key in the message has to
    // carry index 1 and not just the first entry.
    const Case cases[] = {
        {"{clip: Audio/missing}", "nodes[0].references[1].clip"},
        {"{clip: Audio/beep, output: Nowhere/Music}", "no mixer group \"Nowhere/Music\""},
        {"{clip: [1, 2]}", "expected the clip's resource path as text"},
    };
    for (const Case& c : cases) {
        auto assets = Assets({{"CustomSettings/sounds.yaml",
                               std::string("type: Tavrin.Inspector.SoundEventAsset\nnodes:\n  - references:\n"
                                           "      - {clip: Audio/beep}\n      - ") +
                                   c.reference + "\n"}});
        // Only AssetError is expected. A load that succeeds reaches ADD_FAILURE, and another kind
        // of exception escapes the handler and fails the test.
        try {
            DataAssets::Load("CustomSettings/sounds");
            ADD_FAILURE() << c.reference << " was accepted";
        } catch (const engine::assets::AssetError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("CustomSettings/sounds"), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
}

TEST_F(EventAssetsTest, ReferencesReadTheirClipAndOutputAndWriteThemBack) {
    auto assets = Assets({{"CustomSettings/sounds.yaml", R"(type: Tavrin.Inspector.SoundEventAsset
nodes:
  - references:
      - {clip: Audio/beep, output: Main/Music, spatial: true, delay: 0.25}
      - {clip: null}
)"}});
    const auto asset = std::dynamic_pointer_cast<SoundEventAsset>(DataAssets::Load("CustomSettings/sounds"));
    ASSERT_TRUE(asset);
    const Tavrin::Audio::Reference& reference = asset->nodes.at(0).references.at(0);
    ASSERT_TRUE(reference.clip);
    // 500 frames at 1 kHz last 0.5 s.
    EXPECT_FLOAT_EQ(reference.clip->length(), 0.5f);
    ASSERT_NE(reference.output, nullptr) << "the game's mixer is made on demand";
    EXPECT_EQ(reference.output->name(), "Music");
    EXPECT_FALSE(asset->nodes[0].references[1].clip);

    // In memory the clip and output are objects; in JSON they must become the paths they were read
    // from. The searched text has no space after the colon, so it relies on the compact form that
    // -1 selects.
    const std::string json = engine::data::ToJson(reference, -1);
    EXPECT_NE(json.find("\"clip\":\"Audio/beep\""), std::string::npos) << json;
    EXPECT_NE(json.find("\"output\":\"Main/Music\""), std::string::npos) << json;
    // Reading the output created the mixer, so it is removed here to keep it from later tests. The
    // reference's output must not be used after this.
    engine::audio::AudioMixer::DestroyAll();
}

}  // namespace
