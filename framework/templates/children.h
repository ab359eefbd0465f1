#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"

namespace Tavrin::Templates {

// One child an entity class takes from its template: the "/" path below the entity's object (or,
// for a slot found at any depth, the child's name), the component class the child must carry
// (engine::SceneObject: the object itself, whatever it carries), and whether the entity can do
// without it.
struct ChildSlot {
    std::string path;
    std::type_index type = typeid(void);
    bool required = true;
    // The first object of that name anywhere below, depth first: racers' rigs, whose depth differs
    // between riders.
    bool anyDepth = false;
};

inline engine::SceneObject* FindDescendant(const engine::SceneObject& root, std::string_view name);

// The object a slot names below root; null when there is none.
inline engine::SceneObject* FindSlot(const engine::SceneObject& root, const ChildSlot& slot) {
    return slot.anyDepth ? FindDescendant(root, slot.path) : root.FindChild(slot.path);
}

// The children an entity class declares, bound when its template is built, so a renamed child fails
// the build naming its path instead of leaving a member null.
class DeclaredChildren {
  public:
    virtual ~DeclaredChildren() = default;
    virtual std::span<const ChildSlot> slots() const = 0;
    // Fills the owner's members from the children below its object; the first required slot that found
    // nothing, or null when every required one was found.
    virtual const ChildSlot* Bind(engine::Component& owner) const = 0;
};

// The table of class Owner:
//   static const Templates::Children<Finish>& ChildTable() {
//       using C = Templates::Children<Finish>;
//       static const C table{C::Required("buttons/collect", &Finish::collectButton_),
//                            C::Optional("buttons/chest/preview", &Finish::chestButtonPreview_)};
//       return table;
//   }
// A derived class that takes more children starts its table with its base's: C table{Base::ChildTable(),
// {...}}.
template <class Owner>
class Children final : public DeclaredChildren {
  public:
    struct Entry {
        ChildSlot slot;
        std::function<bool(Owner&, engine::SceneObject*)> bind;  // true when the member was found
    };

    template <class T, class B>
    static Entry Required(std::string path, T* B::*member) {
        return Make(std::move(path), member, true);
    }
    template <class T, class B>
    static Entry Optional(std::string path, T* B::*member) {
        return Make(std::move(path), member, false);
    }
    // The same, for a child found by name at any depth.
    template <class T, class B>
    static Entry RequiredBelow(std::string name, T* B::*member) {
        Entry entry = Make(std::move(name), member, true);
        entry.slot.anyDepth = true;
        return entry;
    }
    template <class T, class B>
    static Entry OptionalBelow(std::string name, T* B::*member) {
        Entry entry = Make(std::move(name), member, false);
        entry.slot.anyDepth = true;
        return entry;
    }

    Children(std::initializer_list<Entry> entries) : entries_(entries) { Index(); }
    template <class Base>
    requires std::is_base_of_v<Base, Owner> Children(const Children<Base>& base,
                                                     std::initializer_list<Entry> entries) {
        for (const auto& inherited : base.entries())
            entries_.push_back(
                {inherited.slot, [bind = inherited.bind](Owner& owner, engine::SceneObject* child) {
                     return bind(owner, child);
                 }});
        entries_.insert(entries_.end(), entries.begin(), entries.end());
        Index();
    }

    std::span<const Entry> entries() const { return entries_; }
    std::span<const ChildSlot> slots() const override { return slots_; }
    const ChildSlot* Bind(engine::Component& owner) const override {
        auto& self = static_cast<Owner&>(owner);
        const ChildSlot* missing = nullptr;
        for (const Entry& entry : entries_) {
            engine::SceneObject* child = FindSlot(owner.object(), entry.slot);
            if (!entry.bind(self, child) && entry.slot.required && !missing) missing = &entry.slot;
        }
        return missing;
    }

  private:
    template <class T, class B>
    static Entry Make(std::string path, T* B::*member, bool required) {
        static_assert(std::is_base_of_v<B, Owner>, "a child member of another class");
        return {{std::move(path), typeid(T), required}, [member](Owner& owner, engine::SceneObject* child) {
                    T* found = nullptr;
                    if constexpr (std::is_same_v<T, engine::SceneObject>)
                        found = child;
                    else
                        found = child != nullptr ? child->GetComponent<T>() : nullptr;
                    owner.*member = found;
                    return found != nullptr;
                }};
    }
    void Index() {
        slots_.clear();
        for (const Entry& entry : entries_) slots_.push_back(entry.slot);
    }

    std::vector<Entry> entries_;
    std::vector<ChildSlot> slots_;
};

// A class with `static const Children<...>& ChildTable()`.
template <class T>
concept DeclaresChildren = requires {
    { T::ChildTable() } -> std::convertible_to<const DeclaredChildren&>;
};

// The component T on the child at a "/" path below root; null when the child or its component is
// missing. For children found after the build (rows an entity makes itself); the ones a template
// gives belong in the class's table.
template <class T>
T* ChildComponent(const engine::SceneObject& root, std::string_view path) {
    engine::SceneObject* child = root.FindChild(path);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}

// The first object of that name anywhere below root (depth first, inactive ones included): how racers
// and their parts find the pieces of their rigs, whose depth differs between riders.
inline engine::SceneObject* FindDescendant(const engine::SceneObject& root, std::string_view name) {
    for (engine::SceneObject* child : root.children()) {
        if (child->name() == name) return child;
        if (engine::SceneObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}
template <class T>
T* DescendantComponent(const engine::SceneObject& root, std::string_view name) {
    engine::SceneObject* child = FindDescendant(root, name);
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}

// Binds the children an entity built in code declares, as a template build would; false when a
// required one is missing.
template <DeclaresChildren T>
bool BindDeclaredChildren(T& owner) {
    return T::ChildTable().Bind(owner) == nullptr;
}

}  // namespace Tavrin::Templates
