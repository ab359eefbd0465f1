#pragma once

// Runs one case of the current test binary in a fresh process, for tests that need a start as
// clean as the executable's. The child is started with posix_spawn, never fork: a fork of a process
// that already runs GL, audio or worker threads can hang on a lock one of those threads held.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace tavrin::test {

// The environment variable that names the child's report file; a child case reads it.
inline constexpr const char* kFreshProcessReport = "TAVRIN_FRESH_PROCESS_REPORT";

// The report file this process was started to write, or null when it was not started as a child.
// A child case skips itself without one, so the normal runs pass over it.
inline const char* FreshProcessReportPath() {
    return std::getenv(kFreshProcessReport);
}

struct FreshProcessResult {
    bool exited = false;  // ended by itself within the time allowed
    int exitCode = -1;
    std::string report;  // what the child wrote to its report file
};

// Runs `testCase` ("Suite.Case") of this binary in a new process with `extraEnvironment`
// ("NAME=value" entries) and the report path set, killing it after `timeout`.
inline FreshProcessResult RunInFreshProcess(const std::string& testCase, const std::string& reportPath,
                                            const std::vector<std::string>& extraEnvironment = {},
                                            std::chrono::seconds timeout = std::chrono::seconds(90)) {
    FreshProcessResult result;
    std::remove(reportPath.c_str());
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) environment.emplace_back(*entry);
    environment.push_back(std::string(kFreshProcessReport) + "=" + reportPath);
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    std::string program = "/proc/self/exe";
    std::string filter = "--gtest_filter=" + testCase;
    std::vector<char*> argv = {program.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return result;

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    for (;;) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (done < 0 || std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.exited = WIFEXITED(status);
    result.exitCode = result.exited ? WEXITSTATUS(status) : -1;
    std::ifstream file(reportPath);
    result.report.assign(std::istreambuf_iterator<char>(file), {});
    return result;
}

}  // namespace tavrin::test
