/*
 * Checks that a string is a plain http or https address and starts xdg-open on it as a separate
 * process. OpenWithSystem runs the check before anything else, so a refused address is logged and
 * nothing is spawned.
 */
#include "engine/native/url_opener.h"

#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>

#include <cstring>
#include <thread>

extern char** environ;

namespace engine::native {

bool IsWebAddress(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("https://"))
        rest = url.substr(8);
    else if (url.starts_with("http://"))
        rest = url.substr(7);
    else
        return false;
    if (rest.empty()) return false;
    for (const char c : rest) {
        const auto byte = static_cast<unsigned char>(c);
        // The unsigned cast keeps bytes from 0x80 up above 0x20 where char is signed, so UTF-8
        // text passes.
        if (byte <= 0x20 || byte == 0x7f || c == '"' || c == '\'' || c == '\\' || c == '`') return false;
    }
    return true;
}

bool OpenWithSystem(const std::string& url) {
    if (!IsWebAddress(url)) {
        spdlog::warn("open page: refused \"{}\": not a web address", url);
        return false;
    }
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number instead of setting errno. Zero means only that the
    // child started, not that a page opened.
    const int error = ::posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        spdlog::info("open page: no opener ({}: {}); the page is {}", program, std::strerror(error), url);
        return false;
    }
    // The opener hands the page to the browser and ends; it is reaped without holding the frame.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    spdlog::info("open page: {}", url);
    return true;
}

}  // namespace engine::native
