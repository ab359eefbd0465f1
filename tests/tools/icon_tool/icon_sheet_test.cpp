/*
 * Checks the icon_tool functions on small bitmaps drawn in memory, so expected values can be
 * worked out by hand. Render supplies most of the pictures: one filled rectangle with inclusive
 * corners on a clear square. The cases follow an icon's way from finding the covered box, through
 * squaring the crop and scaling it with Fit, to packing the sheet and comparing two pictures. No
 * state is shared between cases apart from the two colour constants.
 */
#include "tools/icon_tool/icon_sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/type_precision.hpp>

namespace {

using engine::render::Bitmap;
using icon_tool::Crop;
using icon_tool::PixelBox;

constexpr glm::u8vec4 kRed{220, 40, 40, 255};
constexpr glm::u8vec4 kClear{0, 0, 0, 0};

// A clear render with one filled rectangle, corners inclusive.
Bitmap Render(int side, PixelBox filled, glm::u8vec4 colour = kRed) {
    // The cases rely on a new Bitmap starting fully clear, because only the rectangle is painted
    // here.
    Bitmap render(side, side);
    for (int y = filled.minY; y <= filled.maxY; ++y)
        for (int x = filled.minX; x <= filled.maxX; ++x) render.SetPixel(x, y, colour);
    return render;
}

TEST(IconSheet, TheCoveredBoxIgnoresTracesAndABlankRenderHasNone) {
    Bitmap render = Render(32, {4, 6, 9, 20});
    render.SetPixel(30, 30, {255, 255, 255, 3});  // a trace of filtering, not the model
    const auto box = icon_tool::CoveredBox(render);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->minX, 4);
    EXPECT_EQ(box->minY, 6);
    EXPECT_EQ(box->maxX, 9);
    EXPECT_EQ(box->maxY, 20);
    EXPECT_FALSE(icon_tool::CoveredBox(Bitmap(8, 8)));
}

TEST(IconSheet, ASquareAroundATallBoxIsCentredWithItsMargin) {
    // The longer side decides: 40 plus a margin of 0.1 of it at each end gives 40 + 4 + 4 = 48.
    // Corners are inclusive, so the box spans x 10 to 20 and y 0 to 40, with its centre at 15 and
    // 20.
    const Crop crop = icon_tool::SquareAround({10, 0, 19, 39}, 0.1f);  // 10 wide, 40 tall
    EXPECT_FLOAT_EQ(crop.side, 48.f);
    EXPECT_FLOAT_EQ(crop.x + crop.side / 2, 15.f);
    EXPECT_FLOAT_EQ(crop.y + crop.side / 2, 20.f);
}

TEST(IconSheet, FittingShrinksTheCropKeepsItsColourAndSoftensOnlyTheEdge) {
    // A 16-pixel square in the middle of a 64 render, cropped to the render and shrunk 4 times.
    const Bitmap icon = icon_tool::Fit(Render(64, {24, 24, 39, 39}), {0, 0, 64}, 16);
    // Each icon pixel covers 64 / 16 = 4 render pixels a side, so the square at 24 to 39 fills
    // icon pixels 6 to 9 and (7, 7) lies well inside.
    ASSERT_EQ(icon.width(), 16);
    EXPECT_EQ(icon.GetPixel(7, 7), kRed) << "inside: the colour untouched";
    EXPECT_EQ(icon.GetPixel(0, 0).a, 0) << "the clear background stays clear";
    // Half a pixel over the square's edge: half covered, and no darker for it.
    const Bitmap half = icon_tool::Fit(Render(64, {26, 24, 41, 39}), {0, 0, 64}, 16);
    // Icon pixel 6 covers render columns 24 to 27, and the square now starts at 26. Two columns of
    // four are filled, so alpha is 255 / 2 = 127.5, and the tolerance allows rounding either way.
    EXPECT_NEAR(half.GetPixel(6, 7).a, 128, 1);
    // Averaging the colour with the clear black pixels would halve red from 220 to 110, so only
    // covered pixels may count towards it.
    EXPECT_EQ(glm::u8vec3(half.GetPixel(6, 7)), glm::u8vec3(kRed));
}

TEST(IconSheet, ClearPixelsBesideTheModelCarryItsColourSoFilteringAddsNoBlackRim) {
    // The crop is the whole render at its own size, so icon and render pixels match one to one.
    // The square starts at x = 6, which puts 5 and 4 one and two pixels outside it.
    const Bitmap icon = icon_tool::Fit(Render(16, {6, 6, 9, 9}), {0, 0, 16}, 16);
    const glm::u8vec4 beside = icon.GetPixel(5, 7);
    const glm::u8vec4 twoOff = icon.GetPixel(4, 7);
    EXPECT_EQ(beside.a, 0);
    EXPECT_EQ(glm::u8vec3(beside), glm::u8vec3(kRed));
    EXPECT_EQ(glm::u8vec3(twoOff), glm::u8vec3(kRed)) << "two pixels out too";
    EXPECT_EQ(icon.GetPixel(0, 0), kClear) << "far off it stays black and clear";
}

TEST(IconSheet, APartOfTheCropPastTheRenderReadsClear) {
    // The crop runs from x = -8 to 8 and each icon pixel takes 8 of those columns. The left one
    // falls wholly outside the render, the right one wholly on the filled part.
    const Bitmap icon = icon_tool::Fit(Render(8, {0, 0, 7, 7}), {-8, 0, 16}, 2);
    EXPECT_EQ(icon.GetPixel(0, 0).a, 0);
    EXPECT_EQ(icon.GetPixel(1, 0).a, 255);
}

TEST(IconSheet, PackingFillsRowsFromTheTopLeftAndNamesEveryRect) {
    std::vector<std::pair<std::string, Bitmap>> icons;
    const glm::u8vec4 colours[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 3; ++i) icons.emplace_back("icon." + std::to_string(i), Bitmap(4, 4, colours[i]));
    // Three icons in two columns need two rows, so cells of 4 pixels make a sheet of 8 by 8.
    const icon_tool::Sheet sheet = icon_tool::Pack(icons, 2, "Textures/UI/test");
    ASSERT_EQ(sheet.pixels.width(), 8);
    ASSERT_EQ(sheet.pixels.height(), 8);
    EXPECT_EQ(sheet.atlas["texture"], "Textures/UI/test");
    // Rects count from the bottom-left corner: the first row is the upper one.
    EXPECT_EQ(sheet.atlas["sprites"]["icon.0"]["rect"], nlohmann::json({0, 4, 4, 4}));
    EXPECT_EQ(sheet.atlas["sprites"]["icon.1"]["rect"], nlohmann::json({4, 4, 4, 4}));
    EXPECT_EQ(sheet.atlas["sprites"]["icon.2"]["rect"], nlohmann::json({0, 0, 4, 4}));
    // GetPixel on the sheet counts rows from the bottom as the rects do: (5, 6) lies in the rect
    // at 4, 4 and (1, 1) in the one at 0, 0.
    EXPECT_EQ(sheet.pixels.GetPixel(5, 6), colours[1]);
    EXPECT_EQ(sheet.pixels.GetPixel(1, 1), colours[2]);
    EXPECT_EQ(sheet.pixels.GetPixel(6, 1).a, 0) << "the unused cell is clear";

    icons.emplace_back("icon.0", Bitmap(4, 4));
    EXPECT_THROW(icon_tool::Pack(icons, 2, "x"), std::invalid_argument) << "two icons of one name";
    // Replacing the last entry removes the repeated name, which leaves the width of 5 as the one
    // reason to throw.
    icons.back() = {"wide", Bitmap(5, 4)};
    EXPECT_THROW(icon_tool::Pack(icons, 2, "x"), std::invalid_argument) << "an icon of another size";
}

TEST(IconSheet, ComparisonCountsRealChangesAndNotTheColourUnderClearPixels) {
    const Bitmap a = Render(8, {2, 2, 5, 5});
    Bitmap b = a;
    b.SetPixel(0, 0, {90, 90, 90, 0});                     // under a clear pixel: no change
    // Red falls from 220 to 210, a difference of 10 against the tolerance of 16.
    b.SetPixel(3, 3, {kRed.r - 10, kRed.g, kRed.b, 255});  // within rounding
    EXPECT_EQ(icon_tool::DifferingPixels(a, b, 16), 0);
    b.SetPixel(4, 4, {0, 200, 0, 255});  // another colour
    b.SetPixel(7, 7, kRed);              // covered where it was clear
    EXPECT_EQ(icon_tool::DifferingPixels(a, b, 16), 2);
    EXPECT_FALSE(icon_tool::DifferingPixels(a, Bitmap(4, 8), 16)) << "another size";
}

}  // namespace
