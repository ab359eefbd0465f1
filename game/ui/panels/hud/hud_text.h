#pragma once

#include <span>
#include <string>
#include <string_view>

namespace Tavrin::Entities {
class Text;
}

namespace Tavrin::Application::Panels {

// Fills a text's template ("{0}{1}") every frame without allocating once warm: the filled text is
// built in storage kept between frames and handed to the label only when it changed.
class HudText {
  public:
    HudText();

    // Shows the template of `text` with "{i}" replaced by values[i]; placeholders past the values
    // stay as written.
    void Show(Tavrin::Entities::Text& text, std::span<const std::string_view> values);
    // The position and its suffix ("3", "rd").
    void ShowPosition(Tavrin::Entities::Text& text, int position);
    // Forgets what was shown, so the next Show writes even the same text.
    void Clear() { shown_.clear(); }

    const std::string& shown() const { return shown_; }

    static void Fill(std::string& out, std::string_view pattern, std::span<const std::string_view> values);

  private:
    std::string scratch_;
    std::string shown_;
};

}  // namespace Tavrin::Application::Panels
