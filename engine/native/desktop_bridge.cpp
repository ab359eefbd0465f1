/*
 * Answers static calls meant for Java classes by matching class and method names. CallStatic
 * records and logs the call, tries the configured answers, then branches on the class; a call
 * nothing matches gets a default Value. Outcomes such as a purchase result travel through Reply as
 * messages to the receiver object, apart from the returned value. The permission outcome also
 * stays in notificationsGranted_ for later queries.
 */
#include "engine/native/desktop_bridge.h"

#include <spdlog/spdlog.h>
#include <fstream>

#include "engine/device/device.h"
#include "engine/native/native_message.h"

namespace engine::native {
namespace {

constexpr std::string_view kPurchases = "com.tavrin.purchases.Purchases";
constexpr std::string_view kShare = "com.tavrin.share.Share";
constexpr std::string_view kNotifications = "com.tavrin.notifications.Notifications";
constexpr std::string_view kMedia = "com.tavrin.media.Media";

std::string Key(std::string_view className, std::string_view method) {
    std::string key(className);
    key += '.';
    key += method;
    return key;
}

}  // namespace

DesktopBridge::DesktopBridge(DesktopBridgeSettings settings) : settings_(std::move(settings)) {}

void DesktopBridge::Reply(std::string method, std::string text) const {
    SendNativeMessage(NativeMessage{settings_.receiver, std::move(method), std::move(text)});
}

void DesktopBridge::WriteShare(std::span<const Value> args) const {
    const std::filesystem::path folder =
        settings_.shareFolder.empty() ? device::PersistentDataFolder() : settings_.shareFolder;
    // The error_code overload does not throw; a folder that could not be made shows up as the
    // failed stream tested at the end.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // Truncating means the file holds the latest share alone. Arguments that are not strings are
    // skipped, so ("Hi", 3, "there") leaves two lines.
    std::ofstream out(folder / "share.txt", std::ios::trunc);
    for (const Value& arg : args)
        if (const auto* text = std::get_if<std::string>(&arg)) out << *text << '\n';
    if (!out) spdlog::warn("desktop share: cannot write {}", (folder / "share.txt").string());
}

void DesktopBridge::OpenPage(const std::optional<std::string>& url) const {
    if (!url || url->empty()) {
        spdlog::info("desktop media: no page to open");
        return;
    }
    if (!settings_.openPage) {
        spdlog::info("desktop media: would open {}", *url);
        return;
    }
    settings_.openPage(*url);
}

Value DesktopBridge::CallStatic(std::string_view className, std::string_view method,
                                std::span<const Value> args) {
    // Recorded before an answer is chosen, so calls() also lists the calls that fall through to
    // the default. Names and arguments are copied because the record outlives the caller's views.
    calls_.push_back(Call{std::string(className), std::string(method), {args.begin(), args.end()}});
    std::string described;
    for (const Value& arg : args) described += (described.empty() ? "" : ", ") + Describe(arg);
    spdlog::info("native call {}.{}({})", className, method, described);

    const std::string key = Key(className, method);
    // Returning here skips the side effects below too: a fixed answer for purchaseProduct means no
    // OnPurchase message is sent.
    if (auto found = settings_.answers.find(key); found != settings_.answers.end()) return found->second;

    if (className == kPurchases) {
        if (method == "validateProducts") {
            for (const Value& arg : args) {
                const std::string id = AsString(arg);
                // One message per requested product. For id "coins" in package "org.demo" at the
                // default price the text is "ValidProductReceived|org.demo.coins|coins|0.99 EUR".
                Reply("OnPurchase", "ValidProductReceived|" + device::PackageId() + "." + id + "|" + id +
                                        "|" + settings_.productPrice);
            }
            return std::string();
        }
        if (method == "purchaseProduct") Reply("OnPurchase", settings_.purchaseResult);
        if (method == "restoreProducts") Reply("OnRestore", settings_.restoreResult);
        return {};
    }
    if (className == kShare) {
        WriteShare(args);
        Reply("OnShare", settings_.shareResult);
        return {};
    }
    if (className == kNotifications) {
        if (method == "requestPermissions") {
            // Only the exact text "Accepted" grants. The flag is set before the reply goes out, so
            // a receiver that queries it sees the new state.
            notificationsGranted_ = settings_.notificationsResult == "Accepted";
            Reply("OnNotifications", settings_.notificationsResult);
        }
        if (method == "isPermissionsGranted") return notificationsGranted_;
        return {};
    }
    if (className == kMedia) {
        // Without a storePage callback OpenPage gets nullopt and just logs that there is no page.
        if (method == "openStore") OpenPage(settings_.storePage ? settings_.storePage() : std::nullopt);
        if (method == "openLink" && !args.empty()) OpenPage(AsString(args.front()));
        return {};
    }
    if (key == "com.tavrin.music.Music.isAvailable") return true;
    if (key == "com.tavrin.vibration.Vibration.isAvailable") return false;
    if (key == "com.tavrin.internal.Internal.getBuildNumber") return device::BuildNumber();
    return {};
}

}  // namespace engine::native
