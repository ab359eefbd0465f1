#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup_progress.h"

namespace {

// What a terminal shows for the bytes written to it: carriage return, line feed and erase to the
// end of the line move and clear; every other byte is drawn at the cursor.
std::vector<std::string> Screen(std::string_view bytes) {
    std::vector<std::string> rows{""};
    std::size_t column = 0;
    constexpr std::string_view erase = "\x1b[K";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::string& row = rows.back();
        if (bytes.substr(i).starts_with(erase)) {
            row.resize(std::min(row.size(), column));
            i += erase.size() - 1;
        } else if (bytes[i] == '\r') {
            column = 0;
        } else if (bytes[i] == '\n') {
            rows.emplace_back();
            column = 0;
        } else {
            if (column < row.size())
                row[column] = bytes[i];
            else
                row.push_back(bytes[i]);
            ++column;
        }
    }
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

void Walk(app::StartupProgress& progress) {
    progress.Report(0.f, "RewardsDataContainer");
    progress.Report(0.5f, "Ad");
}

// A terminal shows one line that follows the walk and gives way to "started"; verbose, and into a
// pipe or a file, every class keeps its own line, in plain bytes.
TEST(StartupProgress, OneLineInPlaceOnATerminalEveryLineOtherwise) {
    struct Case {
        const char* what;
        bool terminal;
        bool verbose;
        std::vector<std::string> duringWalk;
        std::vector<std::string> atEnd;
    };
    const std::vector<std::string> everyLine = {"loading   0% RewardsDataContainer", "loading  50% Ad"};
    std::vector<std::string> everyLineStarted = everyLine;
    everyLineStarted.push_back("started");
    const Case cases[] = {
        {"terminal", true, false, {"loading  50% Ad"}, {"started"}},
        {"terminal, verbose", true, true, everyLine, everyLineStarted},
        {"pipe", false, false, everyLine, everyLineStarted},
        {"pipe, verbose", false, true, everyLine, everyLineStarted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ostringstream out;
        app::StartupProgress progress(out, c.terminal, c.verbose);
        Walk(progress);
        EXPECT_EQ(Screen(out.str()), c.duringWalk);
        progress.Started();
        EXPECT_EQ(Screen(out.str()), c.atEnd);
        if (!c.terminal || c.verbose) {
            EXPECT_EQ(out.str(), "loading   0% RewardsDataContainer\nloading  50% Ad\nstarted\n");
        }
    }
}

// A log line written during the walk takes the progress line's place and stays; the progress goes
// on below it.
TEST(StartupProgress, ALogLineDuringTheWalkReplacesTheLineInPlace) {
    std::ostringstream out;
    app::StartupProgress progress(out, true, false);
    progress.Report(0.f, "Ad");
    out << "[warning] Square: the publisher SDK has no promo view\n";
    progress.Report(0.5f, "Banner");
    EXPECT_EQ(Screen(out.str()),
              (std::vector<std::string>{"[warning] Square: the publisher SDK has no promo view",
                                        "loading  50% Banner"}));
    progress.Started();
    EXPECT_EQ(Screen(out.str()),
              (std::vector<std::string>{"[warning] Square: the publisher SDK has no promo view", "started"}));
}

}  // namespace
