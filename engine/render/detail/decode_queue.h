#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/bitmap.h"

namespace engine::render::detail {

struct DecodedImage {
    Bitmap pixels;
    std::string error;  // empty when decoded
};

// The one decode of a texture's file bytes: the pixels, or why not ("cannot decode" when the
// decoder gives no reason).
DecodedImage DecodeImage(std::span<const std::uint8_t> bytes);

// One decode that runs once: on a queue's thread, or on the first thread that takes it before
// any worker has started it.
class DecodeJob {
  public:
    explicit DecodeJob(std::function<DecodedImage()> decode);
    // The result: decoded on this thread when no worker has begun, else once the worker is done.
    // Call once.
    DecodedImage Take();

  private:
    friend class DecodeQueue;
    void RunOnWorker();

    std::function<DecodedImage()> decode_;
    std::atomic<bool> claimed_{false};
    std::promise<DecodedImage> done_;
    std::future<DecodedImage> result_;
};

// A few threads that decode images ahead of their first use, oldest first. Jobs are held weakly:
// one whose texture is gone by its turn is skipped. Queued jobs left when the queue ends stay to
// be decoded by whoever takes them.
class DecodeQueue {
  public:
    explicit DecodeQueue(int threads);
    ~DecodeQueue();
    DecodeQueue(const DecodeQueue&) = delete;
    DecodeQueue& operator=(const DecodeQueue&) = delete;

    void Push(const std::shared_ptr<DecodeJob>& job);

    // Two threads, shared by every texture, started at the first push.
    static DecodeQueue& Shared();

  private:
    void Work();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::weak_ptr<DecodeJob>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace engine::render::detail
