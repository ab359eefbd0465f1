/*
 * Checks which links and keys the bindings hand out once the game has started, and how the secrets
 * reader picks its values. A test fills a temporary data folder, then either runs the whole game
 * on it and asks the bindings, or calls the reader directly. The default logger is shared by the
 * whole process, so a test that inspects the log adds its own sink around the read and takes it
 * off before the stream behind it goes away.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>
#include <string>

#include "app/service_wiring.h"
#include "app/startup.h"
#include "bindings/webapi/api.h"
#include "framework/services/internal.h"
#include "framework/services/publisher.h"
#include "support/case_folder.h"
#include "support/reset_game.h"

namespace {

// Per process and case, so two runs of the suite at once never empty each other's folder.
std::filesystem::path Folder(const char* name) {
    const auto folder = tavrin::test::CaseFolder(name);
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

std::string TokenOf(const Tavrin::QueryParameters& pairs) {
    for (const auto& [key, values] : pairs.entries())
        if (key == "token") return values.front();
    return "<none>";
}

// The shipped settings and the data folder's secrets reach the bindings when the game starts.
TEST(ServiceWiring, AStartedGameHasARealStoreLinkTheMakersPagesAndTheSecretToken) {
    const auto data = Folder("tavrin-app-wiring");
    Write(data / "service.secrets.yaml", "apiToken: from-the-data-folder\ntenjinKey: TENJINKEY\n");
    app::Options options;
    options.headless = true;
    options.frames = 600;
    options.dataDir = data.string();
    options.assetDir = TAVRIN_ASSET_DIR;
    ASSERT_EQ(app::Run(options), 0);

    const std::string link = Tavrin::Internal::GetStoreLink().value_or("");
    const std::string host = link.substr(8, link.find('/', 8) - 8);
    EXPECT_TRUE(link.starts_with("https://")) << link;
    EXPECT_NE(host.find('.'), std::string::npos) << link;
    EXPECT_EQ(host.find_first_of(" |\"<>"), std::string::npos) << link;
    EXPECT_TRUE(link.ends_with("?id=" + Tavrin::Internal::GetPackageName())) << link;
    EXPECT_FALSE(Tavrin::Publisher::GetTwitterName().empty());
    EXPECT_EQ(Tavrin::Publisher::GetTenjinId(), "TENJINKEY");
    EXPECT_EQ(TokenOf(Tavrin::Api::Api::SetParameters(std::nullopt)), "from-the-data-folder");
    tavrin::test::EndGameRun();
    std::filesystem::remove_all(data);
}

TEST(ServiceWiring, SecretsComeFromTheDataFolderAndTheEnvironmentWinsButAreNeverLogged) {
    const auto data = Folder("tavrin-app-secrets");
    EXPECT_EQ(app::ReadServiceSecrets(data).apiToken, "") << "no file is no error";

    // Two keys in the file but only one in the environment show that the override works key by
    // key: the token is replaced while the other key still comes from the file.
    Write(data / "service.secrets.yaml", "apiToken: file-token\napplovinKey: file-key\n");
    ::setenv("TAVRIN_API_TOKEN", "environment-token", 1);
    // The variable is set for this read alone; left in place, its token would turn up in the
    // broken-file read below, which expects an empty one.
    const app::ServiceSecrets both = app::ReadServiceSecrets(data);
    ::unsetenv("TAVRIN_API_TOKEN");
    EXPECT_EQ(both.apiToken, "environment-token");
    EXPECT_EQ(both.applovinKey, "file-key");

    std::ostringstream log;
    auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
    spdlog::default_logger()->sinks().push_back(sink);
    // The bracket is never closed, so this does not parse as YAML. The odd word in the value is
    // what the log is searched for: the message has to name the file without quoting its content.
    Write(data / "service.secrets.yaml", "apiToken: [unclosed sekrit-value\n");
    const app::ServiceSecrets broken = app::ReadServiceSecrets(data);
    spdlog::default_logger()->sinks().pop_back();
    EXPECT_EQ(broken.apiToken, "");
    EXPECT_NE(log.str().find("service.secrets.yaml"), std::string::npos) << log.str();
    EXPECT_EQ(log.str().find("sekrit"), std::string::npos) << log.str();
    std::filesystem::remove_all(data);
}

// A secrets file that is not a plain small file gives no keys, says so by name, and neither blocks
// the start (a FIFO nobody writes) nor fills memory (a link to an endless device).
TEST(ServiceWiring, AHostileSecretsFileIsPassedOverWithoutBlockingOrFlooding) {
    const auto data = Folder("tavrin-app-hostile-secrets");
    const auto file = data / "service.secrets.yaml";
    struct Case {
        const char* label;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file); }},
        {"a folder", [&] { std::filesystem::create_directory(file); }},
        {"an oversized file",
         [&] {
             Write(file, "apiToken: big\n");
             // Growing the file pads it with zero bytes to 65537, one more than 64 KiB, behind a
             // first line that does hold a token.
             std::filesystem::resize_file(file, 64 * 1024 + 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // For the link this removes the link itself, not the device it points to; in the first
        // round nothing is there yet, which is no error.
        std::filesystem::remove_all(file);
        c.make();
        std::ostringstream log;
        auto sink = std::make_shared<spdlog::sinks::ostream_sink_mt>(log);
        spdlog::default_logger()->sinks().push_back(sink);
        // A separate thread lets the test time the read. The future's destructor waits for that
        // thread too, so a stuck reader has to be released below, not just abandoned.
        auto read = std::async(std::launch::async, [&] { return app::ReadServiceSecrets(data); });
        const bool returned = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        if (!returned) {
            ADD_FAILURE() << "the read still waits after 10 s";
            // A writer that comes and goes lets a blocked reader see the end of the FIFO.
            ::close(::open(file.c_str(), O_WRONLY | O_NONBLOCK));
        }
        // Waits until the read has finished, so it can no longer log while the sink list is
        // changed on the next line.
        const app::ServiceSecrets secrets = read.get();
        spdlog::default_logger()->sinks().pop_back();
        EXPECT_EQ(secrets.apiToken, "");
        EXPECT_NE(log.str().find("service.secrets.yaml"), std::string::npos) << log.str();
    }
    std::filesystem::remove_all(data);
}

}  // namespace
