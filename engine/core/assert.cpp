/*
 * Reports a broken invariant through a replaceable handler, then ends the program.
 */
#include "engine/core/assert.h"

#include <spdlog/spdlog.h>
#include <cstdlib>

namespace engine {
namespace {

void DefaultHandler(std::string_view condition, std::string_view message, const char* file, int line) {
    spdlog::critical("assertion failed: {} ({}) at {}:{}", condition, message, file, line);
    // abort() flushes nothing, so the log is written out first.
    spdlog::shutdown();
    std::abort();
}

AssertHandler g_handler = &DefaultHandler;

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = g_handler;
    // Null brings the default back, so g_handler can be called without a check.
    g_handler = handler ? handler : &DefaultHandler;
    return previous;
}

// Only a handler that throws gets control back to the caller.
void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line) {
    g_handler(condition, message, file, line);
    // A handler that returns would let the broken invariant run on.
    std::abort();
}

}  // namespace engine
