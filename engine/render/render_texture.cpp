/*
 * Gives a texture a framebuffer and an optional depth buffer, made lazily: the constructor and
 * Resize only record sizes, and FramebufferId builds the storage when something first needs it.
 * BindableId, ReadPixels and CreateStorage all go through FramebufferId, so sampling or reading
 * works before the first render. Release drops the storage but keeps the size, and the next use
 * builds it again. The context generation decides whether the stored GL names still mean anything.
 */
#include "engine/render/render_texture.h"

#include "engine/render/detail/gl.h"

namespace engine::render {

RenderTexture::RenderTexture(int width, int height, int depthBits, std::string name)
    : Texture(width, height, std::move(name)), depthBits_(depthBits) {
    wrap_ = WrapMode::Clamp;
}

RenderTexture::~RenderTexture() {
    Release();
}

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits, std::string name) {
    return std::make_shared<RenderTexture>(width, height, depthBits, std::move(name));
}

bool RenderTexture::CreateStorage() {
    return FramebufferId() != 0;
}

void RenderTexture::Release() {
    // Names from an earlier context may now belong to other objects, so they are deleted only if
    // made under the current generation; otherwise they are just zeroed.
    if (contextGeneration_ == detail::GlGeneration() && detail::GlLive()) {
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
        if (depth_) glDeleteRenderbuffers(1, &depth_);
    }
    fbo_ = depth_ = 0;
    ReleaseGl();
}

void RenderTexture::Resize(int width, int height) {
    // An unchanged size keeps the contents, so calling this every frame with the same numbers
    // costs nothing.
    if (width == width_ && height == height_) return;
    Release();
    width_ = width;
    height_ = height;
}

unsigned RenderTexture::FramebufferId() {
    if (!detail::GlLive()) return 0;
    // After a context change the old names are dropped without a delete, and the code below builds
    // new storage.
    if (contextGeneration_ != detail::GlGeneration()) fbo_ = depth_ = id_ = 0;
    if (fbo_) return fbo_;
    contextGeneration_ = detail::GlGeneration();
    // Made on first use, which may fall in the middle of another pass (a widget drawing a preview
    // nothing has rendered into yet): that pass's framebuffer and texture stay bound afterwards.
    GLint previousFramebuffer = 0, previousTexture = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    ApplySampler();
    dirty_ = false;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id_, 0);
    if (depthBits_ > 0) {
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // More than 16 bits selects 24-bit depth packed with 8 bits of stencil, which needs the
        // combined attachment point below; 1 to 16 give plain 16-bit depth, and 0 leaves the
        // target without any.
        glRenderbufferStorage(GL_RENDERBUFFER, depthBits_ > 16 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT16,
                              width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                                  depthBits_ > 16 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                                  GL_RENDERBUFFER, depth_);
    }
    // Start from transparent black rather than whatever the driver hands out.
    GLfloat previousClear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, previousClear);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(previousClear[0], previousClear[1], previousClear[2], previousClear[3]);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    return fbo_;
}

unsigned RenderTexture::BindableId() {
    FramebufferId();
    // Sampler settings changed since the storage was made are applied here, just before use; this
    // leaves the texture bound on the active unit.
    if (samplerDirty_ && id_) {
        glBindTexture(GL_TEXTURE_2D, id_);
        ApplySampler();
    }
    return id_;
}

bool RenderTexture::ReadPixels(Bitmap& out) {
    unsigned fbo = FramebufferId();
    if (!fbo) return false;
    out.Resize(width_, height_);
    // This framebuffer stays bound afterwards, so a caller in the middle of a pass must bind its
    // own target again.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return true;
}

std::shared_ptr<Texture> RenderTexture::ToTexture() {
    Bitmap pixels;
    // Without GL the result still has the right size.
    if (!ReadPixels(pixels)) pixels = Bitmap(width_, height_);
    return Texture::FromBitmap(pixels, name_);
}

std::vector<std::uint8_t> RenderTexture::EncodePng() {
    Bitmap pixels;
    if (!ReadPixels(pixels)) return {};
    return pixels.EncodePng();
}

}  // namespace engine::render
