/*
 * Keeps an image in memory and copies it to the GPU when it is first bound. Pixels come from a
 * bitmap, or from encoded bytes that wait in encoded_ or in a queued job until pixels() resolves
 * them. Setters raise dirty_ or samplerDirty_, and BindableId() later uploads what changed,
 * decoding first if needed. A GL name counts for one context generation and is forgotten once that
 * generation has passed.
 */
#include "engine/render/texture.h"

#include <atomic>

#include <spdlog/spdlog.h>

#include "engine/render/detail/decode_queue.h"
#include "engine/render/detail/gl.h"

namespace engine::render {
namespace {

// Atomic, so SetDecodeAhead may run while another thread is in FromEncoded.
std::atomic<bool> g_decodeAhead{false};

}  // namespace

Texture::Texture(int width, int height, std::string name)
    : name_(std::move(name)), width_(width), height_(height) {}

Texture::~Texture() {
    ReleaseGl();
}

void Texture::ReleaseGl() {
    // A name from an earlier generation could by now belong to another object in the current
    // context, so it is dropped without a delete.
    if (id_ && contextGeneration_ == detail::GlGeneration()) glDeleteTextures(1, &id_);
    id_ = 0;
    dirty_ = true;
}

std::shared_ptr<Texture> Texture::FromBitmap(const Bitmap& pixels, std::string name) {
    auto texture = std::make_shared<Texture>(pixels.width(), pixels.height(), std::move(name));
    texture->pixels_ = pixels;
    return texture;
}

std::shared_ptr<Texture> Texture::Load(const std::string& path, std::string* error) {
    Bitmap pixels;
    if (!pixels.Load(path, error)) return nullptr;
    return FromBitmap(pixels, path);
}

std::shared_ptr<Texture> Texture::FromEncoded(std::vector<std::uint8_t> bytes, std::string name,
                                              std::string* error) {
    int width = 0, height = 0;
    // The size must be known here because width() and height() answer before any decode.
    if (!Bitmap::Inspect(bytes, width, height, error)) return nullptr;
    auto texture = std::make_shared<Texture>(width, height, std::move(name));
    if (g_decodeAhead) {
        // The job takes the bytes, so encoded_ stays empty and decoding_ alone marks the texture
        // as undecoded.
        texture->decoding_ = std::make_shared<detail::DecodeJob>(
            [bytes = std::move(bytes)] { return detail::DecodeImage(bytes); });
        detail::DecodeQueue::Shared().Push(texture->decoding_);
    } else {
        texture->encoded_ = std::move(bytes);
    }
    return texture;
}

void Texture::SetDecodeAhead(bool ahead) {
    g_decodeAhead = ahead;
}

const Bitmap& Texture::pixels() const {
    if (decoded()) return pixels_;
    detail::DecodedImage image = decoding_ ? decoding_->Take() : detail::DecodeImage(encoded_);
    // Both sources are dropped even when decoding failed, so decoded() turns true and a bad image
    // is decoded and logged once.
    decoding_.reset();
    encoded_ = {};
    if (image.error.empty()) {
        pixels_ = std::move(image.pixels);
    } else {
        spdlog::error("texture {}: {}", name_, image.error);
        pixels_ = Bitmap(width_, height_, {255, 0, 255, 255});
    }
    return pixels_;
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = FromBitmap(Bitmap(1, 1, {255, 255, 255, 255}), "white");
    return white;
}

void Texture::SetFilterMode(FilterMode mode) {
    filter_ = mode;
    samplerDirty_ = true;
}

void Texture::SetWrapMode(WrapMode mode) {
    wrap_ = mode;
    samplerDirty_ = true;
}

void Texture::SetPixels(const Bitmap& pixels) {
    pixels_ = pixels;
    encoded_ = {};
    decoding_.reset();  // a decode still queued is skipped; one running finishes unwanted
    width_ = pixels.width();
    height_ = pixels.height();
    dirty_ = true;
}

// Acts on whatever is bound to GL_TEXTURE_2D, so the caller binds first. The min filter must be
// set: GL's default expects mipmaps, and BindableId() uploads level 0 alone.
void Texture::ApplySampler() {
    const GLint filter = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = wrap_ == WrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    samplerDirty_ = false;
}

unsigned Texture::BindableId() {
    if (!detail::GlLive()) return 0;
    if (contextGeneration_ != detail::GlGeneration()) {
        // The old name means nothing in the new context; clearing it and raising both flags forces
        // a full upload and sampler setup.
        id_ = 0;
        dirty_ = samplerDirty_ = true;
    }
    if (!id_) {
        glGenTextures(1, &id_);
        contextGeneration_ = detail::GlGeneration();
    }
    if (dirty_ || samplerDirty_) {
        glBindTexture(GL_TEXTURE_2D, id_);
        if (dirty_) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const Bitmap& image = pixels();
            const bool hasPixels = !image.empty();
            // An empty bitmap gets 1×1 storage with undefined content, because a zero-sized image
            // would leave the texture incomplete.
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, hasPixels ? image.width() : 1,
                         hasPixels ? image.height() : 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         hasPixels ? image.data() : nullptr);
            dirty_ = false;
        }
        ApplySampler();
    }
    return id_;
}

}  // namespace engine::render
