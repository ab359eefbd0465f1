#include "engine/assets/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <system_error>
#include <type_traits>

namespace engine::assets {
namespace {

using nlohmann::json;

// Deeper documents go to nlohmann, whose parser keeps no recursion on the stack.
constexpr int kDeepestRead = 200;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A reader that gives up (returns false) at the first thing it does not read exactly as nlohmann
// would, leaving that case and its error message to nlohmann.
class PlainJsonReader {
  public:
    PlainJsonReader(std::string_view text, int maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth) {}

    // Anything but white space after the value refuses the text, so "1 2" fails at the 2.
    bool Document(json& out) {
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

  private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // depth counts the containers already open: the document's own value has 0, and a list there
    // is read at 1. With maxDepth 1, [1] is read and [[1]] is refused at the inner bracket; with 0
    // only scalars pass.
    bool Value(json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '[':
                return List(out, depth + 1);
            case '{':
                return Map(out, depth + 1);
            case '"': {
                std::string text;
                if (!String(text)) return false;
                out = std::move(text);
                return true;
            }
            case 't':
                return Word("true", out, json(true));
            case 'f':
                return Word("false", out, json(false));
            case 'n':
                return Word("null", out, json(nullptr));
            default:
                return Number(out);
        }
    }

    // The length is compared first, so the view never runs past the end. "truex" matches here and
    // is refused by the caller, which finds the x.
    bool Word(std::string_view word, json& out, json value) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
            return false;
        p_ += word.size();
        out = std::move(value);
        return true;
    }

    bool List(json& out, int depth) {
        if (depth > maxDepth_) return false;
        ++p_;
        out = json::array();
        json::array_t& list = out.get_ref<json::array_t&>();
        SkipSpace();
        // The empty list is settled before the loop, which wants a value each time round; so [1,]
        // is refused, as ']' starts no value.
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            SkipSpace();
            // The element is built in its place in the list; nested reads grow only their own
            // containers, so the reference stays valid meanwhile.
            if (!Value(list.emplace_back(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_++ != ',') return false;
        }
    }

    bool Map(json& out, int depth) {
        if (depth > maxDepth_) return false;
        ++p_;
        out = json::object();
        json::object_t& map = out.get_ref<json::object_t&>();
        SkipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        std::string key;
        for (;;) {
            SkipSpace();
            // A quote is required after a comma too, so {"a":1,} is refused. String clears key
            // first, so one buffer serves each pair.
            if (p_ == end_ || *p_ != '"' || !String(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_++ != ':') return false;
            SkipSpace();
            // A repeated key keeps its first place and takes the last value, as nlohmann's does.
            if (!Value(map[key], depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_++ != ',') return false;
        }
    }

    // Steps over one well-formed UTF-8 sequence of two to four bytes, the forms nlohmann takes.
    bool SkipUtf8() {
        const auto lead = static_cast<unsigned char>(*p_);
        int length = 0;
        // The narrowed ranges rule out overlong forms (after E0 and F0), surrogates (after ED) and
        // code points above U+10FFFF (after F4). E2 82 AC has length 3 and passes; E0 80 80 fails,
        // as 80 is below A0.
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // Tested before the loop reads ahead, so a sequence cut off by the end of the text is
        // refused.
        if (end_ - p_ < length) return false;
        for (int i = 1; i < length; ++i) {
            const auto c = static_cast<unsigned char>(p_[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return false;
        }
        p_ += length;
        return true;
    }

    // Escapes other than \u are read here; \u escapes, which nlohmann turns into UTF-8, are left to it.
    bool String(std::string& out) {
        ++p_;
        // run marks the first character not yet copied; plain stretches are appended whole at an
        // escape or at the closing quote. For a\nb between quotes, "a" is appended, then a line
        // feed, and run starts again at b.
        const char* run = p_;
        out.clear();
        while (p_ != end_) {
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                out.append(run, p_);
                ++p_;
                return true;
            }
            // JSON wants control characters escaped, so a raw line break inside a string is
            // refused.
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!SkipUtf8()) return false;
                // The sequence stays part of the current run and is copied with it.
                continue;
            }
            if (c != '\\') {
                ++p_;
                continue;
            }
            out.append(run, p_);
            if (++p_ == end_) return false;
            switch (*p_) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                default:
                    return false;
            }
            run = ++p_;
        }
        return false;
    }

    // JSON's number grammar; integers as nlohmann types them (unsigned unless negative), and
    // only those that fit, other numbers as the nearest double, as strtod gives it.
    bool Number(json& out) {
        const char* start = p_;
        const bool negative = *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_ || !IsDigit(*p_)) return false;
        // A leading zero stands alone: in 012 reading stops after the 0, and the caller refuses
        // the 1.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            if (++p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            // An exponent makes even a whole value a double: 1e2 is read as 100.0.
            integer = false;
            if (++p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !IsDigit(*p_)) return false;
            while (p_ != end_ && IsDigit(*p_)) ++p_;
        }
        // -5 becomes signed and 5 unsigned. 18446744073709551616, one past the largest unsigned
        // 64-bit value, is refused by Convert instead of turning into a double.
        if (integer && negative) return Convert<std::int64_t>(start, out);
        if (integer) return Convert<std::uint64_t>(start, out);
        return Convert<double>(start, out);
    }

    template <class T>
    bool Convert(const char* start, json& out) {
        T value{};
        const std::from_chars_result read = std::from_chars(start, p_, value);
        // ec reports a number outside T's range; a stop before p_ would mean that less was
        // converted than the grammar accepted. Both are refusals.
        if (read.ec != std::errc() || read.ptr != p_) return false;
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value)) return false;
        }
        out = value;
        return true;
    }

    const char* p_;
    const char* end_;
    int maxDepth_;
};

}  // namespace

std::optional<json> TryParseJsonText(std::string_view text, int maxDepth) {
    json document;
    // A caller may lower the depth limit but not raise it past kDeepestRead, which bounds the
    // recursion through Value, List and Map.
    PlainJsonReader reader(text, std::min(maxDepth, kDeepestRead));
    if (!reader.Document(document)) return std::nullopt;
    return document;
}

json ParseJsonText(std::string_view text) {
    if (std::optional<json> document = TryParseJsonText(text, kDeepestRead)) return std::move(*document);
    // Parses again from the first character; malformed text makes nlohmann throw its own parse
    // error here.
    return json::parse(text.begin(), text.end());
}

}  // namespace engine::assets
