#pragma once

#include <stdexcept>
#include <string>

namespace Tavrin {

// An operation this platform does not offer; no game code calls one.
class NotImplementedException : public std::logic_error {
  public:
    explicit NotImplementedException(const std::string& operation)
        : std::logic_error("The method or operation is not implemented: " + operation) {}
};

}  // namespace Tavrin
