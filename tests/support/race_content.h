#pragma once

// Content for whole-race runs: a copy of the shipped assets with the first level (or every level)
// cut short, so a race with bots takes seconds, plus a fresh save folder. Tests and benchmarks
// change the game settings further through `edit`.

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include <unistd.h>

namespace tavrin::test {

struct RaceContent {
    std::filesystem::path root;
    std::string assets() const { return (root / "assets").string(); }
    std::string data() const { return (root / "data").string(); }
};

inline void RewriteJson(const std::filesystem::path& file,
                        const std::function<void(nlohmann::json&)>& change) {
    nlohmann::json json;
    {
        std::ifstream in(file);
        in >> json;
    }
    change(json);
    std::ofstream(file) << json.dump(2);
}

// `from` is the laid-out asset folder of the build.
inline RaceContent MakeRaceContent(const std::string& name, const std::filesystem::path& from,
                                   float levelDistance,
                                   const std::function<void(nlohmann::json&)>& edit = {}) {
    namespace fs = std::filesystem;
    // Per process: ctest runs each case alone and the whole binary at once, and a run locks its folder.
    RaceContent content{fs::temp_directory_path() /
                        ("tavrin-race-" + name + "-" + std::to_string(::getpid()))};
    fs::remove_all(content.root);
    fs::create_directories(content.root);
    fs::copy(from, content.root / "assets", fs::copy_options::recursive);
    RewriteJson(content.root / "assets/Locations/Meadow/Levels/level.01.json",
                [&](nlohmann::json& level) { level["distance"] = levelDistance; });
    RewriteJson(content.root / "assets/Settings/settings.application.json", [&](nlohmann::json& settings) {
        settings["isTutorialEnabled"] = false;
        if (edit) edit(settings);
    });
    fs::create_directories(content.root / "data");
    return content;
}

// A copy of the shipped assets whose every level, the tutorial's too, is `levelDistance` long: the
// whole game as shipped, its levels, locations, progression and interface, in races of seconds,
// for runs whose point is what many races add up to rather than the tracks themselves.
inline RaceContent MakeShortLevelPack(const std::string& name, const std::filesystem::path& from,
                                      float levelDistance) {
    namespace fs = std::filesystem;
    RaceContent content{fs::temp_directory_path() /
                        ("tavrin-short-" + name + "-" + std::to_string(::getpid()))};
    fs::remove_all(content.root);
    fs::create_directories(content.root);
    fs::copy(from, content.root / "assets", fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(content.root / "assets/Locations")) {
        if (entry.path().extension() != ".json") continue;
        RewriteJson(entry.path(), [&](nlohmann::json& record) {
            if (record.value("type", "") == "Tavrin.Application.Settings.Level")
                record["distance"] = levelDistance;
        });
    }
    fs::create_directories(content.root / "data");
    return content;
}

// The level file `to` plays the blocks, start vehicle and distance of the level file `from`; both
// are resource paths below the content's assets, without ".json".
inline void CopyLevelTrack(const RaceContent& content, const std::string& from, const std::string& to) {
    const std::filesystem::path assets(content.assets());
    nlohmann::json source;
    {
        std::ifstream in(assets / (from + ".json"));
        in >> source;
    }
    RewriteJson(assets / (to + ".json"), [&](nlohmann::json& level) {
        for (const char* key : {"data", "startVehicle", "distance"}) level[key] = source[key];
    });
}

}  // namespace tavrin::test
