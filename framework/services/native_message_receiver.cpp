/*
 * Turns a method name and a text from the native side into framework events. ReceiveNativeMessage
 * picks a handler from a fixed table; apart from OnShare, the handlers split the text at "|", take
 * the first field as the keyword and check the fields that the keyword needs before calling the
 * event. Product ids lose the package name on the way. A keyword that a handler does not know
 * raises nothing and logs nothing. The handlers are static and keep no state between messages.
 */
#include "framework/services/native_message_receiver.h"

#include <spdlog/spdlog.h>
#include <cctype>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/load_phases.h"
#include "engine/core/scene_object.h"
#include "framework/core/events.h"
#include "framework/services/internal.h"

namespace Tavrin {
namespace {

// The fields are views into the text, so the text must outlive them. There is at least one field,
// which lets callers read element 0 unchecked: an empty text gives one empty field, "A|" gives "A"
// and an empty one, and "A||B" gives three.
std::vector<std::string_view> Split(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        fields.push_back(
            text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return fields;
        start = bar + 1;
    }
}

// The fields 1..count of a message whose keyword takes `count` of them, or nothing (with the error
// logged) when the message is too short. Fields past them are not read.
std::optional<std::vector<std::string_view>> Arguments(const std::vector<std::string_view>& fields,
                                                       std::size_t count, std::string_view method,
                                                       std::string_view text) {
    // One more than count, because field 0 is the keyword. "ValidProductReceived|gems|Gems" with a
    // count of 3 has 3 fields where 4 are needed, and the log reports 2 of the 3.
    if (fields.size() < count + 1) {
        spdlog::error("Native message <b>{}</b> \"{}\" has {} of the {} fields its keyword needs; ignored",
                      method, text, fields.size() - 1, count);
        return std::nullopt;
    }
    return std::vector<std::string_view>(fields.begin() + 1,
                                         fields.begin() + 1 + static_cast<std::ptrdiff_t>(count));
}

// Letter case does not matter, but nothing else is forgiven: "TRUE" is true, while "1", an empty
// text or " true" with its space gives no value, which callers must keep apart from false.
std::optional<bool> ParseBool(std::string_view text) {
    auto equalsIgnoringCase = [text](std::string_view word) {
        if (text.size() != word.size()) return false;
        // Only the text is lowered, so the word has to be given in lower case. The cast is needed
        // because tolower is undefined for the negative values a plain char can hold.
        for (std::size_t i = 0; i < word.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
        return true;
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    return std::nullopt;
}

}  // namespace

NativeMessageReceiver& NativeMessageReceiver::CreateInstance() {
    engine::SceneObject* object = engine::SceneObject::Find(Events::instanceName);
    if (object == nullptr) object = engine::SceneObject::Create(std::string(Events::instanceName));
    // Looking for the component before adding one makes repeated calls return the same receiver
    // instead of stacking a second one on the object.
    if (auto* existing = object->GetComponent<NativeMessageReceiver>()) return *existing;
    return object->AddComponent<NativeMessageReceiver>();
}

void NativeMessageReceiver::RegisterLoadPhase() {
    engine::LoadPhases::Register(engine::LoadPhase::AfterFirstScene, "Tavrin.NativeMessageReceiver",
                                 [] { CreateInstance(); });
}

// True means that the method name is known, not that an event was raised: a text with an unknown
// keyword or too few fields still gives true. Names must match exactly, letter case included.
bool NativeMessageReceiver::ReceiveNativeMessage(std::string_view method, std::string_view text) {
    using Message = void (*)(std::string_view);
    static constexpr std::pair<std::string_view, Message> kMessages[] = {
        {"OnNotifications", &OnNotifications}, {"OnPrivacy", &OnPrivacy}, {"OnPromotion", &OnPromotion},
        {"OnPurchase", &OnPurchase},           {"OnRestore", &OnRestore}, {"OnShare", &OnShare},
    };
    for (const auto& [name, message] : kMessages) {
        if (name != method) continue;
        message(text);
        return true;
    }
    return false;
}

std::string NativeMessageReceiver::NormalizeProductId(std::string_view id) {
    const std::string prefix = Internal::GetPackageName() + ".";
    std::string result(id);
    // The search resumes where the erase happened, so prefixes in a row go too: with package
    // "a.b", "a.b.a.b.gems" becomes "a.b.gems" and then "gems". The dot keeps the prefix from
    // being empty, so each pass shortens the text and the loop ends.
    for (std::size_t at = result.find(prefix); at != std::string::npos; at = result.find(prefix, at))
        result.erase(at, prefix.size());
    return result;
}

void NativeMessageReceiver::OnNotifications(std::string_view parameters) {
    const std::string_view keyword = Split(parameters)[0];
    if (keyword == "Accepted")
        Events::NotificationsPermissionsAccepted.Call();
    else if (keyword == "Rejected")
        Events::NotificationsPermissionsRejected.Call();
}

void NativeMessageReceiver::OnPrivacy(std::string_view parameters) {
    const std::string_view keyword = Split(parameters)[0];
    if (keyword == "Accepted")
        Events::PrivacyAccepted.Call();
    else if (keyword == "Rejected")
        Events::PrivacyRejected.Call();
}

void NativeMessageReceiver::OnPromotion(std::string_view parameters) {
    const auto fields = Split(parameters);
    const std::string_view keyword = fields[0];
    if (keyword == "Showed") {
        const auto arguments = Arguments(fields, 1, "OnPromotion", parameters);
        if (!arguments) return;
        const auto flag = ParseBool((*arguments)[0]);
        if (!flag) {
            spdlog::error("Native message <b>OnPromotion</b>: \"{}\" is not a boolean", (*arguments)[0]);
            return;
        }
        Events::PromotionShowed.Call(*flag);
    } else if (keyword == "Hidden") {
        Events::PromotionHidden.Call();
    } else if (keyword == "Failed") {
        Events::PromotionFailed.Call();
    }
}

void NativeMessageReceiver::OnPurchase(std::string_view parameters) {
    const auto fields = Split(parameters);
    const std::string_view keyword = fields[0];
    if (keyword == "Succeed") {
        Events::PurchaseSucceed.Call();
    } else if (keyword == "Failed") {
        Events::PurchaseFailed.Call();
    } else if (keyword == "Cancelled") {
        Events::PurchaseCancelled.Call();
    } else if (keyword == "InvalidProductReceived") {
        if (const auto id = Arguments(fields, 1, "OnPurchase", parameters))
            Events::PurchaseInvalidProductReceived.Call(NormalizeProductId((*id)[0]));
    } else if (keyword == "ValidProductReceived") {
        // "ValidProductReceived|a.b.gems|Gems|0.99" with package "a.b" raises the event with
        // "gems", "Gems" and "0.99". Only the id is normalized; title and price pass as received,
        // copied because the views last no longer than the text.
        const auto product = Arguments(fields, 3, "OnPurchase", parameters);
        if (!product) return;
        const std::vector<std::string_view>& idTitlePrice = *product;
        Events::PurchaseValidProductReceived.Call(NormalizeProductId(idTitlePrice[0]),
                                                  std::string(idTitlePrice[1]), std::string(idTitlePrice[2]));
    }
}

void NativeMessageReceiver::OnRestore(std::string_view parameters) {
    const auto fields = Split(parameters);
    const std::string_view keyword = fields[0];
    if (keyword == "Succeed") {
        if (const auto id = Arguments(fields, 1, "OnRestore", parameters))
            Events::RestoreSucceed.Call(NormalizeProductId((*id)[0]));
    } else if (keyword == "Failed") {
        Events::RestoreFailed.Call();
    }
}

// "Succeed|x" therefore matches nothing here, while OnPurchase would read it as "Succeed".
void NativeMessageReceiver::OnShare(std::string_view parameter) {
    if (parameter == "Succeed")
        Events::ShareSucceed.Call();
    else if (parameter == "Failed")
        Events::ShareFailed.Call();
    else if (parameter == "Cancelled")
        Events::ShareCancelled.Call();
}

}  // namespace Tavrin
