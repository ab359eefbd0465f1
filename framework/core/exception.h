#pragma once

#include <stdexcept>

namespace Tavrin {

// The one failure type of the framework and the game: fixed English messages, never caught on the
// way up unless a caller knows how to recover.
class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace Tavrin
