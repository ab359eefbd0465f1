#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace Tavrin {

class Connections;

// A callable with an identity, so a list can find "the same handler" again without comparing
// std::functions. Three kinds:
//   - a bound member function (object + member): equal when both match, see Bind<>();
//   - a free or static function: equal when the pointer matches;
//   - a closure (lambda): equal only to copies of the handler made at subscription, which is the
//     token for removing it. The closure is shared, so a copy held during a call keeps it alive.
template <class... Args>
class Handler {
  public:
    using Function = void (*)(Args...);

    Handler() = default;
    // A free or static function.
    Handler(Function function) : invoke_(&CallFunction), function_(function) {}  // NOLINT: implicit

    // A bound member function; prefer Tavrin::Bind<&Class::Method>(object).
    template <auto Method, class T>
    static Handler Of(T* object) {
        Handler handler;
        handler.invoke_ = &CallMember<Method, T>;
        handler.target_ = static_cast<void*>(object);
        return handler;
    }

    // A closure. Keep the returned handler to remove it again.
    template <class F>
    static Handler FromCallable(F&& callable) {
        using Closure = std::decay_t<F>;
        Handler handler;
        auto closure = std::make_shared<Closure>(std::forward<F>(callable));
        handler.invoke_ = &CallClosure<Closure>;
        handler.target_ = closure.get();
        handler.closure_ = std::move(closure);
        return handler;
    }

    explicit operator bool() const { return invoke_ != nullptr; }

    // Calls the handler. The caller keeps the handler alive for the call (a copy will do).
    void operator()(const Args&... args) const { invoke_(target_, function_, args...); }

    friend bool operator==(const Handler& a, const Handler& b) {
        return a.invoke_ == b.invoke_ && a.target_ == b.target_ && a.function_ == b.function_;
    }

  private:
    template <class... A>
    friend class Event;
    friend class Connections;

    using Invoke = void (*)(void* target, Function function, const Args&... args);

    static void CallFunction(void*, Function function, const Args&... args) { function(args...); }

    template <auto Method, class T>
    static void CallMember(void* target, Function, const Args&... args) {
        (static_cast<T*>(target)->*Method)(args...);
    }

    template <class Closure>
    static void CallClosure(void* target, Function, const Args&... args) {
        (*static_cast<Closure*>(target))(args...);
    }

    Invoke invoke_ = nullptr;
    void* target_ = nullptr;  // the object, or the closure
    Function function_ = nullptr;
    std::shared_ptr<void> closure_;
};

namespace Detail {

template <class M>
struct MemberClass;
template <class C, class R, class... P>
struct MemberClass<R (C::*)(P...)> {
    using Type = C;
};
template <class C, class R, class... P>
struct MemberClass<R (C::*)(P...) const> {
    using Type = const C;
};
template <class C, class R, class... P>
struct MemberClass<R (C::*)(P...) noexcept> {
    using Type = C;
};
template <class C, class R, class... P>
struct MemberClass<R (C::*)(P...) const noexcept> {
    using Type = const C;
};

}  // namespace Detail

// An object bound to one of its member functions; converts to a handler of any matching arity.
template <auto Method>
class BoundMethod {
  public:
    using Class = typename Detail::MemberClass<decltype(Method)>::Type;

    explicit BoundMethod(Class* object) : object_(object) {}

    template <class... Args>
    operator Handler<Args...>() const {  // NOLINT: implicit by design
        return Handler<Args...>::template Of<Method>(const_cast<std::remove_const_t<Class>*>(object_));
    }

  private:
    Class* object_;
};

// Tavrin::Bind<&Player::OnPostReset>(this): the same object and member give equal handlers, so
// `event -= Bind<...>(this)` finds what `event += Bind<...>(this)` added.
template <auto Method>
BoundMethod<Method> Bind(typename BoundMethod<Method>::Class* object) {
    return BoundMethod<Method>(object);
}

}  // namespace Tavrin
