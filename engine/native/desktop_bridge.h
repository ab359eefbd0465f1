#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/native/static_call_bridge.h"

namespace engine::native {

// How the desktop stand-in of the Java side answers.
struct DesktopBridgeSettings {
    // Fixed answers by "class.method" ("com.tavrin.music.Music.isAvailable"); they win over the
    // built-in ones.
    std::map<std::string, Value, std::less<>> answers;
    // Scene object the results are sent to.
    std::string receiver = "events";
    // The texts sent back, a frame later, after a purchase, a restore, a share and a permission
    // request.
    std::string purchaseResult = "Succeed";
    std::string restoreResult = "Failed";
    std::string shareResult = "Succeed";
    std::string notificationsResult = "Accepted";
    // Price text reported for every product asked to be validated.
    std::string productPrice = "0.99 EUR";
    // Where shares are written ("share.txt"); empty = the persistent data folder.
    std::filesystem::path shareFolder;
    // The web page of this application in the store; none: there is no store page to open.
    std::function<std::optional<std::string>()> storePage;
    // Opens a web page (the store page, a link); empty: the page is only logged.
    std::function<bool(const std::string& url)> openPage;
};

// The Java side as a desktop plays it: every call is logged and recorded; queries answer settings
// or plausible defaults (music available, no vibration, the device's build number); purchases,
// restores, shares and permission requests answer with native messages on the next pump of the
// main-thread queue, exactly as the phone would. The store page and links open as web pages.
class DesktopBridge : public StaticCallBridge {
  public:
    struct Call {
        std::string className;
        std::string method;
        std::vector<Value> args;
    };

    explicit DesktopBridge(DesktopBridgeSettings settings = {});
    Value CallStatic(std::string_view className, std::string_view method,
                     std::span<const Value> args) override;

    DesktopBridgeSettings& settings() { return settings_; }
    const std::vector<Call>& calls() const { return calls_; }

  private:
    void Reply(std::string method, std::string text) const;
    void WriteShare(std::span<const Value> args) const;
    void OpenPage(const std::optional<std::string>& url) const;

    DesktopBridgeSettings settings_;
    std::vector<Call> calls_;
    bool notificationsGranted_ = false;
};

// The stand-in that Bridge() answers while no other bridge is installed.
DesktopBridge& DesktopJava();

}  // namespace engine::native
