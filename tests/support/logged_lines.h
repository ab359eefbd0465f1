#pragma once

// The lines the game logs while a test looks, beside the usual sinks.

#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavrin::test {

// Keeps the last lines logged at `least` or above from its construction to its end.
class LoggedLines {
  public:
    explicit LoggedLines(spdlog::level::level_enum least = spdlog::level::warn)
        : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(512)) {
        sink_->set_level(least);
        spdlog::default_logger()->sinks().push_back(sink_);
    }
    ~LoggedLines() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    std::vector<std::string> lines() const { return sink_->last_formatted(); }
    // The lines holding `text`.
    std::vector<std::string> With(std::string_view text) const {
        std::vector<std::string> found;
        for (std::string& line : lines())
            if (line.find(text) != std::string::npos) found.push_back(std::move(line));
        return found;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

}  // namespace tavrin::test
