#pragma once

#include <iosfwd>
#include <string_view>

namespace app {

// The start-up walk's reports on the console, until a loading screen exists. On a terminal one
// line is redrawn in place; verbose, or into a pipe or a file, every class gets its own line.
class StartupProgress {
  public:
    StartupProgress(std::ostream& out, bool outputIsTerminal, bool verbose);

    // The class about to be initialized; progress in [0, 1).
    void Report(float progress, std::string_view name);
    // Start-up is over: the line in place is cleared and "started" printed.
    void Started();

  private:
    std::ostream& out_;
    bool inPlace_;
    bool lineShown_ = false;
};

// Whether standard output is a terminal rather than a pipe or a file.
bool StdoutIsTerminal();

}  // namespace app
