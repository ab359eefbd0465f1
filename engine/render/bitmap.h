#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine::render {

// RGBA8 pixels in memory. Row 0 is the bottom row, as GL reads and writes them; PNG files are
// flipped on the way in and out.
class Bitmap {
  public:
    Bitmap() = default;
    Bitmap(int width, int height, glm::u8vec4 fill = {0, 0, 0, 0});

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }
    // Reshapes keeping the allocation when it is large enough; contents are undefined.
    void Resize(int width, int height);

    glm::u8vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, glm::u8vec4 rgba);
    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }

    // Larger images are refused before decoding: a header of a few bytes can claim any size, and
    // stb would allocate for it whatever the file holds.
    static constexpr int kMaxDecodedSide = 4096;

    // Decodes PNG or JPEG, told by their signatures. False with a reason on bad bytes, on any
    // other format (stb would take any bytes for a headerless TGA and expand them for long) or
    // on an image wider or taller than kMaxDecodedSide.
    bool Decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    // The checks of Decode that need only the header: the format, the size and the size limit.
    // False with a reason as Decode gives it; the width and height on success.
    static bool Inspect(std::span<const std::uint8_t> bytes, int& width, int& height,
                        std::string* error = nullptr);
    bool Load(const std::string& path, std::string* error = nullptr);
    // PNG bytes of the whole image.
    std::vector<std::uint8_t> EncodePng() const;
    // Writes a PNG file; false when the file cannot be written.
    bool WritePng(const std::string& path) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine::render
