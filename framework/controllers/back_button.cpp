/*
 * Offers a back press to the registered handlers, newest first, and then to the top popup.
 * Handlers sit in one shared vector in registration order, and Press stops at the first that
 * returns true. If none does, the popup's own back callback decides, or the state machine closes
 * the popup when no callback is linked.
 */
#include "framework/controllers/back_button.h"

#include <utility>
#include <vector>

#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/static_manager.h"
#include "framework/core/ui_state.h"

namespace Tavrin::Controllers {
namespace {

struct Entry {
    BackButton::Token token;
    BackButton::Handler handler;
};

struct Registry {
    std::vector<Entry> entries;
    BackButton::Token next = 1;
};

using Manager = StaticManager<Registry, ManagerHandlers::None>;
constexpr Manager::Definition kManager{.name = "Tavrin.Controllers.BackButton"};

Registry& State() {
    Manager::RegisterReset(kManager);
    return Manager::state();
}

}  // namespace

BackButton::Token BackButton::Register(Handler handler) {
    Registry& registry = State();
    const Token token = registry.next++;
    registry.entries.push_back({token, std::move(handler)});
    return token;
}

void BackButton::Unregister(Token token) {
    auto& entries = State().entries;
    std::erase_if(entries, [token](const Entry& e) { return e.token == token; });
}

bool BackButton::Press() {
    // A copy: a handler may register or unregister while it runs.
    const std::vector<Entry> entries = State().entries;
    // An empty handler is skipped, as calling an empty std::function throws.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->handler && it->handler()) return true;
    if (!BaseUIStateMachine::HasInstance()) return false;
    const auto& popups = BaseUIStateMachine::GetInstance().popupsStack();
    if (popups.empty()) return false;
    const UIState& top = *popups.back();
    // The callback's answer is final: on false the popup is not closed here and the press counts
    // as unused.
    if (top.backPressed != nullptr && top.screen != nullptr) return top.backPressed(*top.screen);
    BaseUIStateMachine::GetInstance().CloseCurrentPopup();
    return true;
}

}  // namespace Tavrin::Controllers
