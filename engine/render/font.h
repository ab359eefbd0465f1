#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace engine::render {

// A TrueType face (with an optional bold face) baked once into a glyph atlas at a fixed pixel
// height; texts of any size scale the baked glyphs. Covers Latin-1 and common punctuation.
class Font {
  public:
    struct Glyph {
        glm::vec2 offset{0.f};  // bottom-left corner from the pen on the baseline, y up, baked px
        glm::vec2 size{0.f};    // baked px
        float advance = 0.f;    // baked px
        glm::vec4 uv{0.f};      // min xy, max zw
    };

    // nullptr with the file and reason in error when a face cannot be read.
    static std::shared_ptr<Font> Load(const std::string& regularPath, const std::string& boldPath = {},
                                      std::string* error = nullptr);
    // DejaVu Sans (and Bold) from the folder set below, else the system font folder; made once.
    // nullptr, logged once, when neither has it.
    static const std::shared_ptr<Font>& Default();
    // Folder holding DejaVuSans.ttf, normally "<assets>/Fonts".
    static void SetSearchDirectory(std::string directory);

    // The glyph of a code point; unknown ones give '?', nullptr only if that is missing too.
    const Glyph* Find(char32_t codepoint, bool bold) const;
    // Pixel height the atlas was baked at; a text of size s scales glyphs by s / bakedSize.
    float bakedSize() const { return bakedSize_; }
    // Baseline to the top of the tallest glyph and to the bottom of the lowest (negative), baked px.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    const std::string& name() const { return name_; }

  private:
    Font() = default;
    struct Range {
        char32_t first;
        std::vector<Glyph> glyphs;
    };
    std::vector<Range> ranges_[2];  // regular, bold
    std::shared_ptr<Texture> atlas_;
    std::string name_;
    float bakedSize_ = 48.f;
    float ascent_ = 0.f, descent_ = 0.f, lineGap_ = 0.f;
};

}  // namespace engine::render
