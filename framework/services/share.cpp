/*
 * Shares text, the store link or a picture through the platform's slots and hands the outcome back
 * to the caller. Every share passes through Begin, which checks the connection, saves the picture
 * if one is named and parks the callback; only after that does a slot run. The outcome comes in as
 * one of three events, and their handlers all end in Answer. Slots, parked callback and encoder
 * sit in one state object.
 */
#include "framework/services/share.h"

#include <spdlog/spdlog.h>
#include <filesystem>
#include <fstream>
#include <utility>

#include "engine/device/device.h"
#include "framework/core/events.h"
#include "framework/core/subscriptions.h"
#include "framework/services/facade_state.h"
#include "framework/services/internal.h"
#include "framework/services/internet.h"

namespace Tavrin {
namespace {

constexpr char kLineSeparator = '\n';

struct ShareState {
    Share::Slots slots;
    Share::ShareDelegate pending;
    Share::PictureEncoder encoder;
};

void Unsubscribe();

// Unsubscribe goes along as the reset hook, so wiping the state also drops the event handlers and
// the next EnsureInitialized sets both up again.
ShareState& Current() {
    return Detail::FacadeState<ShareState>::Get("Tavrin.Share", &Unsubscribe);
}

// The callback is taken out before it is called, so one that starts another share from inside can
// park its own without losing it afterwards.
void Answer(Share::Result result) {
    auto callback = std::exchange(Current().pending, nullptr);
    if (callback) callback(result);
}

void OnShareSucceed() {
    Answer(Share::Result::Succeed);
}
void OnShareFailed() {
    Answer(Share::Result::Failed);
}
void OnShareCancelled() {
    Answer(Share::Result::Cancelled);
}

// Without a store link this is empty text, and the share still goes ahead.
std::string StoreLink() {
    return Internal::GetStoreLink().value_or(std::string());
}

const std::string& PictureName() {
    static const std::string name(Share::defaultSavedPictureFilename);
    return name;
}

// The common start of every share: stop when offline, save the picture when there is one, then
// keep the callback for the result. A picture that could not be saved fails the share: the sheet
// would otherwise send a missing or stale file.
bool Begin(Share::ShareDelegate& callback, std::string_view texturePath = {}) {
    // The connection is checked before the picture is written, so an offline share leaves the
    // earlier file alone. IsAvailable has already answered Failed, so the callback must not be
    // called again here.
    if (!Share::IsAvailable(callback)) return false;
    if (!texturePath.empty() && !Share::SaveTextureToPicture(texturePath)) {
        // Called directly, since this callback is not parked yet; one still waiting from an
        // earlier share stays where it is.
        if (callback) callback(Share::Result::Failed);
        return false;
    }
    // Parked before the slot runs, so a result raised during the slot call already finds it. After
    // a true return the caller's callback has been moved from.
    Current().pending = std::move(callback);
    return true;
}

Subscriptions& Handlers() {
    static Subscriptions handlers("Tavrin.Share",
                                  {Subscriptions::On(Events::ShareSucceed, &OnShareSucceed),
                                   Subscriptions::On(Events::ShareFailed, &OnShareFailed),
                                   Subscriptions::On(Events::ShareCancelled, &OnShareCancelled)});
    return handlers;
}

void Unsubscribe() {
    Handlers().Unsubscribe();
}

}  // namespace

void Share::EnsureInitialized() {
    if (Handlers().subscribed()) return;
    // Touching the state first puts the slots and the reset hook in place before any handler can
    // run.
    Current();
    Handlers().Subscribe();
}

Share::Slots& Share::slots() {
    EnsureInitialized();
    return Current().slots;
}

void Share::SetPictureEncoder(PictureEncoder encoder) {
    Current().encoder = std::move(encoder);
}

bool Share::IsAvailable(const ShareDelegate& callback) {
    EnsureInitialized();
    if (Internet::IsReachable()) return true;
    if (callback) callback(Result::Failed);
    return false;
}

void Share::ShareLink(ShareDelegate callback) {
    if (Begin(callback)) slots().shareText(StoreLink());
}

void Share::ShareText(const std::string& text, ShareDelegate callback) {
    if (Begin(callback)) slots().shareText(text);
}

void Share::ShareTextWithLink(const std::string& text, ShareDelegate callback) {
    // With the text "Hi" the slot receives "Hi", a line feed and then the link, as one string.
    if (Begin(callback)) slots().shareText(text + kLineSeparator + StoreLink());
}

void Share::ShareTexture(std::string_view texturePath, ShareDelegate callback) {
    // The slot gets the bare file name, not a path; the file lies in the persistent data folder,
    // where Begin had it written.
    if (Begin(callback, texturePath)) slots().sharePicture(PictureName());
}

void Share::ShareTexture(ShareDelegate callback) {
    ShareTexture(defaultTextureFilename, std::move(callback));
}

void Share::ShareTextureWithText(const std::string& text, std::string_view texturePath,
                                 ShareDelegate callback) {
    if (Begin(callback, texturePath)) slots().sharePictureWithText(text, PictureName());
}

void Share::ShareTextureWithTextAndLink(const std::string& text, std::string_view texturePath,
                                        ShareDelegate callback) {
    if (Begin(callback, texturePath))
        slots().sharePictureWithText(text + kLineSeparator + StoreLink(), PictureName());
}

void Share::ShareTextureWithTextAndLink(const std::string& text, ShareDelegate callback) {
    ShareTextureWithTextAndLink(text, defaultTextureFilename, std::move(callback));
}

void Share::ShareTextureWithLink(std::string_view texturePath, ShareDelegate callback) {
    if (Begin(callback, texturePath)) slots().sharePictureWithText(StoreLink(), PictureName());
}

bool Share::SaveTextureToPicture(std::string_view texturePath) {
    const auto& encoder = Current().encoder;
    // A missing encoder gives empty bytes, so it ends in the same error as a texture that cannot
    // be encoded.
    const std::vector<std::uint8_t> png = encoder ? encoder(texturePath) : std::vector<std::uint8_t>{};
    if (png.empty()) {
        spdlog::error("Share: texture <b>{}</b> could not be encoded as a picture", texturePath);
        return false;
    }
    const std::filesystem::path folder = engine::device::PersistentDataFolder();
    std::error_code error;
    // The error code overload keeps a file system failure from throwing; a folder that could not
    // be made shows up below, when the file does not open.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path file = folder / PictureName();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // One check covers both steps, because writing to a stream that failed to open leaves it
    // failed.
    if (!out) {
        spdlog::error("Share: cannot write {}", file.string());
        return false;
    }
    return true;
}

}  // namespace Tavrin
