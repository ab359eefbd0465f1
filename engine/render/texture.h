#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"

namespace engine::render {

namespace detail {
class DecodeJob;
}

enum class FilterMode { Point, Bilinear };
enum class WrapMode { Repeat, Clamp };

// A 2D texture. Its pixels stay in memory (for read-back and PNG) and go to the GPU at first use,
// so textures can be made before any GL context exists.
class Texture {
  public:
    Texture(int width, int height, std::string name = {});
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // A texture holding a copy of the bitmap.
    static std::shared_ptr<Texture> FromBitmap(const Bitmap& pixels, std::string name = {});
    // Decoded from an image file; nullptr with the file and the reason in error.
    static std::shared_ptr<Texture> Load(const std::string& path, std::string* error = nullptr);
    // From the bytes of a PNG or JPEG, decoded when its pixels are first wanted (a headless run
    // never wants them). Only the header is checked now: nullptr with the reason in error when
    // Bitmap::Inspect refuses it. Should the rest fail to decode later, the error is logged with
    // the texture's name and the pixels are opaque magenta.
    static std::shared_ptr<Texture> FromEncoded(std::vector<std::uint8_t> bytes, std::string name,
                                                std::string* error = nullptr);
    // Whether textures made from encoded bytes from now on start decoding at once on a few threads
    // shared by every texture, so the first frame that draws one does not wait for it (the menu's
    // atlas took a third of its first frame). Off by default: a run that draws nothing never
    // decodes.
    static void SetDecodeAhead(bool ahead);

    // One opaque white pixel: the default "_BaseMap".
    static const std::shared_ptr<Texture>& White();

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode);
    WrapMode wrapMode() const { return wrap_; }
    void SetWrapMode(WrapMode mode);
    virtual bool isRenderTexture() const { return false; }

    // The pixels in memory (empty for render textures; use RenderTexture::ReadPixels).
    const Bitmap& pixels() const;
    // Whether the pixels are in memory yet (an encoded texture's wait for their first use).
    bool decoded() const { return encoded_.empty() && !decoding_; }
    // Replaces the pixels; the GPU copy follows at the next draw. Resizes the texture.
    void SetPixels(const Bitmap& pixels);

    // GL name, uploading first when needed; 0 without a GL context. Renderer use.
    virtual unsigned BindableId();

  protected:
    void ApplySampler();
    void ReleaseGl();

    std::string name_;
    int width_;
    int height_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Repeat;
    mutable Bitmap pixels_;
    mutable std::vector<std::uint8_t> encoded_;            // the file's bytes until the pixels are decoded
    mutable std::shared_ptr<detail::DecodeJob> decoding_;  // a decode queued ahead, which owns the bytes
    unsigned id_ = 0;
    std::uint32_t contextGeneration_ = 0;
    bool dirty_ = true;
    bool samplerDirty_ = true;
};

}  // namespace engine::render
