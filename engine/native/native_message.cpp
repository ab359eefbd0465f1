/*
 * Carries text messages to the components of a named scene object. SendNativeMessage only queues
 * the message; the lookup happens in DeliverNativeMessage when the queue runs it, so the target is
 * whatever bears the name at that moment.
 */
#include "engine/native/native_message.h"

#include <spdlog/spdlog.h>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/native/main_thread_queue.h"

namespace engine::native {

void SendNativeMessage(NativeMessage message) {
    MainThreadQueue::Post([message = std::move(message)] { DeliverNativeMessage(message); });
}

bool DeliverNativeMessage(const NativeMessage& message) {
    // Without a world there is nothing to search, and the message is dropped like one for an
    // unknown object.
    SceneObject* target = World::CurrentOrNull() ? SceneObject::Find(message.object) : nullptr;
    if (target == nullptr) {
        spdlog::warn("native message {}.{} dropped: no object <b>{}</b>", message.object, message.method,
                     message.object);
        return false;
    }
    bool taken = false;
    for (const auto& component : target->components()) {
        auto* receiver = dynamic_cast<MessageReceiver*>(component.get());
        if (receiver == nullptr) continue;
        try {
            // The loop goes on after a taker, so several receivers can act on one message.
            if (receiver->ReceiveNativeMessage(message.method, message.text)) taken = true;
        } catch (const std::exception& e) {
            // A bad result from the native side must not take the game down with it.
            spdlog::error("native message {}.{} failed: {}", message.object, message.method, e.what());
            // The method was recognized but failed, so the "has no method" warning below would
            // mislead.
            taken = true;
        }
    }
    if (!taken)
        spdlog::warn("native message dropped: <b>{}</b> has no method <b>{}</b>", message.object,
                     message.method);
    return taken;
}

}  // namespace engine::native
