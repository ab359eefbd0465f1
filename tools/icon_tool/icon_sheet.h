#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/bitmap.h"

namespace icon_tool {

// The covered pixels of a render (alpha above a trace), inclusive; rows count from the bottom.
struct PixelBox {
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Null for a render that covers nothing.
std::optional<PixelBox> CoveredBox(const engine::render::Bitmap& render);
PixelBox Union(const PixelBox& a, const PixelBox& b);

// A square of a render, in pixels from its bottom-left corner; it may reach past the render's
// edges, which read as clear.
struct Crop {
    float x = 0.f, y = 0.f, side = 0.f;
};

// The square centred on box with margin (a share of the box's longer side) clear on every side.
Crop SquareAround(const PixelBox& box, float margin);

// The crop shrunk to side x side pixels. Each pixel is the mean of 4 x 4 samples, colours weighed
// by their alpha so edges do not darken; clear pixels then take their covered neighbours' colour,
// so filtering at an icon's rim never mixes in black.
engine::render::Bitmap Fit(const engine::render::Bitmap& render, const Crop& crop, int side);

// Square icons of one size in rows of `columns`, the first at the top left, and the atlas record
// that names them: "texture" (its resource path), "pixelsPerUnit" and per name its "rect" (left,
// bottom, width, height in pixels from the texture's bottom-left corner).
struct Sheet {
    engine::render::Bitmap pixels;
    nlohmann::json atlas;
};
Sheet Pack(const std::vector<std::pair<std::string, engine::render::Bitmap>>& icons, int columns,
           const std::string& texturePath);

// Pixels of two same-sized images that differ by more than `tolerance` in alpha, or, where both
// are covered, in a colour channel; the colour under clear pixels does not count. Null when the
// sizes differ.
std::optional<int> DifferingPixels(const engine::render::Bitmap& a, const engine::render::Bitmap& b,
                                   int tolerance);

}  // namespace icon_tool
