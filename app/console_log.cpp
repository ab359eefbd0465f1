/*
 * Wraps spdlog's pattern formatter so that rich-text tags are gone before a line is laid out. The
 * wrapper strips the text into a local buffer, points a copy of the message at it and passes that
 * copy on, leaving the caller's message unchanged.
 */
#include "app/console_log.h"

#include <spdlog/pattern_formatter.h>
#include <spdlog/spdlog.h>

#include <string>

namespace app {
namespace {

// Matching is case-sensitive; "color=red" passes, a bare "color" does not.
bool IsRichTextTag(std::string_view tag) {
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/color" || tag == "/size")
        return true;
    return tag.starts_with("color=") || tag.starts_with("size=");
}

// Appends text to out without its rich-text tags.
void AppendPlainText(std::string_view text, spdlog::memory_buf_t& out) {
    std::size_t from = 0;
    for (std::size_t open = text.find('<'); open != std::string_view::npos; open = text.find('<', open + 1)) {
        const std::size_t close = text.find('>', open);
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        // In "a<b <i>x" the first bracket pairs up as "b <i"; skipping it lets the search reach
        // the real tag, and from stays put so the skipped text is still copied.
        if (tag.find('<') != std::string_view::npos || !IsRichTextTag(tag)) continue;
        out.append(text.data() + from, text.data() + open);
        from = close + 1;
        open = close;
    }
    out.append(text.data() + from, text.data() + text.size());
}

class PlainTextFormatter final : public spdlog::formatter {
  public:
    explicit PlainTextFormatter(std::unique_ptr<spdlog::formatter> inner) : inner_(std::move(inner)) {}

    void format(const spdlog::details::log_msg& message, spdlog::memory_buf_t& dest) override {
        // The inline buffer holds any ordinary line, so logging stays off the heap.
        spdlog::memory_buf_t plain;
        AppendPlainText(std::string_view(message.payload.data(), message.payload.size()), plain);
        spdlog::details::log_msg stripped = message;
        // The payload is only a view, so plain must outlive the inner format call.
        stripped.payload = spdlog::string_view_t(plain.data(), plain.size());
        inner_->format(stripped, dest);
    }

    std::unique_ptr<spdlog::formatter> clone() const override {
        // The inner formatter has a single owner, so a clone needs its own.
        return std::make_unique<PlainTextFormatter>(inner_->clone());
    }

  private:
    std::unique_ptr<spdlog::formatter> inner_;
};

}  // namespace

std::unique_ptr<spdlog::formatter> MakeConsoleLogFormatter() {
    return std::make_unique<PlainTextFormatter>(std::make_unique<spdlog::pattern_formatter>("[%l] %v"));
}

void SetUpConsoleLog(std::string_view level) {
    spdlog::set_formatter(MakeConsoleLogFormatter());
    // spdlog turns an unknown name into off.
    if (!level.empty()) spdlog::set_level(spdlog::level::from_str(std::string(level)));
}

}  // namespace app
