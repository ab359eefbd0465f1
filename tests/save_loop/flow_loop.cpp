// Makes one of the player's changes over and over through the game's managers until it is
// killed, telling on its output what each change will leave and what it left; the test that kills
// it checks what the next start reads. No window, no GL, no audio, no start-up walk.
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "engine/assets/asset_store.h"
#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/fx/fx.h"
#include "engine/render/render_assets.h"
#include "framework/managers/storage_manager.h"
#include "framework/startup.h"
#include "game/startup.h"
#include "save_loop/flow_record.h"
#include "save_loop/flows.h"
#include "serializer/startup.h"

namespace {

// One line in one write, so a kill leaves whole lines only; false when the reader is gone.
bool Line(char kind, const std::string& state) {
    const std::string line = std::string(1, kind) + " " + state + "\n";
    return ::write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

}  // namespace

int main(int argc, char** argv) {
    namespace loop = tavrin::test::flow_loop;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <flow> <data folder>\n", argv[0]);
        return 2;
    }
    // The output is the loop's record: the log goes to the error stream, warnings and worse.
    spdlog::set_default_logger(spdlog::stderr_logger_st("flow-loop"));
    spdlog::set_level(spdlog::level::warn);
    std::unique_ptr<loop::Flow> flow = loop::MakeFlow(argv[1]);
    if (!flow) {
        std::fprintf(stderr, "no flow named %s\n", argv[1]);
        return 2;
    }
    Tavrin::Managers::StorageManager::SetFolder(argv[2]);
    engine::World world;
    engine::assets::AssetStore assets(TAVRIN_ASSET_DIR);
    engine::assets::AssetStore::SetMain(&assets);
    // The level records name the locations' looks and sounds: their loaders read them (no GL, no
    // audio device is opened for it).
    engine::render::RegisterRenderLoaders(assets);
    engine::audio::RegisterAssetLoaders(assets);
    engine::fx::RegisterAssetLoaders(assets);
    Tavrin::RegisterFrameworkStartup();
    Tavrin::Serialization::RegisterSerializerStartup();
    Tavrin::Application::RegisterGameStartup();
    flow->Start();
    if (!Line(loop::kStart, flow->State())) return 3;
    for (;;) {
        loop::Tap tap = flow->Next();
        if (!Line(loop::kExpected, tap.expected)) return 3;
        tap.make();
        const std::string done = flow->State();
        if (!Line(loop::kDone, done)) return 3;
        if (!loop::Matches(done, tap.expected)) {
            std::fprintf(stderr, "the tap left \"%s\" where \"%s\" was shown\n", done.c_str(),
                         tap.expected.c_str());
            return 5;
        }
    }
}
