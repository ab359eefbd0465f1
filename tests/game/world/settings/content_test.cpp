/*
 * Loads the shipped settings, packs, locations and levels from the source assets and checks that
 * they are complete, in range and linked to each other. Two writers take the place of a file
 * format: a record is written into them to learn which keys it has and which of its values are
 * numbers. Load then compares those keys with the asset's own text. The last test follows
 * references from the packs down to the levels, reporting most faults without stopping, so one run
 * can name several broken assets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio.h"
#include "engine/data/data.h"
#include "framework/core/data_asset.h"
#include "game/world/settings/application.h"
#include "game/world/settings/camera.h"
#include "game/world/settings/level.h"
#include "game/world/settings/location.h"
#include "game/world/settings/location_levels.h"
#include "game/world/settings/location_settings.h"
#include "game/world/settings/locations_pack.h"
#include "game/world/settings/music.h"
#include "game/world/settings/registration.h"
#include "game/world/settings/scheme.h"
#include "game/world/settings/sound.h"

namespace {

namespace S = Tavrin::Application::Settings;

// Collects the key paths ("gliderSettings.characterGravity") a record writes, outside lists.
class KeyPaths final : public engine::data::Writer {
  public:
    std::vector<std::vector<std::string>> paths;

    // Adds the pending key to the path only for a map that sits under a key and outside lists; the
    // root map has no key. opened_ remembers the choice, so EndMap removes just what was added.
    // For {"menu": {"position": ...}} the paths become "menu" and "menu.position".
    void BeginMap() override {
        const bool opens = lists_ == 0 && key_.has_value();
        if (opens) path_.push_back(*key_);
        opened_.push_back(opens);
        key_.reset();
    }
    void Key(std::string_view key) override {
        // Keys inside list elements are left out, so a file is not required to hold any particular
        // element.
        if (lists_ != 0) return;
        key_ = std::string(key);
        paths.push_back(path_);
        paths.back().push_back(*key_);
    }
    void EndMap() override {
        if (opened_.back()) path_.pop_back();
        opened_.pop_back();
        key_.reset();
    }
    // A counter and not a flag, because lists can nest; the key is used up only when the outermost
    // one closes.
    void BeginList(bool) override { ++lists_; }
    void EndList() override {
        if (--lists_ == 0) key_.reset();
    }
    void Null() override { Value(); }
    void Bool(bool) override { Value(); }
    void Int(std::int64_t) override { Value(); }
    void Number(double) override { Value(); }
    void String(std::string_view) override { Value(); }

  private:
    void Value() {
        if (lists_ == 0) key_.reset();
    }

    std::vector<std::string> path_;
    std::optional<std::string> key_;
    // One entry per open map: whether it added a part to path_.
    std::vector<bool> opened_;
    int lists_ = 0;
};

// The dotted paths of every number a record writes, a list's elements by index
// ("jetpackStartVelocity.2").
class NumberPaths final : public engine::data::Writer {
  public:
    std::set<std::string> paths;

    void BeginMap() override {
        Enter();
        maps_.push_back(true);
    }
    void Key(std::string_view key) override { key_ = std::string(key); }
    void EndMap() override { Leave(); }
    void BeginList(bool) override {
        Enter();
        maps_.push_back(false);
        // The first element has index 0. From here key_ holds a number as text until the list
        // closes or a nested container takes over.
        key_ = "0";
    }
    void EndList() override { Leave(); }
    void Null() override { Next(); }
    void Bool(bool) override { Next(); }
    void Int(std::int64_t) override { Number(); }
    void Number(double) override { Number(); }
    void String(std::string_view) override { Next(); }

  private:
    // For jetpackStartVelocity the list has put its own name on the path, so its three elements
    // give jetpackStartVelocity.0, .1 and .2, with Next moving the index on after each value.
    void Number() {
        std::string path;
        for (const std::string& part : path_) path += part + ".";
        paths.insert(path + key_);
        Next();
    }
    void Enter() {
        // The outermost container has no key of its own and adds nothing to the path.
        if (!maps_.empty()) path_.push_back(key_);
    }
    void Leave() {
        maps_.pop_back();
        if (!maps_.empty()) {
            // Takes back the key under which the container was opened, then counts the container
            // as one finished value. In a list of maps this moves the index from 0 to 1 after the
            // first map.
            key_ = path_.back();
            path_.pop_back();
            Next();
        }
    }
    // After a value: a list moves on to its next index.
    void Next() {
        // Only lists count on; in a map the next Key call replaces key_. The conversion needs a
        // numeric key_, which BeginList and Leave provide inside a list.
        if (!maps_.empty() && !maps_.back()) key_ = std::to_string(std::stoul(key_) + 1);
    }

    std::vector<std::string> path_;
    std::string key_;
    std::vector<bool> maps_;  // per open container: a map, or a list
};

// Follows the path one member per call. A missing member leaves found at false, and reaching the
// end of the path means the field is there, whatever its value.
bool Has(const engine::data::Node& node, const std::vector<std::string>& path, std::size_t at = 0) {
    if (at == path.size()) return true;
    bool found = false;
    node.VisitMember(path[at], [&](const engine::data::Node& member) { found = Has(member, path, at + 1); });
    return found;
}

std::string Join(const std::vector<std::string>& path) {
    std::string text;
    for (const std::string& part : path) text += (text.empty() ? "" : ".") + part;
    return text;
}

// The source asset folder (the build's copy may lag behind it), with every loader the records need.
class ContentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        S::RegisterDataAssets();
        store_ =
            std::make_unique<engine::assets::AssetStore>(std::string(TAVRIN_TEST_FIXTURES) + "/../../assets");
        engine::audio::RegisterAssetLoaders(*store_);
        // The store is handed over as a plain pointer and store_ stays the owner, so TearDown
        // clears the main store before destroying it.
        engine::assets::AssetStore::SetMain(store_.get());
    }
    void TearDown() override {
        engine::assets::AssetStore::SetMain(nullptr);
        store_.reset();
    }

    // The record at path, failing the test (naming the asset and the keys) on missing fields.
    template <class T>
    std::shared_ptr<T> Load(const std::string& path) {
        std::shared_ptr<T> asset;
        try {
            asset = std::dynamic_pointer_cast<T>(Tavrin::DataAssets::Load(path));
        } catch (const std::exception& e) {
            ADD_FAILURE() << path << ": " << e.what();
            return nullptr;
        }
        // The cast gives null for a record of another type. Failures here are not fatal, so
        // callers get null and must check it before going on.
        if (!asset) {
            ADD_FAILURE() << path << " is not a " << typeid(T).name();
            return nullptr;
        }
        // The expected keys come from writing a default record, so a field added to the codec is
        // demanded of the assets without any change here.
        KeyPaths keys;
        engine::data::Codec<T>::Write(T{}, keys);
        // The text is parsed a second time because the loaded record cannot show whether a value
        // came from the file or was left at its default.
        const std::string& text = store_->Text(path);
        const engine::data::Format format = store_->FileOf(path).extension() == ".json"
                                                ? engine::data::Format::Json
                                                : engine::data::Format::Yaml;
        engine::data::Parse(format, text, path,
                            [&](const engine::data::Node& root, engine::data::ReadContext&) {
                                for (const auto& key : keys.paths)
                                    EXPECT_TRUE(Has(root, key)) << path << " has no field " << Join(key);
                            });
        return asset;
    }

    static void InRange(const std::string& asset, const char* field, double value, double min, double max) {
        // Both ends are allowed, and a NaN fails because neither comparison holds for it.
        EXPECT_TRUE(value >= min && value <= max)
            << asset << ": " << field << " = " << value << " is outside " << min << ".." << max;
    }

    std::unique_ptr<engine::assets::AssetStore> store_;
};

TEST_F(ContentTest, TheMissingKeyCheckSeesNestedFields) {
    KeyPaths keys;
    engine::data::Codec<S::Camera>::Write(S::Camera{}, keys);
    ASSERT_EQ(keys.paths.size(), 9u * 4u);
    EXPECT_EQ(Join(keys.paths[1]), "menu.position");
    EXPECT_EQ(Join(keys.paths.back()), "finish.transitionTime");
    // The checks run inside a callback; if it were never called, they would be skipped and the
    // test would pass without this flag.
    bool checked = false;
    engine::data::ParseJson(R"({"menu": {"position": [0, 0, 0]}})", "test",
                            [&](const engine::data::Node& root, engine::data::ReadContext&) {
                                EXPECT_TRUE(Has(root, keys.paths[1]));
                                EXPECT_FALSE(Has(root, keys.paths[2]));
                                checked = true;
                            });
    EXPECT_TRUE(checked);
}

TEST_F(ContentTest, TheShippedSettingsAreCompleteAndInRange) {
    const std::string path = "Settings/settings.application";
    const auto settings = Load<S::Application>(path);
    ASSERT_TRUE(settings);
    for (const S::Application::FieldRange& range : S::Application::Ranges()) {
        const std::string json = engine::data::ToJson(*settings, -1);
        // Catches a range whose field name leads to no number, which would otherwise skip the
        // check silently.
        bool read = false;
        engine::data::ParseJson(json, path, [&](const engine::data::Node& root, engine::data::ReadContext&) {
            if (std::optional<double> value = S::Application::NumberAt(root, range.field)) {
                InRange(path, std::string(range.field).c_str(), *value, range.min, range.max);
                read = true;
            }
        });
        EXPECT_TRUE(read) << range.field;
    }
    for (const S::CharacterSettings* mechanic : {&settings->gliderSettings, &settings->driverSettings,
                                                 &settings->parachuteSettings, &settings->finishSettings}) {
        EXPECT_GT(mechanic->characterDefaultSpeed, 0.f) << path << ": a mechanic without forward speed";
        // Two limits of zero would leave no vertical movement, so their sum has to be above zero.
        EXPECT_GT(mechanic->characterMaxFallSpeed + mechanic->characterMaxUpSpeed, 0.f)
            << path << ": a mechanic whose vertical limits span nothing";
    }
    EXPECT_LT(settings->jetpackFogStart, settings->jetpackFogEnd) << path << ": jetpackFogStart";
    // A number without a range is one a file (or a remote payload) can set to anything.
    NumberPaths numbers;
    engine::data::Codec<S::Application>::Write(*settings, numbers);
    std::set<std::string> ranged;
    for (const S::Application::FieldRange& range : S::Application::Ranges())
        ranged.insert(std::string(range.field));
    // Guards the loop below, which would pass on an empty set if the writer stopped collecting.
    EXPECT_GT(numbers.paths.size(), 70u) << "the walk reaches the nested records and the vector";
    for (const std::string& number : numbers.paths)
        EXPECT_TRUE(ranged.contains(number)) << number << " has no range";
    // The reverse direction: a range left behind after a field was renamed or removed is reported
    // too.
    for (const std::string& field : ranged)
        EXPECT_TRUE(numbers.paths.contains(field)) << field << " is no field";
    // Pins the number of fields that a remote payload may set, so adding or removing one has to be
    // matched here.
    EXPECT_EQ(S::Application::RemoteFields().size(), 25u);

    EXPECT_TRUE(Load<S::Music>("Settings/settings.music"));
    EXPECT_TRUE(Load<S::Sound>("Settings/settings.sound"));
    const std::string camera =
        "CustomSettings/settings.camera." + std::to_string(settings->cameraSettingsType);
    EXPECT_TRUE(store_->Exists(camera)) << path << ": cameraSettingsType names no camera asset";
    if (store_->Exists(camera)) {
        EXPECT_TRUE(Load<S::Camera>(camera));
    }
}

TEST_F(ContentTest, EveryLevelAndLocationOfEveryPackIsPlayable) {
    const auto packPaths = store_->List("Locations/LevelPacks");
    ASSERT_FALSE(packPaths.empty()) << "no level pack";
    const std::size_t packCount = packPaths.size();
    std::set<S::CharacterVehicleType> vehicles;
    std::size_t levelCount = 0, locationCount = 0;
    for (const std::string& packPath : packPaths) {
        const auto pack = Load<S::LocationsPack>(packPath);
        if (!pack) continue;
        locationCount += pack->locations.size();
        for (std::size_t at = 0; at < pack->locations.size(); ++at) {
            const std::string locationPath = pack->locations[at].path();
            const auto location = Load<S::Location>(locationPath);
            if (!location) continue;
            ASSERT_FALSE(location->GetIndexes().empty()) << locationPath << ": indexes";
            // The first index must equal the location's zero-based place in the pack, so the third
            // location holds 2.
            EXPECT_EQ(location->GetIndexes()[0], static_cast<int>(at)) << locationPath << ": indexes";
            const auto look = Load<S::LocationSettings>(location->settings.path());
            if (look) {
                EXPECT_FALSE(look->jetpackBlocksFolder.empty()) << look->path() << ": jetpackBlocksFolder";
                EXPECT_TRUE(look->theme.clip) << look->path() << ": theme";
                const auto scheme = Load<S::Scheme>(look->scheme.path());
                if (scheme) {
                    for (const auto& [field, colour] : {std::pair{"ambientSkyColor", scheme->ambientSkyColor},
                                                        {"ambientEquatorColor", scheme->ambientEquatorColor},
                                                        {"ambientGroundColor", scheme->ambientGroundColor},
                                                        {"fogColor", scheme->fogColor}}) {
                        for (int c = 0; c < 4; ++c) InRange(scheme->path(), field, colour[c], 0, 1);
                    }
                }
            }
            const auto list = Load<S::LocationLevels>(location->levels.path());
            if (!list) continue;
            EXPECT_FALSE(list->levels.empty()) << list->path() << ": levels";
            for (const auto& ref : list->levels) {
                const auto level = Load<S::Level>(ref.path());
                if (!level) continue;
                ++levelCount;
                vehicles.insert(level->startVehicle);
                EXPECT_GT(level->GetDistance(), 0.f) << level->path() << ": distance";
                EXPECT_FALSE(level->GetBlocksData().empty()) << level->path() << ": data";
                // Indexes and locations hold one entry per pack, so a level needs at least as many
                // as there are packs. The locations check is fatal because the first entry is read
                // next.
                EXPECT_GE(level->GetIndexes().size(), packCount) << level->path() << ": indexes";
                ASSERT_GE(level->GetLocations().size(), packCount) << level->path() << ": locations";
                // The link has to run both ways: the level names the location whose list led to
                // it.
                EXPECT_EQ(level->GetLocations()[0].path(), locationPath) << level->path() << ": locations";
            }
        }
        // A pack may go without a tutorial. One that exists is checked for length but counts
        // neither as a level nor towards the start vehicles.
        if (!pack->tutorial.empty()) {
            const auto tutorial = Load<S::Level>(pack->tutorial.path());
            if (tutorial) {
                EXPECT_GT(tutorial->GetDistance(), 0.f) << tutorial->path() << ": distance";
            }
        }
    }
    // Lower bounds that keep the test from passing on a nearly empty walk, as failed loads above
    // are skipped with continue.
    EXPECT_GE(levelCount, 12u);
    EXPECT_GE(locationCount, 3u);
    EXPECT_EQ(vehicles.size(), 3u) << "glider, parachute and on-foot starts";
}

}  // namespace
