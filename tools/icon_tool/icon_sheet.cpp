/*
 * Turns large renders into small icons, packs those into one sheet with its atlas record, and
 * compares two sheets. A render goes through CoveredBox; boxes that should share a frame are
 * merged with Union, SquareAround makes the crop, Fit shrinks the render to it, and Pack lays out
 * the results. DifferingPixels stands apart and serves the check against a saved texture. The
 * functions keep no state between calls, and rows count from the bottom throughout.
 */
#include "tools/icon_tool/icon_sheet.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace icon_tool {

namespace {

using engine::render::Bitmap;

// Used only for finding the outline: alpha 7 is ignored and 8 counts. Bleed and DifferingPixels
// treat any alpha above 0 as covered.
constexpr int kCoveredAlpha = 8;  // below it a pixel counts as clear
constexpr int kSamples = 4;       // per axis, per icon pixel
// Each pass widens the coloured rim by one pixel, so two passes reach two pixels out.
constexpr int kBleedPasses = 2;

glm::vec4 Sample(const Bitmap& render, float x, float y) {
    // floor rather than a plain cast: -0.5 must become -1 and read as clear, while a cast would
    // give 0 and smear the edge pixel outwards.
    const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
    if (px < 0 || py < 0 || px >= render.width() || py >= render.height()) return glm::vec4(0.f);
    return glm::vec4(render.GetPixel(px, py));
}

// Clear pixels take the mean colour of their covered (or, from the second pass, already coloured)
// neighbours; their alpha stays 0.
void Bleed(Bitmap& icon) {
    const int w = icon.width(), h = icon.height();
    std::vector<bool> coloured(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) coloured[static_cast<std::size_t>(y * w + x)] = icon.GetPixel(x, y).a > 0;
    for (int pass = 0; pass < kBleedPasses; ++pass) {
        const Bitmap before = icon;
        // Pixels filled in this pass are marked here and become sources only in the next one.
        // Marking them in coloured at once would let colour run along the scan order, right across
        // a clear row.
        std::vector<bool> next = coloured;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (coloured[static_cast<std::size_t>(y * w + x)]) continue;
                glm::vec3 sum(0.f);
                int count = 0;
                for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, h - 1); ++ny)
                    for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, w - 1); ++nx) {
                        if (!coloured[static_cast<std::size_t>(ny * w + nx)]) continue;
                        const glm::u8vec4 n = before.GetPixel(nx, ny);
                        sum += glm::vec3(n.r, n.g, n.b);
                        ++count;
                    }
                // Nothing coloured nearby yet; the pixel stays unmarked and a later pass may still
                // reach it.
                if (count == 0) continue;
                const glm::vec3 mean = sum / static_cast<float>(count);
                icon.SetPixel(x, y,
                              {static_cast<std::uint8_t>(std::lround(mean.r)),
                               static_cast<std::uint8_t>(std::lround(mean.g)),
                               static_cast<std::uint8_t>(std::lround(mean.b)), 0});
                next[static_cast<std::size_t>(y * w + x)] = true;
            }
        coloured = std::move(next);
    }
}

}  // namespace

std::optional<PixelBox> CoveredBox(const Bitmap& render) {
    std::optional<PixelBox> box;
    for (int y = 0; y < render.height(); ++y)
        for (int x = 0; x < render.width(); ++x) {
            if (render.GetPixel(x, y).a < kCoveredAlpha) continue;
            // The first covered pixel seeds the box; starting from a zeroed box would always pull
            // in the corner at 0, 0.
            if (!box) box = PixelBox{x, y, x, y};
            box = Union(*box, PixelBox{x, y, x, y});
        }
    return box;
}

PixelBox Union(const PixelBox& a, const PixelBox& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
            std::max(a.maxY, b.maxY)};
}

Crop SquareAround(const PixelBox& box, float margin) {
    // Both ends are inclusive, hence the + 1. For x 100 to 299, y 50 to 149 and margin 0.05, the
    // width is 200, the height 100, the side 220 and the centre 200, 100. The crop then starts at
    // 90, -10, below the render's edge, where Sample returns clear.
    const float width = static_cast<float>(box.maxX - box.minX + 1);
    const float height = static_cast<float>(box.maxY - box.minY + 1);
    const float side = std::max(width, height) * (1.f + 2.f * margin);
    const float centreX = static_cast<float>(box.minX) + width / 2.f;
    const float centreY = static_cast<float>(box.minY) + height / 2.f;
    return {centreX - side / 2.f, centreY - side / 2.f, side};
}

Bitmap Fit(const Bitmap& render, const Crop& crop, int side) {
    if (side <= 0 || crop.side <= 0.f) throw std::invalid_argument("an icon needs a size");
    Bitmap icon(side, side);
    // Render pixels per icon pixel: a crop of 220 shrunk to 128 gives about 1.72.
    const float step = crop.side / static_cast<float>(side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            glm::vec3 colour(0.f);
            float alpha = 0.f;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875
                    // of the icon pixel on each axis.
                    const glm::vec4 p =
                        Sample(render, crop.x + (static_cast<float>(x) + (sx + 0.5f) / kSamples) * step,
                               crop.y + (static_cast<float>(y) + (sy + 0.5f) / kSamples) * step);
                    colour += glm::vec3(p) * p.a;
                    alpha += p.a;
                }
            // No sample was covered, and going on would divide by zero; Bleed may colour this
            // pixel later.
            if (alpha <= 0.f) continue;
            // Must use the summed alpha, before the next line turns it into the mean of 16
            // samples. One opaque red sample among 15 clear ones keeps red at 255 and gets alpha
            // 255 / 16, rounded to 16.
            colour /= alpha;
            alpha /= kSamples * kSamples;
            icon.SetPixel(x, y,
                          {static_cast<std::uint8_t>(std::lround(colour.r)),
                           static_cast<std::uint8_t>(std::lround(colour.g)),
                           static_cast<std::uint8_t>(std::lround(colour.b)),
                           static_cast<std::uint8_t>(std::lround(alpha))});
        }
    Bleed(icon);
    return icon;
}

Sheet Pack(const std::vector<std::pair<std::string, Bitmap>>& icons, int columns,
           const std::string& texturePath) {
    if (icons.empty()) throw std::invalid_argument("no icons to pack");
    if (columns <= 0) throw std::invalid_argument("an icon sheet needs a column");
    // The first icon sets the cell size, and the loop refuses an icon that does not match it.
    const int side = icons.front().second.width();
    // Rounds up, so a part-filled last row still gets its space: 9 icons in 8 columns make (9 + 7)
    // / 8 = 2 rows.
    const int rows = (static_cast<int>(icons.size()) + columns - 1) / columns;
    Sheet sheet{Bitmap(side * columns, side * rows), nlohmann::json::object()};
    nlohmann::json sprites = nlohmann::json::object();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        const auto& [name, icon] = icons[i];
        if (icon.width() != side || icon.height() != side)
            throw std::invalid_argument("icon " + name + " is not " + std::to_string(side) +
                                        " pixels square");
        // A repeated name would overwrite the earlier rect and leave that icon's cell unreachable.
        if (sprites.contains(name)) throw std::invalid_argument("two icons are named " + name);
        const int left = static_cast<int>(i) % columns * side;
        // Icons run from the top row down while pixel rows run up, so the row is flipped. With 9
        // icons of 128 pixels in 8 columns, icon 0 has bottom 128 and icon 8 has bottom 0.
        const int bottom = (rows - 1 - static_cast<int>(i) / columns) * side;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) sheet.pixels.SetPixel(left + x, bottom + y, icon.GetPixel(x, y));
        sprites[name] = {{"rect", {left, bottom, side, side}}};
    }
    sheet.atlas = {{"texture", texturePath}, {"pixelsPerUnit", 100}, {"sprites", sprites}};
    return sheet;
}

std::optional<int> DifferingPixels(const Bitmap& a, const Bitmap& b, int tolerance) {
    if (a.width() != b.width() || a.height() != b.height()) return std::nullopt;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const glm::ivec4 p(a.GetPixel(x, y)), q(b.GetPixel(x, y));
            bool differs = std::abs(p.a - q.a) > tolerance;
            // Colours are compared only when both pixels have some alpha. With tolerance 48, alpha
            // 0 against 40 counts as equal whatever the colours, while 0 against 49 already
            // differs by alpha.
            if (!differs && p.a > 0 && q.a > 0)
                differs = std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
                          std::abs(p.b - q.b) > tolerance;
            // Adds 0 or 1, so a pixel counts once however many channels are off.
            differing += differs;
        }
    return differing;
}

}  // namespace icon_tool
