#pragma once

#include <string>
#include <string_view>

// Native results come back as text messages addressed to a scene object by name and a method by
// name, with one text argument ("events", "OnPurchase", "Succeed").
namespace engine::native {

struct NativeMessage {
    std::string object;  // name of the receiving scene object
    std::string method;  // e.g. "OnPurchase"
    std::string text;    // the argument, often "|"-separated fields
};

// A component that takes native messages; every such component of the addressed object gets them.
class MessageReceiver {
  public:
    virtual ~MessageReceiver() = default;
    // Returns false when the method is not one of the receiver's.
    virtual bool ReceiveNativeMessage(std::string_view method, std::string_view text) = 0;
};

// Queues the message for the main thread (callable from any thread); delivered at the next Pump of
// the main-thread queue.
void SendNativeMessage(NativeMessage message);
// Delivers now to the receivers on the first active object of that name. A missing object or a
// method no receiver takes is logged as a warning and dropped. Returns whether one took it.
bool DeliverNativeMessage(const NativeMessage& message);

}  // namespace engine::native
