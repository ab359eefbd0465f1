// tavrin-block-tool: regenerates every block asset from the block description.
//
//     tavrin-block-tool            writes into the repository's assets/
//     tavrin-block-tool --check    fails when a file would change

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "game/layers.h"
#include "tools/block_tool/block_content.h"
#include "tools/block_tool/block_description.h"
#include "tools/block_tool/content_sync.h"
#include "tools/block_tool/staging_folder.h"

namespace {

// Prints to the error stream, and prints no heading when there is nothing to list.
void List(const char* heading, const std::vector<std::string>& files) {
    if (files.empty()) return;
    std::cerr << heading << "\n";
    for (const std::string& file : files) std::cerr << "  " << file << "\n";
}

}  // namespace

// Exits with 0 on success, 1 when --check finds a difference and 2 when an exception stops the
// run, so a script can tell outdated assets from a failure.
int main(int argc, char** argv) {
    CLI::App cli{
        "Regenerates the track blocks, their shape model and materials and the serialization "
        "configuration from the block description."};
    // Both defaults point into the source tree fixed at build time, so the tool works from any
    // current folder.
    std::string description = std::string(TAVRIN_SOURCE_DIR) + "/tools/blocks/blocks.yaml";
    std::string assets = std::string(TAVRIN_SOURCE_DIR) + "/assets";
    bool check = false;
    cli.add_option("--description", description, "the block description (YAML)");
    cli.add_option("--assets", assets, "the asset folder written into");
    cli.add_flag("--check", check, "change nothing; fail when a file would change");
    // This macro returns from main by itself for --help or a bad argument.
    CLI11_PARSE(cli, argc, argv);

    try {
        // Checked first because writing creates missing folders: a mistyped path would otherwise
        // be filled with a new tree.
        if (!std::filesystem::is_directory(assets)) throw std::runtime_error("no asset folder at " + assets);
        const block_tool::BlockDescription blocks = block_tool::BlockDescription::Load(description);
        // The game's layers must be named before Ground is looked up by name; a negative result
        // means there is no such layer.
        Tavrin::Application::NameGameLayers();
        const int ground = engine::Layers::NameToLayer("Ground");
        if (ground < 0) throw std::runtime_error("the game names no layer Ground");
        // Must stay alive until Generate has returned, which lays out its files there.
        block_tool::StagingFolder staging;
        // Runs with --check as well, since the comparison needs the full generated text.
        const block_tool::ContentFiles files =
            block_tool::BlockContent::Generate(blocks, staging.path(), ground);
        const auto report =
            block_tool::ContentSync::Compare(files, assets, block_tool::BlockContent::OwnedFolders());
        if (check) {
            List("out of date (run scripts/make-blocks):", report.changed);
            List("not made from the description:", report.stale);
            if (!report.upToDate()) return 1;
            std::cout << files.size() << " block content files are up to date\n";
            return 0;
        }
        // Touches only the files in the report, so unchanged ones are not rewritten.
        block_tool::ContentSync::Apply(files, report, assets);
        std::cout << "wrote " << report.changed.size() << ", removed " << report.stale.size() << ", "
                  << report.unchanged << " unchanged, in " << assets << "\n";
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "tavrin-block-tool: " << error.what() << "\n";
        return 2;
    }
}
