/*
 * Packs the glyphs of a regular and a bold face into one square coverage bitmap, then turns that
 * into the texture texts draw from. Load reads the files, packs both faces in a single
 * stb_truetype session and records each glyph's placement and texture rectangle in ranges that
 * Find later searches. Default wraps Load with a choice of folders and keeps its first outcome for
 * the whole run, so SetSearchDirectory has to come before the first call to Default.
 */
#include "engine/render/font.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <spdlog/spdlog.h>
#include <stb_truetype.h>

namespace engine::render {
namespace {

constexpr int kAtlasSize = 1024;
// Each pair is a first code point and a count: {0x20, 95} covers 0x20 to 0x7E, and {0x2010, 24}
// covers 0x2010 to 0x2027.
constexpr std::array<std::pair<char32_t, int>, 4> kRanges = {
    {{0x20, 95}, {0xA0, 96}, {0x2010, 24}, {0x20AC, 1}}};

// Held inside a function, so the string is constructed on first use, even when that comes from
// another file's static initialisation.
std::string& SearchDirectory() {
    static std::string dir;
    return dir;
}

// An empty file counts as a failure, because Load takes an empty buffer to mean that no such face
// was given.
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

}  // namespace

void Font::SetSearchDirectory(std::string directory) {
    SearchDirectory() = std::move(directory);
}

std::shared_ptr<Font> Font::Load(const std::string& regularPath, const std::string& boldPath,
                                 std::string* error) {
    std::vector<unsigned char> faces[2];
    const std::string* paths[2] = {&regularPath, &boldPath};
    for (int f = 0; f < 2; ++f) {
        if (paths[f]->empty()) continue;
        if (!ReadFile(*paths[f], faces[f])) {
            if (error) *error = "cannot read font " + *paths[f];
            return nullptr;
        }
    }
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::filesystem::path(regularPath).stem().string();
    std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        if (error) *error = "cannot start the glyph atlas";
        return nullptr;
    }
    stbtt_PackSetOversampling(&pack, 1, 1);
    for (int f = 0; f < 2; ++f) {
        // Without a bold file the regular face is packed a second time, so both range lists get
        // filled and Find needs no special case for bold.
        const std::vector<unsigned char>& face = faces[f].empty() ? faces[0] : faces[f];
        stbtt_fontinfo info;
        if (!stbtt_InitFont(&info, face.data(), stbtt_GetFontOffsetForIndex(face.data(), 0))) {
            stbtt_PackEnd(&pack);
            if (error) *error = "not a TrueType font: " + (faces[f].empty() ? regularPath : boldPath);
            return nullptr;
        }
        // Line metrics come from the regular face alone, so bold and regular text share a baseline
        // and line height. The scale makes ascent minus descent equal the baked size.
        if (f == 0) {
            int ascent = 0, descent = 0, gap = 0;
            stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
            float scale = stbtt_ScaleForPixelHeight(&info, font->bakedSize_);
            font->ascent_ = static_cast<float>(ascent) * scale;
            font->descent_ = static_cast<float>(descent) * scale;
            font->lineGap_ = static_cast<float>(gap) * scale;
        }
        for (const auto& [first, count] : kRanges) {
            std::vector<stbtt_packedchar> packed(static_cast<size_t>(count));
            stbtt_PackFontRange(&pack, face.data(), 0, font->bakedSize_, static_cast<int>(first), count,
                                packed.data());
            Range range{first, {}};
            for (const stbtt_packedchar& p : packed) {
                Glyph g;
                // stb_truetype measures y downward from the baseline, so the bottom edge is
                // negated. With yoff -36 and yoff2 10, the offset's y is -10 and the height 46.
                g.offset = {p.xoff, -p.yoff2};
                g.size = {p.xoff2 - p.xoff, p.yoff2 - p.yoff};
                g.advance = p.xadvance;
                // Atlas rows are flipped into the texture's bottom-up order below.
                const float inv = 1.f / kAtlasSize;
                // The flip swaps the edges: a glyph on atlas rows 0 to 48 gets v from 1 - 48/1024
                // = 0.953125 up to 1.
                g.uv = {p.x0 * inv, 1.f - p.y1 * inv, p.x1 * inv, 1.f - p.y0 * inv};
                range.glyphs.push_back(g);
            }
            font->ranges_[f].push_back(std::move(range));
        }
    }
    stbtt_PackEnd(&pack);
    Bitmap pixels(kAtlasSize, kAtlasSize);
    for (int y = 0; y < kAtlasSize; ++y)
        for (int x = 0; x < kAtlasSize; ++x) {
            auto a = coverage[static_cast<size_t>(kAtlasSize - 1 - y) * kAtlasSize + static_cast<size_t>(x)];
            pixels.SetPixel(x, y, {255, 255, 255, a});
        }
    font->atlas_ = Texture::FromBitmap(pixels, font->name_ + " atlas");
    font->atlas_->SetWrapMode(WrapMode::Clamp);
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    // The initialiser runs once and its result is kept even when null, so a font installed or a
    // folder set later is not picked up.
    static const std::shared_ptr<Font> font = [] {
        for (const std::string& dir : {SearchDirectory(), std::string("/usr/share/fonts/truetype/dejavu")}) {
            if (dir.empty()) continue;
            std::string regular = dir + "/DejaVuSans.ttf", bold = dir + "/DejaVuSans-Bold.ttf";
            if (!std::filesystem::exists(regular)) continue;
            std::string error;
            auto loaded = Load(regular, std::filesystem::exists(bold) ? bold : std::string(), &error);
            if (loaded) return loaded;
            spdlog::error("render: {}", error);
        }
        spdlog::error("render: DejaVuSans.ttf not found; texts draw nothing");
        return std::shared_ptr<Font>();
    }();
    return font;
}

const Font::Glyph* Font::Find(char32_t codepoint, bool bold) const {
    for (const Range& r : ranges_[bold ? 1 : 0])
        if (codepoint >= r.first && codepoint < r.first + r.glyphs.size())
            return &r.glyphs[codepoint - r.first];
    // The fallback search ends here: looking up '?' itself returns null instead of recursing
    // again.
    return codepoint == U'?' ? nullptr : Find(U'?', bold);
}

}  // namespace engine::render
