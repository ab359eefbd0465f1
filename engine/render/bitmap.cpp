/*
 * Holds an image as tightly packed RGBA bytes and converts it from PNG or JPEG and to PNG through
 * stb. Load reads a file and passes its bytes to Decode, which lets Inspect check the header
 * before stb allocates any pixels. WritePng saves what EncodePng returns. Both directions flip the
 * rows, so the bottom row stays first in memory.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <utility>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine::render {

Bitmap::Bitmap(int width, int height, glm::u8vec4 fill) {
    Resize(width, height);
    for (int i = 0; i < width * height; ++i) std::memcpy(&pixels_[static_cast<size_t>(i) * 4], &fill, 4);
}

// Negative sides become 0. The byte count is multiplied in size_t, so 50000 x 50000 x 4 does not
// overflow an int.
void Bitmap::Resize(int width, int height) {
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
}

// Outside the image this reads as transparent black. Inside, the byte offset is (y * width + x) *
// 4: in an image 4 wide, pixel (1, 2) starts at byte 36.
glm::u8vec4 Bitmap::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Writes outside the image are dropped, so callers may draw over the edges.
void Bitmap::SetPixel(int x, int y, glm::u8vec4 rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::memcpy(&pixels_[(static_cast<size_t>(y) * width_ + x) * 4], &rgba, 4);
}

bool Bitmap::Inspect(std::span<const std::uint8_t> bytes, int& width, int& height, std::string* error) {
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    // stb takes the length as an int, so a longer buffer is refused before the cast.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        return fail("the image file is too large");
    const int size = static_cast<int>(bytes.size());
    constexpr std::uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    constexpr std::uint8_t kJpeg[] = {0xff, 0xd8, 0xff};
    auto startsWith = [bytes](std::span<const std::uint8_t> signature) {
        return bytes.size() >= signature.size() &&
               std::equal(signature.begin(), signature.end(), bytes.begin());
    };
    if (!startsWith(kPng) && !startsWith(kJpeg)) return fail("not a PNG or JPEG image");
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels))
        return fail(stbi_failure_reason() ? stbi_failure_reason() : "cannot decode image");
    if (w > kMaxDecodedSide || h > kMaxDecodedSide) {
        return fail("the image is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
                    std::to_string(kMaxDecodedSide) + " a side");
    }
    // The outputs are set after the last check; a refusal leaves the caller's values as they were.
    width = w;
    height = h;
    return true;
}

bool Bitmap::Decode(std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    int w = 0, h = 0, channels = 0;
    // Inspect has also checked that the byte count fits an int, which the cast below relies on.
    if (!Inspect(bytes, w, h, error)) return false;
    const int size = static_cast<int>(bytes.size());
    // The flip setting is per thread, so it is made on whichever thread decodes.
    stbi_set_flip_vertically_on_load_thread(1);
    // The last argument asks for four channels whatever the file has, so the result is w * h * 4
    // bytes, just what Resize makes room for.
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!decoded) return fail(stbi_failure_reason() ? stbi_failure_reason() : "cannot decode image");
    // Resized after the decode has succeeded, so a failure keeps the old pixels.
    Resize(w, h);
    std::memcpy(pixels_.data(), decoded, pixels_.size());
    stbi_image_free(decoded);
    return true;
}

bool Bitmap::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open " + path;
        return false;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Collected here first, so that the path can be put in front of it.
    std::string reason;
    if (!Decode(bytes, &reason)) {
        if (error) *error = path + ": " + reason;
        return false;
    }
    return true;
}

std::vector<std::uint8_t> Bitmap::EncodePng() const {
    std::vector<std::uint8_t> out;
    // WritePng takes an empty result as failure, so an image without pixels leaves no file behind.
    if (empty()) return out;
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                      static_cast<std::uint8_t*>(data) + size);
    };
    // Bottom row first in memory; PNG wants the top row first.
    stbi_flip_vertically_on_write(1);
    stbi_write_png_to_func(sink, &out, width_, height_, 4, pixels_.data(), width_ * 4);
    return out;
}

bool Bitmap::WritePng(const std::string& path) const {
    std::vector<std::uint8_t> png = EncodePng();
    if (png.empty()) return false;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A failed open ends here as well: the write does nothing and the stream stays in its failed
    // state.
    return static_cast<bool>(out);
}

}  // namespace engine::render
