#pragma once

namespace Tavrin::Serialization {

// The serializer layer's start-up registrations: the block and configuration data assets, the
// engine component and block marker serializers (also as component classes object templates may name), the
// block pool and the walk entries of the controllers and masked-pools managers. Safe to call again.
void RegisterSerializerStartup();

}  // namespace Tavrin::Serialization
