#pragma once

#include <cstdint>
#include <string_view>

namespace engine::fx {

class Animator;

// A parameter named once by game code that sets it every frame: the animator finds it by name in
// its controller the first time, then by its place until it is given another controller. Keep one
// per animator it is used with.
class AnimatorParameterRef {
  public:
    constexpr explicit AnimatorParameterRef(std::string_view name) : name_(name) {}
    std::string_view name() const { return name_; }

  private:
    friend class Animator;
    std::string_view name_;
    std::uint64_t controllerSerial_ = 0;  // no controller setting has serial 0
    int index_ = -1;
    int type_ = -1;  // the ParameterType it was looked up as
};

}  // namespace engine::fx
