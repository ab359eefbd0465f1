/*
 * Keeps one flag for the whole process, false until set.
 */
#include "engine/core/drawing.h"

namespace engine {
namespace {
bool nothingDrawn = false;
}  // namespace

bool NothingIsDrawn() {
    return nothingDrawn;
}

void SetNothingIsDrawn(bool value) {
    nothingDrawn = value;
}

}  // namespace engine
