#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/core/collections.h"

// A small client of the maker's web API: GET base/method/?query, answered with the body as text.
namespace Tavrin::Api {

// Where the API lives and how to sign in; configuration of the shipped application, never in code
// and never logged.
struct Settings {
    std::string basement;  // base address: https://host[/path]; plain http only to loopback
    std::string token;     // access token
    long timeoutMs = 15000;
    // A longer answer fails with that reason instead of being read whole.
    std::size_t maxResponseBytes = std::size_t{1} << 20;
};

// The answer's JSON form, for callers that read it.
struct Error {
    std::string code;
    std::string message;
};
struct Response {
    Error error;
};

// What a request completes with, on the main thread.
struct Result {
    bool ok = false;    // a 2xx answer was read
    long status = 0;    // the HTTP status; 0 when none arrived
    std::string text;   // the response body, also of a non-2xx answer
    std::string error;  // why it failed; empty on success
};
using Callback = std::function<void(const Result& result)>;

class Api {
  public:
    static constexpr std::string_view mode = "production";
    static constexpr std::string_view platform = "android";

    static void Configure(Settings settings);

    // Both send GET basement/method/?<caller's pairs, then the fixed ones>, every name and value
    // percent-encoded; a basement ending in "/" gives one "/" before the method. done always runs
    // later on the main thread, failures included.
    static void Get(std::string_view method, std::optional<QueryParameters> parameters, Callback done);
    static void Create(std::string_view method, std::optional<QueryParameters> parameters, Callback done);
    // Appends mode, token, platform and less=true, in that order, to the pairs (a new collection
    // when none is given).
    static QueryParameters SetParameters(std::optional<QueryParameters> parameters);
};

class Exceptions {
  public:
    static constexpr std::string_view method = "exceptions.create";
    // Reports an exception with the build record's id; without a build record the request is not
    // sent and done gets that failure.
    static void Create(const std::string& condition, const std::string& stackTrace, Callback done);
};

}  // namespace Tavrin::Api
