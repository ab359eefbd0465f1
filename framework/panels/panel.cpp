/*
 * Turns the UI machine's notifications into Show() and Hide() calls by looking the reported pair
 * up in a set read from asset names. Subscribe() joins the running machine and keeps its address,
 * so that leaving can tell it from a successor. Both notifications end in ProceedStateChange(),
 * and the set is loaded at Awake() or at the first lookup, whichever comes first.
 */
#include "framework/panels/panel.h"

#include <spdlog/spdlog.h>

#include <vector>

#include "engine/assets/asset_store.h"
#include "framework/controllers/base_ui_state_machine.h"
#include "framework/core/type_name.h"

namespace Tavrin::Panels {
namespace {

// The parts are views into text, which must outlive them. Neighbouring separators give an empty
// part: "A--B" splits into "A", "" and "B".
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t begin = 0;;) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(
            text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
        if (end == std::string_view::npos) return parts;
        begin = end + 1;
    }
}

}  // namespace

// A panel that never woke gets no OnDestroy: the machine is left here, where it is checked first.
Panel::~Panel() {
    LeaveMachine();
}

void Panel::Subscribe() {
    Presentation::Subscribe();
    auto& machine = Controllers::BaseUIStateMachine::GetInstance();
    // Must run before joinedMachine_ changes: LeaveMachine() compares the old address to choose
    // between releasing and forgetting.
    if (&machine != joinedMachine_) LeaveMachine();
    joinedMachine_ = &machine;
    uiMachine_.Connect(machine.stateChanging, Bind<&Panel::OnStateChanging>(this));
    uiMachine_.Connect(machine.stateUpdated, Bind<&Panel::OnStateUpdated>(this));
}

void Panel::Unsubscribe() {
    Presentation::Unsubscribe();
    LeaveMachine();
}

void Panel::OnDestroy() {
    LeaveMachine();
    Presentation::OnDestroy();
}

void Panel::LeaveMachine() {
    // A machine gone since took the handlers along.
    if (Controllers::BaseUIStateMachine::HasInstance() &&
        &Controllers::BaseUIStateMachine::GetInstance() == joinedMachine_)
        uiMachine_.Release();
    else
        uiMachine_.Forget();
    // With the address cleared, a later call from OnDestroy() or the destructor takes the Forget()
    // branch.
    joinedMachine_ = nullptr;
}

void Panel::Awake() {
    Presentation::Awake();
    LoadStates();
}

void Panel::LoadStates() {
    if (statesLoaded_) return;
    // Set before reading, so a panel without matching assets does not list the folder again at
    // each lookup.
    statesLoaded_ = true;
    // typeid sees the derived class here. The closing hyphen keeps a panel "Shop" from taking the
    // files of "ShopOffer".
    const std::string prefix = BareTypeName(typeid(*this)) + "-";
    for (const std::string& path : engine::assets::AssetStore::Main().List(dataFilesPath)) {
        // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
        const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
        if (!name.starts_with(prefix)) continue;
        const std::vector<std::string_view> parts = Split(name, '-');
        if (parts.size() < 3) {
            spdlog::error("Panel data <b>{}</b> needs three parts, <Panel>-<Screen>-<Popup>; skipped.", path);
            continue;
        }
        // Parts after the third are ignored, and the set drops repeated pairs.
        states_.emplace(std::string(parts[1]), std::string(parts[2]));
    }
}

void Panel::OnStateChanging(std::string_view screen, std::string_view popup) {
    ProceedStateChange(screen, popup);
}

void Panel::OnStateUpdated(std::string_view screen, std::string_view popup) {
    ProceedStateChange(screen, popup);
}

void Panel::ProceedStateChange(std::string_view screen, std::string_view popup) {
    if (!IsStateChangeProceedNeeded()) return;
    if (IsShowAvailableWithStates(screen, popup))
        Show();
    else
        Hide();
}

bool Panel::IsShowAvailableWithStates(std::string_view screen, std::string_view popup) {
    LoadStates();
    return states_.contains({std::string(screen), std::string(popup)});
}

bool Panel::IsShowAvailableWithStates() {
    const auto& machine = Controllers::BaseUIStateMachine::GetInstance();
    return IsShowAvailableWithStates(machine.currentStateName(), Controllers::BaseUIStateMachine::kNoPopup);
}

}  // namespace Tavrin::Panels
