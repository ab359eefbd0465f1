/*
 * Carries out a handle's operations by looking up its node afresh on every call; nothing is
 * cached, so a null or stale handle simply does nothing.
 */
#include "framework/services/audio/node_handle.h"

#include "framework/services/audio/entities/node.h"

namespace Tavrin::Audio {

Entities::Node* NodeHandle::get() const {
    return Entities::Node::Resolve(index_, generation_);
}

bool NodeHandle::IsValid() const {
    return get() != nullptr;
}

// Stopping disposes the node, so this handle and its copies are stale afterwards.
void NodeHandle::Stop() const {
    if (Entities::Node* node = get()) node->Stop();
}

void NodeHandle::SetVolume(float volume) const {
    if (Entities::Node* node = get()) node->SetVolume(volume);
}

void NodeHandle::SetPitch(float pitch) const {
    if (Entities::Node* node = get()) node->SetPitch(pitch);
}

void NodeHandle::SetLoop(bool loop) const {
    if (Entities::Node* node = get()) node->SetLoop(loop);
}

}  // namespace Tavrin::Audio
