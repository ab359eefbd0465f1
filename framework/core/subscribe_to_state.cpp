/*
 * Cuts handler names into words at their capitals and uses the result to pick the handler list of
 * a state. Two passes put spaces between words, Words() collects the pieces, and
 * SplitStateMethodName() takes the last one as the event and joins the rest into the state.
 * SubscribeMethod() looks both up in the machine and appends the handler; the two attribute
 * classes differ only in the prefix they pass.
 */
#include "framework/core/subscribe_to_state.h"

#include <cctype>
#include <vector>

#include "framework/core/exception.h"
#include "framework/core/state.h"

namespace Tavrin::Attributes {

namespace {

// The cast matters because islower is undefined for a negative char. Digits and punctuation count
// as not lowercase, so the passes below treat them like capitals.
bool IsLower(char c) {
    return std::islower(static_cast<unsigned char>(c)) != 0;
}

// "XMLEnter" -> "XML Enter": a space before a capital that starts a word after capitals...
std::string SplitBeforeWordStarts(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        // In "GameUIExit" the match is "IEx", giving "GameUI Exit"; the boundary between "Game"
        // and "UI" is left to the second pass.
        if (i + 2 < text.size() && !IsLower(text[i]) && !IsLower(text[i + 1]) && IsLower(text[i + 2])) {
            out += text[i];
            out += ' ';
            out += text[i + 1];
            out += text[i + 2];
            i += 3;
        } else {
            out += text[i++];
        }
    }
    return out;
}

// ...then "ChestEnter" -> "Chest Enter": a space between a lowercase letter and what follows.
std::string SplitAfterLowercase(std::string_view text) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 1 < text.size() && IsLower(text[i]) && !IsLower(text[i + 1])) {
            out += text[i];
            out += ' ';
            out += text[i + 1];
            i += 2;
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    const std::string spaced = SplitAfterLowercase(SplitBeforeWordStarts(text));
    std::size_t start = 0;
    // An empty text makes one round that adds nothing. After the last word start becomes size + 1,
    // which ends the loop.
    while (start <= spaced.size()) {
        std::size_t end = spaced.find(' ', start);
        if (end == std::string::npos) end = spaced.size();
        // Neighbouring spaces would give an empty piece, which must not become a word.
        if (end > start) words.emplace_back(spaced.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::string Lowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// The event keeps its own spelling for error messages; only the list lookup uses lower case.
std::string StateMethodName::list() const {
    return Lowercase(event);
}

std::optional<StateMethodName> SplitStateMethodName(std::string_view methodName, std::string_view prefix) {
    if (!methodName.starts_with(prefix)) return std::nullopt;
    const std::vector<std::string> words = Words(methodName.substr(prefix.size()));
    StateMethodName split;
    if (!words.empty()) split.event = words.back();
    // Joining without spaces restores the state's spelling: "Level2Enter" becomes "Level", "2",
    // "Enter", so the state is "Level2" and the event "Enter". A single word leaves the state
    // empty.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) split.state += words[i];
    return split;
}

void SubscribeMethod(IStateMachine& machine, std::string_view methodName, const Handler<>& handler,
                     std::string_view prefix) {
    const std::optional<StateMethodName> split = SplitStateMethodName(methodName, prefix);
    // StateSubscriptions throws for such a name, while here a table simply goes on to its next
    // line.
    if (!split) return;
    if (!machine.ContainsState(split->state)) {
        throw Exception("There is no state " + split->state +
                        "\nPlease make sure you are using right method name convention:"
                        "\nGlobalStateNameEnter or UIStateMenuExit");
    }
    Delegate<>* list = machine.GetState(split->state).HandlerList(split->list());
    // The list is checked before the handler is added, so an unknown event word changes nothing in
    // the state.
    if (list == nullptr) throw Exception("Not supported event " + split->event);
    *list += handler;
}

void SubscribeToGlobalStateAttribute::Subscribe(IStateMachine& machine, std::string_view methodName,
                                                const Handler<>& handler) {
    SubscribeMethod(machine, methodName, handler, prefix);
}

void SubscribeToGlobalStateAttribute::Subscribe(IStateMachine& machine,
                                                std::initializer_list<StateMethod> methods) {
    // Lines are bound one at a time, so those before a line that throws stay bound.
    for (const StateMethod& method : methods) SubscribeMethod(machine, method.name, method.handler, prefix);
}

void SubscribeToUIStateAttribute::Subscribe(IStateMachine& machine, std::string_view methodName,
                                            const Handler<>& handler) {
    SubscribeMethod(machine, methodName, handler, prefix);
}

void SubscribeToUIStateAttribute::Subscribe(IStateMachine& machine,
                                            std::initializer_list<StateMethod> methods) {
    for (const StateMethod& method : methods) SubscribeMethod(machine, method.name, method.handler, prefix);
}

}  // namespace Tavrin::Attributes
