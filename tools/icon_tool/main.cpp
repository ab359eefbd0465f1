// tavrin-icon-tool: draws every skin's store picture with the game's own previews and packs them
// into the items' sprite atlas, which the skins' "icon" fields name (tools/progression/make_items.py).
//
//     tavrin-icon-tool            writes assets/UI/items.atlas and its texture
//     tavrin-icon-tool --check    fails when either would change (pixels within a driver's rounding)
//
// Every kind of skin is framed alike (the union of its models' outlines), so the riders keep
// their heights against each other and every glider sits in its cell the same way.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "tools/icon_tool/icon_scene.h"
#include "tools/icon_tool/icon_sheet.h"

namespace {

constexpr const char* kAtlas = "UI/items";
constexpr const char* kTexture = "Textures/UI/items";
constexpr int kRenderSide = 512;
constexpr int kIconSide = 128;
constexpr int kColumns = 8;
constexpr float kMargin = 0.05f;
// A check passes when no more than this share of pixels moved by more than kTolerance: another
// GL driver rounds a little differently at the models' edges.
constexpr int kTolerance = 48;
constexpr double kDifferingShare = 0.002;
constexpr int kSkipped = 77;  // ctest's skip code: no GL to draw with

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

icon_tool::Sheet Draw(const std::string& assets) {
    icon_tool::IconScene scene(assets);
    const std::vector<icon_tool::SkinIcon> skins = scene.Skins(kAtlas);
    if (skins.empty()) throw std::runtime_error("no skins under " + assets + "/Items");
    std::vector<engine::render::Bitmap> renders;
    std::map<std::type_index, icon_tool::PixelBox> frames;
    for (const icon_tool::SkinIcon& entry : skins) {
        renders.push_back(scene.Draw(*entry.skin, kRenderSide));
        const auto box = icon_tool::CoveredBox(renders.back());
        if (!box)
            throw std::runtime_error("skin " + entry.skin->name + " of group " + entry.group +
                                     " draws nothing");
        const auto& skin = *entry.skin;
        const std::type_index kind(typeid(skin));
        const auto found = frames.find(kind);
        frames.insert_or_assign(kind, found == frames.end() ? *box : icon_tool::Union(found->second, *box));
    }
    std::vector<std::pair<std::string, engine::render::Bitmap>> icons;
    for (std::size_t i = 0; i < skins.size(); ++i) {
        const auto& skin = *skins[i].skin;
        const icon_tool::Crop crop = icon_tool::SquareAround(frames.at(typeid(skin)), kMargin);
        icons.emplace_back(skins[i].sprite, icon_tool::Fit(renders[i], crop, kIconSide));
    }
    return icon_tool::Pack(icons, kColumns, kTexture);
}

int Check(const icon_tool::Sheet& sheet, const std::filesystem::path& atlas,
          const std::filesystem::path& texture) {
    bool upToDate = true;
    if (ReadText(atlas) != sheet.atlas.dump(2) + "\n") {
        std::cerr << "out of date (run tavrin-icon-tool): " << atlas << "\n";
        upToDate = false;
    }
    engine::render::Bitmap shipped;
    std::string error;
    if (!shipped.Load(texture.string(), &error)) {
        std::cerr << "out of date (run tavrin-icon-tool): " << texture << ": " << error << "\n";
        return 1;
    }
    const auto differing = icon_tool::DifferingPixels(shipped, sheet.pixels, kTolerance);
    const int allowed = static_cast<int>(kDifferingShare * sheet.pixels.width() * sheet.pixels.height());
    if (!differing || *differing > allowed) {
        std::cerr << "out of date (run tavrin-icon-tool): " << texture << ": "
                  << (differing ? std::to_string(*differing) + " pixels differ" : std::string("another size"))
                  << "\n";
        upToDate = false;
    }
    if (!upToDate) return 1;
    std::cout << sheet.atlas["sprites"].size() << " item icons are up to date (" << *differing
              << " pixels within rounding)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Draws every skin's store picture with the game's previews into the items' sprite atlas."};
    std::string assets = std::string(TAVRIN_SOURCE_DIR) + "/assets";
    bool check = false;
    cli.add_option("--assets", assets, "the asset folder read and written");
    cli.add_flag("--check", check, "change nothing; fail when a file would change");
    CLI11_PARSE(cli, argc, argv);

    const std::filesystem::path atlas = std::filesystem::path(assets) / (std::string(kAtlas) + ".atlas");
    const std::filesystem::path texture = std::filesystem::path(assets) / (std::string(kTexture) + ".png");
    try {
        if (!std::filesystem::is_directory(assets)) throw std::runtime_error("no asset folder at " + assets);
        const icon_tool::Sheet sheet = Draw(assets);
        if (check) return Check(sheet, atlas, texture);
        std::filesystem::create_directories(texture.parent_path());
        std::ofstream(atlas, std::ios::binary) << sheet.atlas.dump(2) << "\n";
        if (!sheet.pixels.WritePng(texture.string()))
            throw std::runtime_error("cannot write " + texture.string());
        std::cout << "wrote " << sheet.atlas["sprites"].size() << " item icons into " << atlas << " and "
                  << texture << "\n";
        return 0;
    } catch (const icon_tool::NoGl& error) {
        std::cerr << "tavrin-icon-tool: " << error.what() << "\n";
        return check ? kSkipped : 2;
    } catch (const std::exception& error) {
        std::cerr << "tavrin-icon-tool: " << error.what() << "\n";
        return 2;
    }
}
