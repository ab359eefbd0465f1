#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "serializer/serializers_manager.h"

namespace Tavrin::Serialization {

// A set of component types as bits over the configured serialization types: type i is bit i mod 8
// of byte i div 8. Its text form has one character U+0100 + byte per byte up to the last non-zero
// one, so equal sets have equal short texts.
class ComponentsMask {
  public:
    static constexpr int kBitsInByte = 8;
    static constexpr int kByteToCharConvertionOffset = 256;
    static constexpr int kMaxBytes = 32;

    ComponentsMask();
    // From text: byte k = the low 8 bits of character k, for k below both lengths; the rest 0.
    explicit ComponentsMask(std::string_view text);
    explicit ComponentsMask(const std::vector<std::type_index>& types);

    void Add(std::type_index type);
    void Remove(std::type_index type);
    bool IsContaining(std::type_index type) const;
    // The configured types whose bit is set, in configuration order.
    std::vector<const ComponentType*> GetContainedTypes() const;
    // The slot of the type of that short class name in the component table of an object of this
    // mask: its rank among the contained types; -1 when the mask has no such type.
    int SlotOf(std::string_view shortName) const;
    // The text form (UTF-8 encoded); the empty mask is "".
    std::string ToString() const;

    // ceil(types / 8), from the configuration.
    static int BytesInMask();
    // Forgets the configuration read; registered with the ResetRegistry.
    static void Reset();

  private:
    static int IndexOf(std::type_index type);
    std::array<std::uint8_t, kMaxBytes> mask_{};
};

}  // namespace Tavrin::Serialization
