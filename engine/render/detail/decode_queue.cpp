/*
 * Decodes images on worker threads, or on the caller's when the pixels are needed sooner. Push
 * queues a job and wakes a worker; Take and RunOnWorker race for the job's claimed_ flag, and the
 * winner decodes. A worker hands its result over through the promise, while Take returns its own
 * directly.
 */
#include "engine/render/detail/decode_queue.h"

#include <utility>

namespace engine::render::detail {

DecodedImage DecodeImage(std::span<const std::uint8_t> bytes) {
    DecodedImage image;
    if (!image.pixels.Decode(bytes, &image.error) && image.error.empty()) image.error = "cannot decode";
    return image;
}

DecodeJob::DecodeJob(std::function<DecodedImage()> decode)
    : decode_(std::move(decode)), result_(done_.get_future()) {}

DecodedImage DecodeJob::Take() {
    // exchange returns the old value, so exactly one thread sees false and decodes; a Take that
    // comes second waits for the worker.
    if (claimed_.exchange(true)) return result_.get();
    DecodedImage image = decode_();
    decode_ = nullptr;
    return image;
}

void DecodeJob::RunOnWorker() {
    if (claimed_.exchange(true)) return;
    DecodedImage image = decode_();
    decode_ = nullptr;  // the file's bytes go before the pixels are handed over
    done_.set_value(std::move(image));
}

DecodeQueue::DecodeQueue(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

DecodeQueue::~DecodeQueue() {
    {
        // Set under the lock, so a worker between its check and its wait cannot miss the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void DecodeQueue::Push(const std::shared_ptr<DecodeJob>& job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(job);
    }
    wake_.notify_one();
}

DecodeQueue& DecodeQueue::Shared() {
    static DecodeQueue queue(2);
    return queue;
}

void DecodeQueue::Work() {
    for (;;) {
        std::shared_ptr<DecodeJob> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = jobs_.front().lock();
            jobs_.pop_front();
        }
        // Run outside the lock, so other workers can fetch jobs meanwhile; the shared pointer
        // keeps the job alive until it is done.
        if (job) job->RunOnWorker();
    }
}

}  // namespace engine::render::detail
