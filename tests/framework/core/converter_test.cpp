/*
 * Checks turning textures, named by resource path, into bitmap bytes or a plain texture copy. The
 * converter reaches the renderer and the resource loader only through static hooks, which
 * FillHooks replaces with fakes. The fakes carry the texture's name through each step, so the
 * resulting text shows which steps ran.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "framework/core/converter.h"
#include "framework/core/exception.h"

namespace {

using Tavrin::Converter;

constexpr const char* kCannotConvert = "Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.";

std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Tavrin::Exception& e) {
        return e.what();
    }
    return "no failure";
}

class ConverterTest : public ::testing::Test {
  protected:
    // The hooks are static and outlive the fixture. Clearing them also drops lambdas that captured
    // this, and lets the next test begin without a renderer.
    void TearDown() override { Converter::hooks() = {}; }

    // Stand-ins for the renderer: a copy is named after its source, and the "PNG" is the name.
    void FillHooks() {
        Converter::hooks().readRenderTexture = [](engine::render::RenderTexture& source) {
            return std::make_shared<engine::render::Texture>(source.width(), source.height(),
                                                             "copy of " + source.name());
        };
        Converter::hooks().encodePng = [](const engine::render::Texture& texture) {
            return std::vector<std::uint8_t>(texture.name().begin(), texture.name().end());
        };
        Converter::hooks().loadRenderTexture = [this](std::string_view path) {
            return path == "Textures/share" ? renderTexture : nullptr;
        };
        // The render texture is also handed out as a plain Texture, so the converter has to tell
        // the two apart itself; an unknown path gives null.
        Converter::hooks().loadTexture = [this](std::string_view path) {
            if (path == "Textures/share") return std::shared_ptr<engine::render::Texture>(renderTexture);
            return path == "Textures/icon" ? texture : nullptr;
        };
    }

    static std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

    std::shared_ptr<engine::render::RenderTexture> renderTexture =
        std::make_shared<engine::render::RenderTexture>(4, 2, 24, "share");
    std::shared_ptr<engine::render::Texture> texture =
        std::make_shared<engine::render::Texture>(2, 2, "icon");
};

TEST_F(ConverterTest, ARenderTextureIsCopiedBeforeEncodingAndAPlainTextureIsEncodedAsIs) {
    FillHooks();
    // "copy of share" shows that the read hook ran before encoding; "icon" below has no prefix
    // because it went straight to the encoder.
    EXPECT_EQ(Text(Converter::ConvertTexture2Bitmap("Textures/share")), "copy of share");
    EXPECT_EQ(Text(Converter::ConvertTexture2Bitmap("Textures/icon")), "icon");
    const auto copy = Converter::ConvertRenderTexture2Texture2D("Textures/share");
    EXPECT_EQ(copy->width(), 4);
    EXPECT_EQ(copy->height(), 2);
}

TEST_F(ConverterTest, NothingToConvertFailsWithOneMessage) {
    // FillHooks has not run yet, so even a path that would be valid fails, and with the same
    // message as a missing texture.
    EXPECT_EQ(FailureOf([] { Converter::ConvertTexture2Bitmap("Textures/icon"); }), kCannotConvert)
        << "without a renderer";
    FillHooks();
    EXPECT_EQ(FailureOf([] { Converter::ConvertTexture2Bitmap("Textures/missing"); }), kCannotConvert);
    // The icon exists, but only as a plain texture: the render texture hook returns null for it,
    // and this conversion does not accept the other kind.
    EXPECT_EQ(FailureOf([] { Converter::ConvertRenderTexture2Texture2D("Textures/icon"); }), kCannotConvert);
}

}  // namespace
