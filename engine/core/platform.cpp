#include "engine/core/platform.h"

#include <chrono>

namespace engine {

double HeadlessPlatform::Seconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
