#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/slot.h"

namespace Tavrin {

// Sharing text, the store link and pictures. One pending callback, replaced by the next share and
// used up by the first result: a repeated native result answers nothing twice.
class Share {
  public:
    enum class Result { None = 0, Succeed = 1, Failed = 2, Cancelled = 3 };
    using ShareDelegate = std::function<void(Result result)>;
    // PNG bytes of the texture at a resource path; empty when it cannot be encoded.
    using PictureEncoder = std::function<std::vector<std::uint8_t>(std::string_view texturePath)>;

    static constexpr std::string_view defaultTextureFilename = "share";
    static constexpr std::string_view defaultSavedPictureFilename = "share.picture.png";

    struct Slots {
        Slot<void(const std::string& text)> shareText;
        Slot<void(const std::string& fileName)> sharePicture;
        Slot<void(const std::string& text, const std::string& fileName)> sharePictureWithText;
    };

    // Subscribes the three native results on first use.
    static void EnsureInitialized();
    static Slots& slots();
    // How textures become PNG bytes; set by the layer that owns textures.
    static void SetPictureEncoder(PictureEncoder encoder);

    // Online: true. Offline: callback(Failed) and false.
    static bool IsAvailable(const ShareDelegate& callback = {});

    static void ShareLink(ShareDelegate callback = {});
    static void ShareText(const std::string& text, ShareDelegate callback = {});
    // text, a line break, the store link.
    static void ShareTextWithLink(const std::string& text, ShareDelegate callback = {});
    static void ShareTexture(std::string_view texturePath, ShareDelegate callback = {});
    static void ShareTexture(ShareDelegate callback = {});
    static void ShareTextureWithText(const std::string& text, std::string_view texturePath,
                                     ShareDelegate callback = {});
    static void ShareTextureWithTextAndLink(const std::string& text, std::string_view texturePath,
                                            ShareDelegate callback = {});
    static void ShareTextureWithTextAndLink(const std::string& text, ShareDelegate callback = {});
    static void ShareTextureWithLink(std::string_view texturePath, ShareDelegate callback = {});

    // Writes the texture as PNG to "share.picture.png" in the persistent data folder, replacing
    // an earlier file. False (and an error in the log) when it could not.
    static bool SaveTextureToPicture(std::string_view texturePath);
};

}  // namespace Tavrin
