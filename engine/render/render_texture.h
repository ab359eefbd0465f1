#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace engine::render {

// A texture that cameras draw into, with its own depth buffer. Storage is made at the first
// render (or Create) and can be freed with Release; the size stays.
class RenderTexture : public Texture {
  public:
    // depthBits: 0, 16 or 24.
    RenderTexture(int width, int height, int depthBits = 24, std::string name = {});
    ~RenderTexture() override;
    static std::shared_ptr<RenderTexture> Create(int width, int height, int depthBits = 24,
                                                 std::string name = {});

    bool isRenderTexture() const override { return true; }
    int depthBits() const { return depthBits_; }
    // Allocates the GPU storage now; false without a GL context.
    bool CreateStorage();
    // Frees the GPU storage; contents are lost.
    void Release();
    bool isCreated() const { return fbo_ != 0; }
    // Changes the size, dropping the contents.
    void Resize(int width, int height);

    // Reads the whole texture back; false (and out untouched) without GL or storage.
    bool ReadPixels(Bitmap& out);
    // A plain texture holding a copy of the current contents (empty without GL).
    std::shared_ptr<Texture> ToTexture();
    // PNG bytes of the current contents; empty without GL.
    std::vector<std::uint8_t> EncodePng();

    unsigned BindableId() override;
    // Framebuffer name, making storage first; 0 without GL. Renderer use.
    unsigned FramebufferId();

  private:
    int depthBits_;
    unsigned fbo_ = 0;
    unsigned depth_ = 0;
};

}  // namespace engine::render
