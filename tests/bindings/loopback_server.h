/*
 * Runs a small real HTTP server on its own thread, so client code is tested over an actual socket.
 * The constructor binds and listens before it starts the thread, and base() then gives the address
 * to send to. Serve takes one connection at a time: it reads up to the blank line after the
 * headers, records the target, then answers or keeps the connection open in silence. The target
 * list is shared with the test thread under the mutex, and the stop flag is atomic. The destructor
 * stops and joins the thread before it closes the sockets.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tavrin::Testing {

// A one-answer HTTP server on 127.0.0.1 for the length of a test. It records the request target
// of every GET and answers each with the scripted status and body, or, when silent, never answers.
// Unannounced, the answer has no Content-Length: its end is the closed connection.
class LoopbackServer {
  public:
    enum class Answer { Announced, Unannounced, Silent };
    LoopbackServer(int status, std::string body, bool silent = false)
        : LoopbackServer(status, std::move(body), silent ? Answer::Silent : Answer::Announced) {}
    LoopbackServer(int status, std::string body, Answer answer)
        : status_(status),
          body_(std::move(body)),
          silent_(answer == Answer::Silent),
          announced_(answer == Answer::Announced) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 makes the kernel pick a free port, so parallel tests do not collide; getsockname
        // below reads back which one it was.
        address.sin_port = 0;
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 8);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, when the socket is listening and the fields are built, because Serve uses
        // them at once. A client that connects before the first poll waits in the listen queue.
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        // Joining comes before the closes: until the thread has ended it may still poll listener_
        // or add to held_, which has no lock of its own.
        thread_.join();
        for (int fd : held_) close(fd);
        close(listener_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // Returns a copy made under the lock, since the server thread may be appending.
    std::vector<std::string> targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }

  private:
    void Serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 20 ms limit lets an idle loop notice stop_ soon, so the destructor does not hang
            // in accept. A timeout (0) and an error (-1) both just go round again.
            if (poll(&waiting, 1, 20) <= 0) continue;
            const int client = accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[1024];
            // The headers may arrive in several pieces, so reading goes on until the blank line
            // that ends them, or until the client closes.
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t got = read(client, buffer, sizeof buffer);
                if (got <= 0) break;
                request.append(buffer, static_cast<std::size_t>(got));
            }
            // For "GET /a/?x=1 HTTP/1.1" start is 4 and the next space is at 11, so the 7
            // characters "/a/?x=1" are recorded.
            const std::size_t start = request.find(' ') + 1;
            {
                // Recorded before the answer is sent, so a client that has its answer can already
                // find its target in targets().
                std::lock_guard lock(mutex_);
                targets_.push_back(request.substr(start, request.find(' ', start) - start));
            }
            if (silent_) {
                // Kept open until the destructor: closing it here would show the client an ended
                // connection instead of silence.
                held_.push_back(client);
                continue;
            }
            const std::string length =
                announced_ ? "Content-Length: " + std::to_string(body_.size()) + "\r\n" : std::string();
            const std::string answer = "HTTP/1.1 " + std::to_string(status_) + " Scripted\r\n" + length +
                                       "Connection: close\r\n\r\n" + body_;
            // A client that stops reading closes on us: no SIGPIPE, just the end of the answer.
            for (std::size_t sent = 0; sent < answer.size();) {
                const ssize_t wrote = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (wrote <= 0) break;
                sent += static_cast<std::size_t>(wrote);
            }
            close(client);
        }
    }

    int status_;
    std::string body_;
    bool silent_;
    bool announced_ = true;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> targets_;
    std::vector<int> held_;
};

}  // namespace Tavrin::Testing
