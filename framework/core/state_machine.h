#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/core/events.h"
#include "framework/core/exception.h"
#include "framework/core/state.h"
#include "framework/core/type_name.h"

namespace Tavrin {

// One state class of a machine's registration table: what the machine needs to make and key it.
template <class T>
struct StateEntry {
    std::string_view name;    // bare class name
    bool isAbstract = false;  // never registered
    bool isGeneric = false;   // a class template instance: refused
    std::unique_ptr<T> (*create)() = nullptr;

    template <class S>
    static constexpr StateEntry Of() {
        static_assert(std::is_base_of_v<T, S> && !std::is_same_v<T, S>,
                      "a state class derives from the state type");
        StateEntry entry;
        entry.name = BareTypeName<S>();
        entry.isAbstract = std::is_abstract_v<S>;
        entry.isGeneric = entry.name.find('<') != std::string_view::npos;
        if constexpr (!std::is_abstract_v<S>) {
            entry.create = []() -> std::unique_ptr<T> { return std::make_unique<S>(); };
        }
        return entry;
    }
};

// The state classes one class declares, in declaration order.
template <class T>
using StateTable = std::span<const StateEntry<T>>;
// The tables of a class chain, the most derived class first.
template <class T>
using StateTables = std::initializer_list<StateTable<T>>;

// A machine whose states are objects of classes deriving from T, registered under their bare class
// names. A switch can run the old state's exit and the new one's enter separately; the history
// keeps the last three states left. The machine leaves its state, without exit, on PreReset.
template <class T>
class StateMachine : public IStateMachine {
    static_assert(std::is_base_of_v<State, T>);

  public:
    // Bit 1: call the previous state's exit; bit 2: call the next state's enter.
    enum SwitchType : int { NoEvents = 0, FirePrevExitEvent = 1, FireNextEnterEvent = 2, Regular = 3 };

    static constexpr std::size_t kHistoryCapacity = 3;

    using IStateMachine::ChangeState;
    using IStateMachine::GetState;
    using IStateMachine::Init;

    ~StateMachine() override { Events::PreReset -= Handler<>::Of<&StateMachine::OnPreReset>(this); }
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Previously current states, oldest first; an entry is null when it was saved with no state.
    const std::vector<T*>& statesHistory() const { return statesHistory_; }
    const std::string& currentStateName() const { return currentStateName_; }
    T* currentState() const { return currentState_; }
    const std::type_info& machineStateType() const { return typeid(T); }
    // Grows whenever a machine of T is made or its current state changes: while it stays the same,
    // every machine of T keeps its state, so answers drawn from their states may be kept.
    static std::uint64_t stateChanges() { return stateChanges_; }

    void Init(std::string_view stateName) override {
        T* state = Find(stateName);
        if (state == nullptr) throw Exception(MissingStateMessage(stateName));
        currentState_ = state;
        ++stateChanges_;
        currentStateName_ = std::string(stateName);
        state->OnEnter(nullptr);
        ClearStatesHistory();
        SaveCurrentStateToHistory();
    }

    void ChangeState(std::string_view stateName) override { SwitchToState(stateName); }
    void BackToPreviousState() override { ChangeToPreviousState(); }

    bool ContainsState(std::string_view stateName) const override { return states_.contains(stateName); }
    bool ContainsState(const std::type_info& type) const { return ContainsState(BareTypeName(type)); }
    template <class S>
    bool ContainsState() const {
        return ContainsState(BareTypeName<S>());
    }

    T& GetState(std::string_view stateName) override {
        T* state = Find(stateName);
        if (state == nullptr) throw Exception(MissingStateMessage(stateName));
        return *state;
    }
    T& GetState(const std::type_info& type) { return GetState(BareTypeName(type)); }

    // True when the current state is an S or derives from it.
    template <class S>
    bool IsState() const {
        return dynamic_cast<const S*>(currentState_) != nullptr;
    }
    // True when the current state's exact class is one of these.
    bool IsState(std::initializer_list<std::type_index> types) const {
        if (currentState_ == nullptr) return false;
        const std::type_index current(typeid(*currentState_));
        return std::find(types.begin(), types.end(), current) != types.end();
    }

    virtual void ClearStatesHistory() { statesHistory_.clear(); }

    // Appends the current state, even none or a repeat; the oldest entry falls out past three.
    virtual void SaveCurrentStateToHistory() {
        statesHistory_.push_back(currentState_);
        if (statesHistory_.size() > kHistoryCapacity) statesHistory_.erase(statesHistory_.begin());
    }

    // Takes the newest history entry out; fails when the history is empty.
    virtual T* PopState() {
        if (statesHistory_.empty()) throw Exception("There is no state machines previous states");
        T* state = statesHistory_.back();
        statesHistory_.pop_back();
        return state;
    }

    // The machine loses its current state; no exit runs, the name and the history stay.
    virtual void Reset() {
        currentState_ = nullptr;
        ++stateChanges_;
    }

    // A regular switch, without saving, to the state remembered last; with nothing remembered it
    // fails (PopState). An entry saved while there was no state (after a reset) has no state to go
    // back to: nothing happens and the entry stays, so going back never crosses a reset.
    virtual void ChangeToPreviousState() {
        if (!statesHistory_.empty() && statesHistory_.back() == nullptr) return;
        T* previous = PopState();
        SwitchToState(previous->GetName(), Regular, false);
    }

    void SwitchToState(std::string_view stateName) { SwitchToState(stateName, Regular, true); }
    void SwitchToState(std::string_view stateName, bool saveCurrentStateToHistory) {
        SwitchToState(stateName, Regular, saveCurrentStateToHistory);
    }
    // The history is saved before the name is looked up. A handler that switches again from the
    // exit or the enter runs a whole nested switch; this one then finishes with what it read.
    virtual void SwitchToState(std::string_view stateName, SwitchType switchType,
                               bool saveCurrentStateToHistory) {
        if (saveCurrentStateToHistory) SaveCurrentStateToHistory();
        T* next = Find(stateName);
        if (next == nullptr) {
            const std::string from = currentState_ ? BareTypeName(typeid(*currentState_)) : std::string();
            throw Exception("Transition called from [" + from + "]\n" + MissingStateMessage(stateName));
        }
        if (next == currentState_) return;
        T* previous = currentState_;
        if ((switchType & FirePrevExitEvent) != 0 && previous != nullptr) previous->OnExit(next);
        currentState_ = next;
        ++stateChanges_;
        currentStateName_ = next->GetName();
        if ((switchType & FireNextEnterEvent) != 0) next->OnEnter(previous);
    }

    virtual void Update() {
        if (currentState_ != nullptr) currentState_->Update();
    }
    virtual void LateUpdate() {
        if (currentState_ != nullptr) currentState_->LateUpdate();
    }
    virtual void FixedUpdate() {
        if (currentState_ != nullptr) currentState_->FixedUpdate();
    }

  protected:
    // Subscribes to PreReset, then registers the states of the tables (derived class first).
    // Machines that find their states another way pass none and register their own.
    explicit StateMachine(StateTables<T> tables = {}) {
        ++stateChanges_;  // a new machine may stand where an old one stood
        statesHistory_.reserve(kHistoryCapacity + 1);
        Subscribe();
        try {
            CollectStates(tables, nullptr);
        } catch (...) {
            // No destructor runs for a machine that failed to construct: drop the subscription here.
            Events::PreReset -= Handler<>::Of<&StateMachine::OnPreReset>(this);
            throw;
        }
    }

    void Subscribe() { Events::PreReset += Handler<>::Of<&StateMachine::OnPreReset>(this); }
    virtual void OnPreReset() { Reset(); }

    // In table order: abstract classes are skipped, a generic one fails, and the first class of a
    // name wins, so a derived class's state hides a base's of the same name.
    void CollectStates(StateTables<T> tables, engine::Component* host) {
        for (const StateTable<T>& table : tables) {
            for (const StateEntry<T>& entry : table) {
                if (entry.isAbstract) continue;
                if (entry.isGeneric) {
                    throw Exception(
                        "Hosted State Machine is currently doesn't support creating state machine and "
                        "provide "
                        "host for classes which is generic typed.");
                }
                if (ContainsState(entry.name)) continue;
                RegisterState(entry.name, CreateState(entry, host));
            }
        }
    }

    // Constructs the state with its name, this machine and the host visible to its constructor.
    std::unique_ptr<T> CreateState(const StateEntry<T>& entry, engine::Component* host) {
        const State::Construction construction(entry.name, this, host);
        std::unique_ptr<T> state = entry.create();
        state->SetName(std::string(entry.name));
        state->SetStateMachine(this);
        return state;
    }

    // Adds the state under the name unless that name is taken; answers whether it was added.
    bool RegisterState(std::string_view stateName, std::unique_ptr<T> state) {
        if (ContainsState(stateName)) return false;
        states_.emplace(std::string(stateName), std::move(state));
        return true;
    }

    // The registered states by name, for machines that register their own way.
    std::map<std::string, std::unique_ptr<T>, std::less<>>& states() { return states_; }

  private:
    T* Find(std::string_view stateName) const {
        const auto found = states_.find(stateName);
        return found == states_.end() ? nullptr : found->second.get();
    }

    std::string MissingStateMessage(std::string_view stateName) const {
        return "Machine [" + BareTypeName(typeid(*this)) + "] does not have state [" +
               std::string(stateName) + "]";
    }

    std::vector<T*> statesHistory_;
    std::string currentStateName_;
    T* currentState_ = nullptr;
    std::map<std::string, std::unique_ptr<T>, std::less<>> states_;
    static inline std::uint64_t stateChanges_ = 0;
};

}  // namespace Tavrin
