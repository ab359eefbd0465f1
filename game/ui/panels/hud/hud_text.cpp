/*
 * Expands numbered placeholders in a label's template and passes the result on when it differs
 * from the last one. ShowPosition turns a number into digits and a suffix, Show builds the filled
 * text in the scratch string, and the shown string is what it is compared with.
 */
#include "game/ui/panels/hud/hud_text.h"

#include <array>
#include <charconv>

#include "framework/entities/text.h"
#include "game/tools.h"

namespace Tavrin::Application::Panels {

namespace {
// Room for the longest label ("LEVEL 2147483647", "21st") without growing.
constexpr std::size_t kReserved = 64;
}  // namespace

HudText::HudText() {
    scratch_.reserve(kReserved);
    shown_.reserve(kReserved);
}

void HudText::Fill(std::string& out, std::string_view pattern, std::span<const std::string_view> values) {
    out.clear();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i + 1);
            std::size_t index = 0;
            const char* first = pattern.data() + i + 1;
            const char* last = close == std::string_view::npos ? first : pattern.data() + close;
            const auto [end, error] = std::from_chars(first, last, index);
            // The whole text between the braces must parse as an index. With the values "3" and
            // "rd", "{0}{1}" becomes "3rd", while "{x}", "{}" or an unclosed brace is copied
            // character by character.
            if (close != std::string_view::npos && error == std::errc() && end == last &&
                index < values.size()) {
                out.append(values[index]);
                // The loop's increment then steps past the closing brace.
                i = close;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
}

void HudText::Show(Tavrin::Entities::Text& text, std::span<const std::string_view> values) {
    Fill(scratch_, text.parameter, values);
    // An empty shown string means nothing was shown yet, so it does not count as a match.
    if (scratch_ == shown_ && !shown_.empty()) return;
    shown_.assign(scratch_);
    text.SetValue(shown_);
}

void HudText::ShowPosition(Tavrin::Entities::Text& text, int position) {
    // An int needs at most 11 characters with its sign, so the conversion fits.
    std::array<char, 16> digits{};
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), position);
    const std::string suffix = Tools::GetRacePositionPrefix(position);
    const std::array<std::string_view, 2> values{
        std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())), suffix};
    Show(text, values);
}

}  // namespace Tavrin::Application::Panels
