/*
 * Drives the web API calls against a loopback server and checks both what was sent (path, pair
 * order, encoding) and what came back (status, body, error text). Each test starts a server,
 * points the API at it with Configure, and sends through Await, which turns the callback style
 * into a plain return value by pumping the main-thread queue. The configuration is global to the
 * API, so Configure has to come before the send it is meant for. The last tests cover requests
 * that must fail before anything reaches a server.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "bindings/webapi/api.h"
#include "engine/native/http_client.h"
#include "framework/resources/resource_text.h"
#include "framework/services/build.h"
#include "framework/services/service_test.h"
#include "loopback_server.h"

namespace Tavrin::Api {
namespace {

using Testing::LoopbackServer;

constexpr const char* kToken = "T0kenT0kenT0kenT0ken1";

class WebApiTest : public Testing::ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        // Answers any resource name with the same text; this id is where "build=42" in the
        // exception report comes from.
        ResourceText::SetReader([](std::string_view) -> std::optional<std::string> { return "id: 42\n"; });
    }
    // The defaults, 5 seconds and 1 << 20 = 1048576 bytes, are wide enough not to matter to tests
    // about other things.
    void Configure(const std::string& base, long timeoutMs = 5000, std::size_t maxResponseBytes = 1 << 20) {
        Api::Configure({base, kToken, timeoutMs, maxResponseBytes});
    }
    // Runs the main-thread queue until the request has completed.
    Result Await(const std::function<void(Callback)>& send) {
        std::optional<Result> result;
        send([&result](const Result& r) { result = r; });
        // Holds for refused requests too: even a failure known at once has to arrive through the
        // queue, so callers never see their callback run before the call returns.
        EXPECT_FALSE(result) << "completion never runs inside the call";
        // Stops as soon as a result arrives. The cap of 500 rounds, with 5 ms of sleep each, turns
        // a lost completion into a failed test after some 2.5 seconds of sleeping instead of a
        // hang.
        for (int i = 0; i < 500 && !result; ++i) {
            engine::native::WaitForHttpRequests();
            engine::native::MainThreadQueue::Pump(0.0);
            if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(result) << "the request never completed";
        // Falls back to an empty Result so that the caller's own checks can still run after a
        // missing completion.
        return result.value_or(Result{});
    }
};

TEST_F(WebApiTest, ExceptionReportSendsThePairsInOrder) {
    LoopbackServer server(200, R"({"ok":true})");
    Configure(server.base() + "/api");
    // The empty trace is deliberate input: it must be sent as "trace=" and not be dropped.
    const Result result = Await([](Callback done) { Exceptions::Create("Crash", "", std::move(done)); });
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.text, R"({"ok":true})");
    // The report's own pairs (build, condition, trace) come first, followed by the ones added to
    // each request: mode, token, platform, less. The whole target is compared, so a changed order
    // fails as well.
    EXPECT_EQ(server.targets(),
              std::vector<std::string>{
                  std::string("/api/exceptions.create/?build=42&condition=Crash&trace=&mode=production"
                              "&token=") +
                  kToken + "&platform=android&less=true"});
}

TEST_F(WebApiTest, CallerPairsComeFirstAndEveryValueIsEncoded) {
    LoopbackServer server(200, "ok");
    Configure(server.base());
    QueryParameters parameters;
    parameters.Add("trace", "at Foo() & Bar = 1");
    // The same key again: both pairs must be sent, in the order added, with neither replacing the
    // other.
    parameters.Add("trace", "second");
    (void)Await([&parameters](Callback done) { Api::Get("levels.get", parameters, std::move(done)); });
    // Brackets are encoded along with the space, "&" and "=", so "Foo() & Bar" travels as
    // "Foo%28%29%20%26%20Bar".
    EXPECT_EQ(server.targets(),
              std::vector<std::string>{std::string("/levels.get/?trace=at%20Foo%28%29%20%26%20Bar%20%3D%201"
                                                   "&trace=second&mode=production&token=") +
                                       kToken + "&platform=android&less=true"});
}

TEST_F(WebApiTest, ANonSuccessAnswerIsAFailureWithStatusAndBody) {
    LoopbackServer server(404, "<h1>Not Found</h1>");
    Configure(server.base());
    // Passing nullopt for the parameters leaves just the common pairs in the query.
    const Result result = Await([](Callback done) { Api::Get("missing", std::nullopt, std::move(done)); });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.status, 404);
    EXPECT_EQ(result.text, "<h1>Not Found</h1>");
    EXPECT_NE(result.error.find("404"), std::string::npos);
}

// A base address written with its closing "/" reaches the same path as one without.
TEST_F(WebApiTest, ABaseEndingInASlashSendsOneSlashBeforeTheMethod) {
    LoopbackServer server(200, "ok");
    // All three go to one server, so its targets pile up in this order. One closing slash and two
    // both have to give "/api/levels.get/", and a bare "/" has to give "/levels.get/".
    for (const std::string& base : {server.base() + "/api/", server.base() + "/api//", server.base() + "/"}) {
        SCOPED_TRACE(base);
        Configure(base);
        (void)Await([](Callback done) { Api::Get("levels.get", std::nullopt, std::move(done)); });
    }
    const std::string query = std::string("?mode=production&token=") + kToken + "&platform=android&less=true";
    EXPECT_EQ(server.targets(),
              (std::vector<std::string>{"/api/levels.get/" + query, "/api/levels.get/" + query,
                                        "/levels.get/" + query}));
}

// An answer is read up to the limit and not a byte further, whether the server says its length
// up front or only ends the connection; past it the request fails saying so, with no body.
TEST_F(WebApiTest, AnAnswerLongerThanTheLimitFailsClearly) {
    constexpr std::size_t kLimit = 4096;
    struct Case {
        const char* label;
        std::size_t bodyBytes;
        LoopbackServer::Answer answer;
        bool ok;
    };
    // With a limit of 4096 the announced bodies are 4096 and 4097 bytes, which pins the exact
    // edge. The unannounced one of 64 * 4096 = 262144 bytes can be caught only by counting while
    // reading.
    for (const Case& c :
         {Case{"at the limit", kLimit, LoopbackServer::Answer::Announced, true},
          Case{"one byte over", kLimit + 1, LoopbackServer::Answer::Announced, false},
          Case{"unannounced at the limit", kLimit, LoopbackServer::Answer::Unannounced, true},
          Case{"unannounced and far over", 64 * kLimit, LoopbackServer::Answer::Unannounced, false}}) {
        SCOPED_TRACE(c.label);
        LoopbackServer server(200, std::string(c.bodyBytes, 'x'), c.answer);
        Configure(server.base(), 5000, kLimit);
        const Result result = Await([](Callback done) { Api::Get("big", std::nullopt, std::move(done)); });
        EXPECT_EQ(result.ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(result.text.size(), c.bodyBytes);
        } else {
            EXPECT_TRUE(result.text.empty());
            // The text holds kLimit as a number, so the two have to change together.
            EXPECT_EQ(result.error, "the answer is larger than the limit of 4096 bytes");
        }
    }
}

TEST_F(WebApiTest, ASilentServerTimesOut) {
    LoopbackServer server(200, "", /*silent=*/true);
    // 200 ms is far below the 3 seconds checked at the end, while the 5 second default is above
    // it, so a timeout setting that was ignored would fail the test.
    Configure(server.base(), 200);
    const auto started = std::chrono::steady_clock::now();
    const Result result = Await([](Callback done) { Api::Get("slow", std::nullopt, std::move(done)); });
    EXPECT_FALSE(result.ok);
    // No status line ever arrived, so the status stays 0.
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.error.find("timed out"), std::string::npos) << result.error;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

TEST_F(WebApiTest, MissingBuildInfoFaultsTheReportWithoutARequest) {
    LoopbackServer server(200, "ok");
    Configure(server.base());
    // An empty reader takes the build info away after SetUp supplied it. The server still runs, so
    // that its empty target list can show nothing was sent.
    ResourceText::SetReader({});
    const Result result = Await([](Callback done) { Exceptions::Create("Crash", "trace", std::move(done)); });
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Build info is only available when you build with Tavrin Continues Integration.");
    EXPECT_TRUE(server.targets().empty());
}

TEST_F(WebApiTest, TheTokenOnlyTravelsEncryptedBeyondThisMachine) {
    for (const char* base :
         {"http://example.com/api", "ftp://127.0.0.1", "", "http://localhost:1@example.com",
          "http://127.0.0.1@example.com/api", "http://[::1]@example.com", "http://localhost.example.com",
          "http://127.0.0.1.example.com", "https://user:pw@example.com", "https://example.com/api?x=1",
          "https://example.com/api#frag", "localhost/api", "https://"}) {
        SCOPED_TRACE(base);
        Configure(base);
        const Result result =
            Await([](Callback done) { Api::Get("levels.get", std::nullopt, std::move(done)); });
        EXPECT_FALSE(result.ok);
        // The error text may end up in logs, so it must not quote the token.
        EXPECT_EQ(result.error.find(kToken), std::string::npos);
    }
    // Checked after the whole loop: none of the refused bases may leave a request open.
    EXPECT_EQ(engine::native::HttpRequestsInFlight(), 0);
}

}  // namespace
}  // namespace Tavrin::Api
