/*
 * Runs HTTP GETs on worker threads and splits URLs with libcurl's own parser. HttpGet hands a
 * request to the single Requests object, which starts a thread for it; the thread blocks in
 * Perform, posts the completion to the main-thread queue and then retires its own handle. One
 * mutex guards the thread lists and the running count. Failures of the library, the transfer or
 * the status all end up as text in the response, so the completion is posted either way.
 */
#include "engine/native/http_client.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/native/detail/curl_library.h"
#include "engine/native/main_thread_queue.h"

namespace engine::native {
namespace {

// Threads of running requests; joined when the process ends so none outlives the queue.
class Requests {
  public:
    Requests() {
        MainThreadQueue::pending();  // the queue must be built first so it is destroyed last
    }
    ~Requests() {
        WaitAll();
        std::lock_guard lock(mutex_);
        for (std::thread& thread : finished_) thread.join();
    }

    void Start(HttpRequest request, std::function<void(const HttpResponse&)> done) {
        // Held until the new thread's handle is in threads_. The thread takes the same lock before
        // it looks for itself, so it cannot search the list too early.
        std::lock_guard lock(mutex_);
        ReapLocked();
        ++running_;
        threads_.emplace_back([this, request = std::move(request), done = std::move(done)]() mutable {
            HttpResponse response = Perform(request);
            // Posted before running_ drops, so when WaitAll returns the completions of the
            // finished requests are already in the queue.
            MainThreadQueue::Post(
                [done = std::move(done), response = std::move(response)] { done(response); });
            std::lock_guard inner(mutex_);
            const auto self = std::this_thread::get_id();
            // A thread cannot join itself, so it moves its handle to finished_, where a later
            // Start, WaitAll or the destructor joins it.
            for (auto it = threads_.begin(); it != threads_.end(); ++it) {
                if (it->get_id() == self) {
                    finished_.push_back(std::move(*it));
                    threads_.erase(it);
                    break;
                }
            }
            --running_;
            idle_.notify_all();
        });
    }

    int running() {
        std::lock_guard lock(mutex_);
        return running_;
    }

    void WaitAll() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return running_ == 0; });
        ReapLocked();
    }

  private:
    // Joins threads that have finished their work; called with the lock held.
    void ReapLocked() {
        // A thread in finished_ put itself there under the lock and does not take it again, so
        // joining with the lock held does not wait on a thread that waits for this lock.
        for (std::thread& thread : finished_)
            if (thread.get_id() != std::this_thread::get_id()) thread.join();
        finished_.clear();
    }

    // What Append needs while curl runs: text refers to the response's body, so the pieces land
    // there directly.
    struct Body {
        std::string& text;
        std::size_t limit;
        bool tooLarge = false;
    };
    // Refusing a piece (a count other than the one handed over) makes curl stop the transfer.
    static std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
        Body& body = *static_cast<Body*>(user);
        // The text never exceeds the limit, so the subtraction cannot wrap. With a limit of 10 and
        // 8 bytes held, a piece of 2 fits and a piece of 3 is refused.
        if (size * count > body.limit - body.text.size()) {
            body.tooLarge = true;
            return 0;
        }
        body.text.append(data, size * count);
        return size * count;
    }

    static HttpResponse Perform(const HttpRequest& request) {
        HttpResponse response;
        std::string why;
        const detail::CurlLibrary* lib = detail::Curl(&why);
        if (lib == nullptr) {
            response.error = "cannot load the HTTP client: " + why;
            return response;
        }
        CURL* curl = lib->easyInit();
        if (curl == nullptr) {
            response.error = "cannot create an HTTP client";
            return response;
        }
        char errorBuffer[CURL_ERROR_SIZE] = {};
        lib->easySetopt(curl, CURLOPT_URL, request.url.c_str());
        lib->easySetopt(curl, CURLOPT_HTTPGET, 1L);
        lib->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        lib->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        lib->easySetopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        lib->easySetopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Zero would mean no time limit to curl, so 0 or a negative value becomes 1 ms.
        lib->easySetopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs > 0 ? request.timeoutMs : 1L);
        // Keeps curl from using signals for its timeouts, which would not work with transfers on
        // several threads.
        lib->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
        Body body{response.body, request.maxBodyBytes};
        // Stops an answer whose announced length is too large before its body is read; Append
        // catches the ones that announce none.
        lib->easySetopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        lib->easySetopt(curl, CURLOPT_WRITEFUNCTION, &Append);
        lib->easySetopt(curl, CURLOPT_WRITEDATA, &body);
        lib->easySetopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        const CURLcode code = lib->easyPerform(curl);
        // Must be read before the cleanup frees the handle. It stays 0 when no answer arrived.
        lib->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
        lib->easyCleanup(curl);
        // Tested before the general failure, because a refusal by Append reaches curl's result as
        // a mere write error.
        if (code == CURLE_FILESIZE_EXCEEDED || body.tooLarge) {
            response.body.clear();
            response.error =
                "the answer is larger than the limit of " + std::to_string(request.maxBodyBytes) + " bytes";
            return response;
        }
        if (code != CURLE_OK) {
            // curl's own texts name hosts and ports at most, never the query.
            response.error = errorBuffer[0] != '\0' ? errorBuffer : lib->easyStrerror(code);
            if (code == CURLE_OPERATION_TIMEDOUT) response.error = "timed out: " + response.error;
            return response;
        }
        // Redirects are not followed, so a 301 ends here as "HTTP status 301", with its body kept;
        // a 204 is ok with an empty body.
        response.ok = response.status >= 200 && response.status < 300;
        if (!response.ok) response.error = "HTTP status " + std::to_string(response.status);
        return response;
    }

    std::mutex mutex_;
    std::condition_variable idle_;
    std::vector<std::thread> threads_;
    std::vector<std::thread> finished_;
    int running_ = 0;
};

Requests& Instance() {
    static Requests requests;
    return requests;
}

}  // namespace

std::optional<UrlParts> ParseUrl(std::string_view text) {
    const detail::CurlLibrary* lib = detail::Curl();
    if (lib == nullptr) return std::nullopt;
    CURLU* url = lib->url();
    if (url == nullptr) return std::nullopt;
    // curl needs a terminated string, which a string_view does not promise.
    const std::string whole(text);
    std::optional<UrlParts> parts;
    // No guessing of a scheme: "localhost/api" is no URL here.
    if (lib->urlSet(url, CURLUPART_URL, whole.c_str(), 0) == CURLUE_OK) {
        auto part = [lib, url](CURLUPart which) -> std::optional<std::string> {
            char* value = nullptr;
            // A missing part is reported as an error code, which becomes nullopt here. A part that
            // is found belongs to the caller, hence the copy and the free.
            if (lib->urlGet(url, which, &value, 0) != CURLUE_OK || value == nullptr) return std::nullopt;
            std::string copy(value);
            lib->free(value);
            return copy;
        };
        UrlParts found;
        found.scheme = part(CURLUPART_SCHEME).value_or("");
        found.host = part(CURLUPART_HOST).value_or("");
        found.hasUserInfo = part(CURLUPART_USER) || part(CURLUPART_PASSWORD) || part(CURLUPART_OPTIONS);
        found.hasQueryOrFragment = part(CURLUPART_QUERY) || part(CURLUPART_FRAGMENT);
        // Without both a scheme and a host the result stays nullopt, even if curl accepted the
        // text.
        if (!found.scheme.empty() && !found.host.empty()) parts = std::move(found);
    }
    lib->urlCleanup(url);
    return parts;
}

void HttpGet(HttpRequest request, std::function<void(const HttpResponse&)> done) {
    Instance().Start(std::move(request), std::move(done));
}

int HttpRequestsInFlight() {
    return Instance().running();
}

void WaitForHttpRequests() {
    Instance().WaitAll();
}

}  // namespace engine::native
