/*
 * Builds the message and key path of data errors: readers push and pop path segments on a
 * ReadContext, and Fail throws with the segments still open at that moment.
 */
#include "engine/data/data_error.h"

namespace engine::data {
namespace {

std::string Compose(const std::string& source, const std::string& keyPath, const std::string& reason) {
    std::string message;
    if (!source.empty()) message += source + ": ";
    if (!keyPath.empty()) message += keyPath + ": ";
    return message + reason;
}

}  // namespace

// The base class is initialised before the members, so Compose sees the three strings before they
// are moved from.
DataError::DataError(std::string source, std::string keyPath, std::string reason)
    : std::runtime_error(Compose(source, keyPath, reason)),
      source_(std::move(source)),
      keyPath_(std::move(keyPath)),
      reason_(std::move(reason)) {}

std::string ReadContext::KeyPath() const {
    std::string text;
    for (const Segment& segment : path_) {
        if (segment.index != kNoIndex) {
            text += '[' + std::to_string(segment.index) + ']';
        } else {
            // No leading dot: index 0 then key x gives [0].x, key x alone gives x.
            if (!text.empty()) text += '.';
            text += segment.key;
        }
    }
    return text;
}

void ReadContext::Fail(std::string reason) const {
    throw DataError(std::string(source_), KeyPath(), std::move(reason));
}

}  // namespace engine::data
