#include "app/startup_progress.h"

#include <unistd.h>

#include <cstdio>
#include <ostream>

namespace app {
namespace {

// Erases from the cursor to the end of the line.
constexpr std::string_view kEraseToEnd = "\x1b[K";

}  // namespace

StartupProgress::StartupProgress(std::ostream& out, bool outputIsTerminal, bool verbose)
    : out_(out), inPlace_(outputIsTerminal && !verbose) {}

void StartupProgress::Report(float progress, std::string_view name) {
    char percent[16];
    std::snprintf(percent, sizeof percent, "%3d%%", static_cast<int>(progress * 100.f));
    out_ << "loading " << percent << ' ' << name;
    // The cursor goes back to the line's start, so a log line written meanwhile replaces the
    // progress instead of running on after it.
    if (inPlace_)
        out_ << kEraseToEnd << '\r';
    else
        out_ << '\n';
    out_.flush();
    lineShown_ = true;
}

void StartupProgress::Started() {
    if (inPlace_ && lineShown_) out_ << kEraseToEnd;
    out_ << "started\n";
    out_.flush();
    lineShown_ = false;
}

bool StdoutIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

}  // namespace app
