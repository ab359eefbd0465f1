#include <dlfcn.h>
#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "engine/native/http_client.h"
#include "support/long_races.h"

namespace {

using engine::native::ParseUrl;

// The host is the one a request reaches, whatever the text before an '@' or a ':' looks like.
TEST(HttpClient, ParseUrlFindsTheHostARequestWouldReach) {
    struct Case {
        std::string_view url;
        std::string_view scheme, host;
        bool userInfo, queryOrFragment;
    };
    for (const Case& c : {Case{"http://localhost:1@example.com", "http", "example.com", true, false},
                          Case{"HTTP://127.0.0.1:8080/api", "http", "127.0.0.1", false, false},
                          Case{"http://[::1]:99/x", "http", "[::1]", false, false},
                          Case{"https://a.example.com/api?k=v", "https", "a.example.com", false, true},
                          Case{"https://example.com/#top", "https", "example.com", false, true}}) {
        SCOPED_TRACE(c.url);
        const auto parts = ParseUrl(c.url);
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->scheme, c.scheme);
        EXPECT_EQ(parts->host, c.host);
        EXPECT_EQ(parts->hasUserInfo, c.userInfo);
        EXPECT_EQ(parts->hasQueryOrFragment, c.queryOrFragment);
    }
    for (std::string_view bad : {"", "localhost/api", "https://", "not a url"})
        EXPECT_FALSE(ParseUrl(bad)) << bad;
}

// The web library is opened by the first address check or request, not loaded with the program.
TEST(HttpClient, OpensTheWebLibraryAtItsFirstUse) {
    if (tavrin::test::InWholeBinaryRun()) GTEST_SKIP() << "an earlier case may have opened it";
    auto loaded = [] {
        void* handle = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
        if (handle != nullptr) dlclose(handle);
        return handle != nullptr;
    };
    EXPECT_FALSE(loaded());
    EXPECT_TRUE(ParseUrl("https://example.com/api"));
    EXPECT_TRUE(loaded());
}

}  // namespace
