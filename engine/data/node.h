#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

// The format-neutral view that field tables read from and write to, so one table serves JSON and
// YAML. The JSON and YAML back-ends live in their .cpp files; no library type shows here.
namespace engine::data {

// A non-owning reference to a callable, for visitors that must not allocate.
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
  public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
        FunctionRef(F&& f)  // NOLINT: implicit by design, like std::function
        : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
          call_([](void* object, Args... args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(object))(std::forward<Args>(args)...);
          }) {}

    R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

  private:
    void* object_;
    R (*call_)(void*, Args...);
};

// One value of a parsed document. Scalars convert on request: JSON is strict (a string is never a
// number), YAML scalars are text and convert when they parse as the asked type.
class Node {
  public:
    enum class Kind : std::uint8_t { Null, Scalar, List, Map };

    virtual ~Node() = default;
    virtual Kind kind() const = 0;
    // The scalar as that type; nullopt when it is not one (or not a scalar at all).
    virtual std::optional<bool> AsBool() const = 0;
    virtual std::optional<std::int64_t> AsInt() const = 0;  // integral values only
    virtual std::optional<double> AsDouble() const = 0;
    virtual std::optional<std::string> AsString() const = 0;
    // Number of list elements; 0 for anything else.
    virtual std::size_t size() const = 0;
    // Calls visit for every list element in order.
    virtual void ForEachElement(FunctionRef<void(std::size_t, const Node&)> visit) const = 0;
    // Calls visit with the map member under key; false (and no call) when there is none.
    virtual bool VisitMember(std::string_view key, FunctionRef<void(const Node&)> visit) const = 0;
    // Calls visit for every map member, in the document's order; nothing for anything else.
    virtual void ForEachMember(FunctionRef<void(std::string_view, const Node&)> visit) const = 0;
};

// A document being written, value by value: maps are Key/value pairs between BeginMap and EndMap.
class Writer {
  public:
    virtual ~Writer() = default;
    virtual void BeginMap() = 0;
    virtual void Key(std::string_view key) = 0;
    virtual void EndMap() = 0;
    // compact: a short list of numbers that reads best on one line (vectors, colours).
    virtual void BeginList(bool compact = false) = 0;
    virtual void EndList() = 0;
    virtual void Null() = 0;
    virtual void Bool(bool value) = 0;
    virtual void Int(std::int64_t value) = 0;
    virtual void Number(double value) = 0;
    virtual void String(std::string_view value) = 0;
};

}  // namespace engine::data
