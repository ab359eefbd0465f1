#pragma once

#include <string>
#include <string_view>

#include "engine/native/native_message.h"
#include "framework/entities/base.h"

namespace Tavrin {

// Turns the native side's result messages into framework events. Lives on the scene object
// "events"; each method parses its "|"-separated text and raises the matching event.
class NativeMessageReceiver : public Entities::Base, public engine::native::MessageReceiver {
  public:
    // The receiver's start-up hook: adds the receiver to the object "events", creating it when
    // it does not exist yet.
    static NativeMessageReceiver& CreateInstance();
    // Registers CreateInstance for the phase after the first scene.
    static void RegisterLoadPhase();

    // Dispatches by method name; false for a method that is none of the six.
    bool ReceiveNativeMessage(std::string_view method, std::string_view text) override;

    static void OnNotifications(std::string_view parameters);
    static void OnPrivacy(std::string_view parameters);
    static void OnPromotion(std::string_view parameters);
    static void OnPurchase(std::string_view parameters);
    static void OnRestore(std::string_view parameters);
    // The whole text is the keyword; it is not split.
    static void OnShare(std::string_view parameter);

    // A product id without any "<package name>." in it.
    static std::string NormalizeProductId(std::string_view id);
};

}  // namespace Tavrin
