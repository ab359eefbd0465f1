#pragma once

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine::tween {

template <class Signature, std::size_t Capacity = 48>
class InplaceFunction;

namespace detail {
template <class T>
struct IsStdFunction : std::false_type {};
template <class S>
struct IsStdFunction<std::function<S>> : std::true_type {};
}  // namespace detail

// A copyable callable kept inside the object, so tweens and callbacks never touch the heap when they
// are stored or moved. A capture larger than Capacity bytes does not compile; capture a pointer instead.
// Empty std::function and null function pointers give an empty InplaceFunction.
template <class R, class... Args, std::size_t Capacity>
class InplaceFunction<R(Args...), Capacity> {
  public:
    InplaceFunction() noexcept = default;
    InplaceFunction(std::nullptr_t) noexcept {}

    template <class F, class D = std::decay_t<F>>
    requires(!std::is_same_v<D, InplaceFunction> && std::is_invocable_r_v<R, D&, Args...>)
        InplaceFunction(F&& f) {  // NOLINT(google-explicit-constructor): callables convert like std::function
        static_assert(sizeof(D) <= Capacity, "capture too large for an InplaceFunction: capture a pointer");
        static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned capture");
        static_assert(std::is_copy_constructible_v<D>, "InplaceFunction needs a copyable callable");
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> ||
                      detail::IsStdFunction<D>::value) {
            if (!f) return;
        }
        ::new (static_cast<void*>(buffer_)) D(std::forward<F>(f));
        ops_ = &kOps<D>;
    }

    InplaceFunction(const InplaceFunction& other) : ops_(other.ops_) {
        if (ops_) ops_->copy(buffer_, other.buffer_);
    }
    InplaceFunction(InplaceFunction&& other) noexcept : ops_(std::exchange(other.ops_, nullptr)) {
        if (ops_) ops_->move(buffer_, other.buffer_);
    }
    InplaceFunction& operator=(const InplaceFunction& other) {
        if (this != &other) {
            Clear();
            if (other.ops_) other.ops_->copy(buffer_, other.buffer_);
            ops_ = other.ops_;
        }
        return *this;
    }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Clear();
            if (other.ops_) other.ops_->move(buffer_, other.buffer_);
            ops_ = std::exchange(other.ops_, nullptr);
        }
        return *this;
    }
    InplaceFunction& operator=(std::nullptr_t) noexcept {
        Clear();
        return *this;
    }
    ~InplaceFunction() { Clear(); }

    explicit operator bool() const noexcept { return ops_ != nullptr; }

    // Calling an empty InplaceFunction is a programming error; check with operator bool first.
    R operator()(Args... args) const {
        return ops_->invoke(const_cast<unsigned char*>(buffer_), std::forward<Args>(args)...);
    }

  private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void* to, const void* from);
        void (*move)(void* to, void* from) noexcept;  // leaves `from` destroyed
        void (*destroy)(void*) noexcept;
    };

    template <class D>
    static constexpr Ops kOps = {
        [](void* self, Args&&... args) -> R {
            return std::invoke(*static_cast<D*>(self), std::forward<Args>(args)...);
        },
        [](void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); },
        [](void* to, void* from) noexcept {
            ::new (to) D(std::move(*static_cast<D*>(from)));
            static_cast<D*>(from)->~D();
        },
        [](void* self) noexcept { static_cast<D*>(self)->~D(); },
    };

    void Clear() noexcept {
        if (ops_) ops_->destroy(buffer_);
        ops_ = nullptr;
    }

    // The table first: a call then reads it and the start of the capture from one cache line.
    const Ops* ops_ = nullptr;
    alignas(std::max_align_t) unsigned char buffer_[Capacity];
};

}  // namespace engine::tween
