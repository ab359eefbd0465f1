#include "engine/tween/target.h"

#include <vector>

namespace engine::tween {
namespace {

// The generation each owner slot is at; a slot moves on when its owner goes and is then reused.
struct Slots {
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> free;
};

Slots& S() {
    // Never destroyed: owners in static storage may outlive any other static.
    static Slots* slots = new Slots;
    return *slots;
}

std::uint32_t Next(std::uint32_t generation) {
    return generation + 1 == 0 ? 1 : generation + 1;
}

}  // namespace

bool Target::IsAlive() const {
    const Slots& s = S();
    return generation_ != 0 && index_ < s.generations.size() && s.generations[index_] == generation_;
}

TargetOwner::TargetOwner() {
    Slots& s = S();
    std::uint32_t index = 0;
    if (s.free.empty()) {
        index = static_cast<std::uint32_t>(s.generations.size());
        s.generations.push_back(1);
    } else {
        index = s.free.back();
        s.free.pop_back();
    }
    target_ = Target(index, s.generations[index]);
}

TargetOwner::~TargetOwner() {
    Slots& s = S();
    s.generations[target_.index_] = Next(s.generations[target_.index_]);
    s.free.push_back(target_.index_);
}

}  // namespace engine::tween
