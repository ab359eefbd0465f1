/*
 * Logs messages through one spdlog logger and compares what its two sinks receive. An ostream sink
 * collects the line built by the formatter under test, while a second sink copies the raw payload,
 * so one log call shows both that the tags go from the console line and that the message itself is
 * left alone. The fixture wires the logger afresh for the test, and a table of messages and
 * expected lines is then run through it.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <sstream>
#include <string>

#include "app/console_log.h"

namespace {

// Keeps the last message as it was written, as a sink that stores messages would.
class KeepingSink : public spdlog::sinks::base_sink<spdlog::details::null_mutex> {
  public:
    explicit KeepingSink(std::string& into) : into_(into) {}

  protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        // The payload is a view that need not outlive this call or end in a null, so its
        // characters are copied by length.
        into_.assign(message.payload.data(), message.payload.size());
    }
    void flush_() override {}

  private:
    std::string& into_;
};

class ConsoleLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // set_formatter reaches only the sinks the logger holds at that moment, so this one is
        // added first. It reads the payload and not the formatted text, so kept stays raw.
        logger.sinks().push_back(std::make_shared<KeepingSink>(kept));
        logger.set_formatter(app::MakeConsoleLogFormatter());
    }
    // Declared before the logger, whose sinks hold references to both strings' owners, so it
    // outlives them.
    std::ostringstream console;
    std::string kept;
    spdlog::logger logger{"console", std::make_shared<spdlog::sinks::ostream_sink_st>(console)};
};

// Messages as the game writes them: on the console the UI's rich-text tags go and anything else in
// angle brackets stays; a sink that keeps messages sees them as written.
TEST_F(ConsoleLogTest, LinesLoseTheRichTextTagsOnly) {
    struct Case {
        spdlog::level::level_enum level;
        const char* message;
        const char* line;
    };
    using spdlog::level::info;
    // Only a complete known tag goes: in "<color=<b>red</b>" the first bracket never closes before
    // the next one opens, so "<color=" stays as text and just the b pair is cut.
    const Case cases[] = {
        {info, "<b>GLOBAL ENTER</b>: Menu", "[info] GLOBAL ENTER: Menu"},
        {spdlog::level::warn, "There are any <b>native dependency</b> to resolve in-app purchases.",
         "[warning] There are any native dependency to resolve in-app purchases."},
        {info, "Block laid: Data/Blocks/Track/hills at z 60.0",
         "[info] Block laid: Data/Blocks/Track/hills at z 60.0"},
        {info, "<i>slanted</i> and <color=#ffd24a>gold</color>", "[info] slanted and gold"},
        {info, "<size=40><b>LEVEL 1</b></size>", "[info] LEVEL 1"},
        {info, "Tavrin.Application.Managers.SkinUnlockManager<T>",
         "[info] Tavrin.Application.Managers.SkinUnlockManager<T>"},
        {info, "a < b and c > d", "[info] a < b and c > d"},
        {info, "<unknown>tag</unknown>", "[info] <unknown>tag</unknown>"},
        {info, "1 << <b>2</b>", "[info] 1 << 2"},
        {info, "<color=<b>red</b>", "[info] <color=red"},
        {info, "unclosed <b", "[info] unclosed <b"},
        {spdlog::level::err, "<b></b>", "[error] "},
    };
    for (const Case& c : cases) {
        // The stream sink appends, so without this the second case would be compared with two
        // lines.
        console.str("");
        logger.log(c.level, c.message);
        EXPECT_EQ(console.str(), std::string(c.line) + "\n") << c.message;
        EXPECT_EQ(kept, c.message);
    }
}

}  // namespace
