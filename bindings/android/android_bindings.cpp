/*
 * Connects the platform-neutral service slots to static methods of Java classes. A binding's
 * RuntimeInitialize only puts lambdas into the facade's slots; Java is reached later, when a slot
 * is called and its lambda goes through javaClass().CallStatic. The method names and argument
 * order in those calls are a contract with the Java side that the C++ compiler does not check. Two
 * settings last between calls, the store host and the vibration guard, and both sit in
 * function-local statics. Slots bound to NotSupported throw when they are called, not when they
 * are bound.
 */
#include "bindings/android/android_bindings.h"

#include <spdlog/spdlog.h>
#include <chrono>

#include "engine/device/device.h"
#include "framework/services/dialogs.h"
#include "framework/services/internal.h"
#include "framework/services/media.h"
#include "framework/services/music.h"
#include "framework/services/not_implemented.h"
#include "framework/services/purchases.h"
#include "framework/services/share.h"
#include "framework/services/vibration.h"

namespace Tavrin::Bindings {
namespace {

using engine::native::AsBool;
using engine::native::AsInt;
using engine::native::JavaClass;

[[noreturn]] void NotSupported(const char* operation) {
    throw NotImplementedException(operation);
}

// Returned by reference so that SetStoreHost can write what StoreLink reads. As a function-local
// static it is built on first use, so it exists even for a caller that runs during static
// initialization.
std::string& StoreHost() {
    static std::string host;
    return host;
}

std::int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    // The cast drops fractions of a millisecond. The starting point of steady_clock is arbitrary,
    // so only differences between two readings mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// What Vibrate remembers between calls. The clock is a plain function pointer, so a replacement
// cannot carry captured state.
struct VibrationGuard {
    std::int64_t (*clock)() = &SteadyMilliseconds;
    // Kept optional rather than starting at 0, because a clock that itself starts near 0 would
    // otherwise have its first vibration dropped.
    std::optional<std::int64_t> last;  // none before the first vibration
};

VibrationGuard& Guard() {
    static VibrationGuard guard;
    return guard;
}

}  // namespace

// ---- Alert --------------------------------------------------------------------------------

const JavaClass& Alert::Android::javaClass() {
    // Built on the first call and reused after that. The lambdas call javaClass() only when they
    // run, so filling the slots in the earliest load phase does not construct it. The same holds
    // for the other bindings below.
    static const JavaClass javaClass("com.tavrin.alert.Alert");
    return javaClass;
}

void Alert::RuntimeInitialize() {
    Android::AddDependenciesMethods();
}

void Alert::Android::AddDependenciesMethods() {
    ::Tavrin::Alert::slots().show.Append([](const std::string& title, const std::string& message) {
        javaClass().CallStatic("Show", title, message);
    });
}

// ---- Internal -----------------------------------------------------------------------------

const JavaClass& Internal::Android::javaClass() {
    static const JavaClass javaClass("com.tavrin.internal.Internal");
    return javaClass;
}

void Internal::RuntimeInitialize() {
    Android::AddDependenciesMethods();
}

void Internal::Android::AddDependenciesMethods() {
    // The leading :: is needed: inside Tavrin::Bindings the plain name Internal means the binding,
    // not the facade that owns the slots.
    auto& slots = ::Tavrin::Internal::slots();
    // The link is put together at each request, so a host set after binding still takes effect.
    slots.getStoreLink.Append([] { return StoreLink(); });
    slots.getBuild.Append([]() -> std::optional<std::string> {
        // Java answers with an integer, while the slot hands out optional text: build 42 becomes
        // "42".
        return std::to_string(AsInt(javaClass().CallStatic("getBuildNumber")));
    });
}

void Internal::Android::SetStoreHost(std::string host) {
    StoreHost() = std::move(host);
}

std::optional<std::string> Internal::Android::StoreLink() {
    // Checked first, since an empty host would still yield text that looks like a link. The
    // warning is logged at each request made without a host.
    if (StoreHost().empty()) {
        spdlog::warn("Internal: no store host is configured, so there is no store link");
        return std::nullopt;
    }
    return "https://" + StoreHost() + "/store/apps/details?id=" + ::Tavrin::Internal::GetPackageName();
}

// ---- Media --------------------------------------------------------------------------------

const JavaClass& Media::Android::javaClass() {
    static const JavaClass javaClass("com.tavrin.media.Media");
    return javaClass;
}

void Media::RuntimeInitialize() {
    Android::AddDependenciesMethods();
}

void Media::Android::AddDependenciesMethods() {
    auto& slots = ::Tavrin::Media::slots();
    // The application id is not sent: the Java side finds the app by its package name.
    auto byBundle = [](const char* method) {
        // Captures the pointer, not the characters. That is enough because the names passed below
        // are string literals, which last as long as the program.
        return [method](const std::string&, const std::string& bundle) {
            javaClass().CallStatic(method, bundle);
        };
    };
    // For slots with a single text argument, which is passed on unchanged, be it an id or a whole
    // link.
    auto byId = [](const char* method) {
        return [method](const std::string& id) { javaClass().CallStatic(method, id); };
    };
    slots.openReview.Append(byBundle("openReview"));
    slots.openStore.Append(byBundle("openStore"));
    slots.openApplication.Append(byBundle("openApplication"));
    // Java takes both values here, id first, so neither helper above fits.
    slots.openTwitter.Append([](const std::string& id, const std::string& name) {
        javaClass().CallStatic("openTwitter", id, name);
    });
    slots.openFacebook.Append(byId("openFacebook"));
    slots.openInstagram.Append(byId("openInstagram"));
    slots.openYoutube.Append(byId("openYoutube"));
    slots.openLink.Append(byId("openLink"));
    slots.changeIcon.Append([](const std::string&) { NotSupported("Media.changeIcon"); });
    slots.openMail.Append([] { NotSupported("Media.openMail"); });
}

// ---- Music --------------------------------------------------------------------------------

const JavaClass& Music::Android::javaClass() {
    static const JavaClass javaClass("com.tavrin.music.Music");
    return javaClass;
}

void Music::RuntimeInitialize() {
    Android::AddDependenciesMethods();
}

void Music::Android::AddDependenciesMethods() {
    ::Tavrin::Music::slots().isAvailable.Assign([] { return AsBool(javaClass().CallStatic("isAvailable")); });
}

// ---- Notifications ------------------------------------------------------------------------

const JavaClass& Notifications::Android::javaClass() {
    static const JavaClass javaClass("com.tavrin.notifications.Notifications");
    return javaClass;
}

void Notifications::RuntimeInitialize() {
    Android::AddDependenciesMethods();
}

void Notifications::Android::AddDependenciesMethods() {
    auto& slots = ::Tavrin::Notifications::slots();
    slots.requestPermissions.Append([] { javaClass().CallStatic("requestPermissions"); });
    slots.cancelPermissions.Append([] { NotSupported("Notifications.cancelPermissions"); });
    slots.clearNotifications.Append([] { javaClass().CallStatic("clearNotifications"); });
    // The time is handed over unchanged as a 64-bit integer; no unit conversion happens on this
    // side.
    slots.createNotification.Append([](const std::string& text, std::int64_t time) {
        javaClass().CallStatic("createNotification", text, time);
    });
    // Asked of Java at each call and not remembered here, so a permission changed in the meantime
    // shows in the next answer.
    slots.isPermissionsGranted.Append([] { return AsBool(javaClass().CallStatic("isPermissionsGranted")); });
}

// ---- Purchases ----------------------------------------------------------------------------

const JavaClass& Purchases::Android::javaClass() {
    static const JavaClass javaClass("com.tavrin.purchases.Purchases");
    return javaClass;
}

void Purchases::RuntimeInitialize() {
    Android::AddDependenciesMethods();
}

void Purchases::Android::AddDependenciesMethods() {
    auto& slots = ::Tavrin::Purchases::slots();
    // This slot and the two below ignore what CallStatic gives back, so their return says nothing
    // about how the request ended.
    slots.validateProducts.Append(
        [](const std::vector<std::string>& ids) { javaClass().CallStatic("validateProducts", ids); });
    slots.purchaseProduct.Append(
        [](const std::string& id) { javaClass().CallStatic("purchaseProduct", id); });
    slots.restoreProducts.Append([] { javaClass().CallStatic("restoreProducts"); });
}

// ---- Share --------------------------------------------------------------------------------

const JavaClass& Share::Android::javaClass() {
    static const JavaClass javaClass("com.tavrin.share.Share");
    return javaClass;
}

void Share::RuntimeInitialize() {
    Android::AddDependenciesMethods();
}

void Share::Android::AddDependenciesMethods() {
    auto& slots = ::Tavrin::Share::slots();
    slots.shareText.Append([](const std::string& text) { javaClass().CallStatic("shareText", text); });
    slots.sharePicture.Append([](const std::string& path) { javaClass().CallStatic("sharePicture", path); });
    slots.sharePictureWithText.Append([](const std::string& text, const std::string& path) {
        // The caller passes a path relative to the persistent data folder, and Java gets the
        // joined path: "shot.png" becomes the folder, a slash and "shot.png". In sharePicture
        // above the path goes through as given.
        const std::string file = engine::device::PersistentDataFolder().string() + "/" + path;
        javaClass().CallStatic("sharePictureWithText", text, file);
    });
}

// ---- Vibration ----------------------------------------------------------------------------

const JavaClass& Vibration::Android::javaClass() {
    static const JavaClass javaClass("com.tavrin.vibration.Vibration");
    return javaClass;
}

void Vibration::RuntimeInitialize() {
    Android::AddDependenciesMethods();
}

void Vibration::Android::AddDependenciesMethods() {
    auto& slots = ::Tavrin::Vibration::slots();
    // Java receives the number behind the enum value, so renumbering Style changes what is
    // requested.
    slots.vibrate.Append([](::Tavrin::Vibration::Style style) { Vibrate(static_cast<int>(style)); });
    slots.isAvailable.Assign([] { return AsBool(javaClass().CallStatic("isAvailable")); });
}

void Vibration::Android::Vibrate(int style) {
    VibrationGuard& guard = Guard();
    const std::int64_t now = guard.clock();
    // With a vibration passed on at 100, a request at 119 is dropped (19 < 20) and one at 120 goes
    // through. A dropped request leaves the stored time alone, so a steady stream is thinned and
    // not silenced: of requests at 0, 15 and 30, the first and last get through.
    if (guard.last && now - *guard.last < kMergeMilliseconds) return;
    guard.last = now;
    // The cast fixes the argument at 32 bits, the width of a Java int.
    javaClass().CallStatic("vibrate", static_cast<std::int32_t>(style));
}

void Vibration::Android::SetClock(std::int64_t (*clock)()) {
    Guard().clock = clock != nullptr ? clock : &SteadyMilliseconds;
    // Readings of two clocks cannot be compared. If the old time stayed at 5000 and the new clock
    // began at 0, the difference would be negative, below the limit, and requests would be dropped
    // until the new clock caught up.
    Guard().last.reset();
}

}  // namespace Tavrin::Bindings
