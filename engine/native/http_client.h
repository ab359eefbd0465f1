#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Asynchronous HTTP GET on libcurl. Each request runs on its own thread with its own connection;
// its completion runs on the main thread (main_thread_queue.h).
namespace engine::native {

struct HttpRequest {
    std::string url;
    // Whole-request limit in milliseconds (connect, send, receive); must be positive.
    long timeoutMs = 15000;
    // The largest body taken; a larger answer fails (announced or not) and no body is kept.
    std::size_t maxBodyBytes = std::size_t{1} << 20;
};

struct HttpResponse {
    // True for a 2xx answer whose body was read.
    bool ok = false;
    // The HTTP status; 0 when no answer arrived.
    long status = 0;
    std::string body;
    // Why it failed, empty on success. Never contains the address or its query.
    std::string error;
};

// The parts of an absolute URL as libcurl reads it, so a check of the host sees the host the
// request will reach ("http://localhost:1@evil" has the host "evil" and a user "localhost").
struct UrlParts {
    std::string scheme;  // lower case: "http", "https"
    std::string host;    // an IPv6 host keeps its brackets: "[::1]"
    bool hasUserInfo = false;
    bool hasQueryOrFragment = false;
};
// nullopt when text is not an absolute URL.
std::optional<UrlParts> ParseUrl(std::string_view text);

// Starts a GET; done(response) runs on the main thread. TLS peers and host names are verified;
// only http and https are allowed and redirects are not followed.
void HttpGet(HttpRequest request, std::function<void(const HttpResponse&)> done);
// Requests still running.
int HttpRequestsInFlight();
// Blocks until every running request has finished (their completions still wait for the queue).
void WaitForHttpRequests();

}  // namespace engine::native
