/*
 * Checks which addresses may be passed to the system's opener, and how the desktop bridge sends
 * store and link calls to the callbacks in its settings. The first test runs a table of addresses
 * through IsWebAddress. The second changes the bridge's settings between calls, which works
 * because they are read at each call, and collects what reaches the opener in a list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/native/desktop_bridge.h"
#include "engine/native/url_opener.h"

namespace engine::native {
namespace {

using Strings = std::vector<std::string>;

TEST(DesktopPages, OnlyPlainWebAddressesAreHandedOn) {
    struct Case {
        const char* url;
        bool accepted;
    };
    // Accepted rows have an http or https scheme with a host after it, and a query is allowed. The
    // refused ones have another scheme or none, nothing after the slashes, or spaces, line breaks,
    // quotes or shell characters in the path.
    const Case cases[] = {
        {"https://store.example/store/apps/details?id=com.tavrin.racer", true},
        {"http://tavrin.example", true},
        {"https://", false},
        {"ftp://tavrin.example", false},
        {"--help", false},
        {"file:///etc/passwd", false},
        {"https://tavrin.example/a b", false},
        {"https://tavrin.example/\"; rm -rf ~", false},
        {"https://tavrin.example/$(reboot)`x`", false},
        {"https://tavrin.example/\nsecond", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.accepted) << c.url;
    EXPECT_FALSE(OpenWithSystem("--version")) << "refused before anything is started";
}

// The bridge opens the application's store page and links through the opener it is given, and
// only logs them without one.
TEST(DesktopPages, TheStorePageAndLinksGoToTheOpener) {
    DesktopBridge bridge;
    Strings opened;
    bridge.settings().openPage = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    const Value bundle = std::string("com.tavrin.racer");
    // The opener is already set here, so the empty list shows that openStore needs a storePage
    // callback as well.
    bridge.CallStatic("com.tavrin.media.Media", "openStore", std::span<const Value>(&bundle, 1));
    EXPECT_TRUE(opened.empty()) << "no store page is configured";

    // The address comes whole from this callback, which is not given the bundle name passed to
    // openStore.
    bridge.settings().storePage = [] {
        return std::optional<std::string>("https://store.example/store/apps/details?id=com.tavrin.racer");
    };
    bridge.CallStatic("com.tavrin.media.Media", "openStore", std::span<const Value>(&bundle, 1));
    const Value link = std::string("https://tavrin.example");
    bridge.CallStatic("com.tavrin.media.Media", "openLink", std::span<const Value>(&link, 1));
    EXPECT_EQ(opened, (Strings{"https://store.example/store/apps/details?id=com.tavrin.racer",
                               "https://tavrin.example"}));

    // An empty opener turns the next call into a log entry, so the list keeps its two addresses.
    bridge.settings().openPage = nullptr;
    bridge.CallStatic("com.tavrin.media.Media", "openStore", std::span<const Value>(&bundle, 1));
    EXPECT_EQ(opened.size(), 2u) << "headless: logged only";
}

}  // namespace
}  // namespace engine::native
