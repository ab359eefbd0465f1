#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/assert.h"
#include "engine/core/scene_object.h"
#include "engine/data/field_table.h"
#include "serializer/resources_manager.h"

// One table per serializer record: each stored key, the record member it fills, and how the value
// reaches the live component. Reading and writing the text, applying to a component, capturing
// from one, and loading the assets the path keys name all walk the same entries.
namespace Tavrin::Serialization {

// The object that a record's tag and name land on.
inline engine::SceneObject& ObjectOf(engine::Component& live) {
    return live.object();
}
inline const engine::SceneObject& ObjectOf(const engine::Component& live) {
    return live.object();
}
inline engine::SceneObject& ObjectOf(engine::SceneObject& live) {
    return live;
}
inline const engine::SceneObject& ObjectOf(const engine::SceneObject& live) {
    return live;
}

// A stored value as the component takes it and back: the same type as is, enum and integer codes by
// cast, and value groups through `ToLive(stored)` / `ToStored(live, std::type_identity<Stored>)`
// declared beside them.
template <class Live, class Stored>
decltype(auto) LiveValue(const Stored& stored) {
    if constexpr (std::is_same_v<std::remove_cvref_t<Live>, Stored>)
        return (stored);
    else if constexpr (std::is_scalar_v<Stored> && std::is_scalar_v<std::remove_cvref_t<Live>>)
        return static_cast<std::remove_cvref_t<Live>>(stored);
    else
        return ToLive(stored);
}
template <class Stored, class Live>
Stored StoredValue(const Live& live) {
    if constexpr (std::is_same_v<Live, Stored>)
        return live;
    else if constexpr (std::is_scalar_v<Stored> && std::is_scalar_v<Live>)
        return static_cast<Stored>(live);
    else
        return ToStored(live, std::type_identity<Stored>{});
}

// ---- How a value reaches the component ----------------------------------------------------------
// Each access knows how to get the component's value and how to set it; `Set` receives the stored
// value converted to the component's type.

// A getter and setter pair; with `kWhenChanged` the setter runs only when the value differs, so
// re-laying a block leaves shapes, meshes and joints that already match untouched.
template <class Getter, class Setter, bool kWhenChanged>
struct SetterAccess {
    Getter get;
    Setter set;
    template <class C>
    decltype(auto) Get(const C& live) const {
        return (live.*get)();
    }
    template <class C, class V>
    void Set(C& live, const V& value) const {
        if constexpr (kWhenChanged)
            if (!((live.*get)() != value)) return;
        (live.*set)(value);
    }
};
template <class Getter, class Setter>
SetterAccess<Getter, Setter, false> Sets(Getter get, Setter set) {
    return {get, set};
}
template <class Getter, class Setter>
SetterAccess<Getter, Setter, true> SetsWhenChanged(Getter get, Setter set) {
    return {get, set};
}

// A public data member of the component.
template <class M, class B, bool kWhenChanged>
struct MemberAccess {
    M B::*member;
    template <class C>
    const M& Get(const C& live) const {
        return live.*member;
    }
    template <class C, class V>
    void Set(C& live, const V& value) const {
        if constexpr (kWhenChanged)
            if (!(live.*member != value)) return;
        live.*member = value;
    }
};
template <class M, class B>
MemberAccess<M, B, false> Assigns(M B::*member) {
    return {member};
}
template <class M, class B>
MemberAccess<M, B, true> AssignsWhenChanged(M B::*member) {
    return {member};
}

// A getter and setter written out, for values that are not one member call away.
template <class GetFn, class SetFn>
struct LambdaAccess {
    GetFn get;
    SetFn set;
    template <class C>
    decltype(auto) Get(const C& live) const {
        return get(live);
    }
    template <class C, class V>
    void Set(C& live, const V& value) const {
        set(live, value);
    }
};
template <class GetFn, class SetFn>
LambdaAccess<GetFn, SetFn> Via(GetFn get, SetFn set) {
    return {get, set};
}

// Which of the object's texts a binding writes.
enum class ObjectText { None, Tag, Name };

// The object's tag or name, set only where given and different, so re-laying a block with the same
// names never allocates.
template <const std::string& (engine::SceneObject::*kGet)() const,
          void (engine::SceneObject::*kSet)(std::string_view), ObjectText kText>
struct ObjectTextAccess {
    static constexpr ObjectText kWrites = kText;
    template <class C>
    const std::string& Get(const C& live) const {
        return (ObjectOf(live).*kGet)();
    }
    template <class C>
    void Set(C& live, const std::string& text) const {
        if (!text.empty() && (ObjectOf(live).*kGet)() != text) (ObjectOf(live).*kSet)(text);
    }
};
inline ObjectTextAccess<&engine::SceneObject::tag, &engine::SceneObject::SetTag, ObjectText::Tag>
ObjectTag() {
    return {};
}
inline ObjectTextAccess<&engine::SceneObject::name, &engine::SceneObject::SetName, ObjectText::Name>
ObjectName() {
    return {};
}

// The object text an access writes, None for every other access.
template <class Access>
constexpr ObjectText ObjectTextOf() {
    if constexpr (requires { Access::kWrites; })
        return Access::kWrites;
    else
        return ObjectText::None;
}

// The tag and name an object is left with by the records applied to it so far.
struct ObjectTexts {
    std::string tag, name;
};

// ---- Entries ------------------------------------------------------------------------------------

// How one field reaches the component, with the record at hand.
template <class S, class C>
class FieldBinding {
  public:
    virtual ~FieldBinding() = default;
    virtual void Apply(const S& record, C& live) const = 0;
    virtual void Capture(S& record, const C& live) const = 0;
    // The object text this binding writes and the record's value for it; None for other bindings.
    virtual ObjectText Writes() const { return ObjectText::None; }
    virtual const std::string* TextOf(const S& /*record*/) const { return nullptr; }
};

// The loaded companion of an asset path key.
template <class S>
class AssetSlot {
  public:
    virtual ~AssetSlot() = default;
    virtual void Load(S& record) const = 0;
    virtual void Unload(S& record) const = 0;
};

// What a stored key does beyond the text.
enum class Reach {
    Bound,      // applied to the component and captured back from it
    ApplyOnly,  // applied; the component cannot give it back (the table says why)
    Inert,      // stored and read back from the text only; the component has no such value
};

template <class S, class C>
struct ComponentField {
    engine::data::Field<S> data;
    Reach reach = Reach::Inert;
    // Null for inert keys and for the later keys of a combined binding (the first one holds it).
    std::shared_ptr<const FieldBinding<S, C>> binding;
    // Set on the path key of an asset: loads the asset it names into the record's companion member.
    std::shared_ptr<const AssetSlot<S>> asset;
    // Applied right after this other key instead of in stored order.
    const char* appliedAfter = nullptr;

    const std::string& name() const { return data.name(); }
    // Where the stored order and the order the component needs differ.
    ComponentField AppliedAfter(const char* key) && {
        appliedAfter = key;
        return std::move(*this);
    }
};

// The entries of record S for component class C, in stored (writing) order.
template <class S, class C>
class ComponentTable {
  public:
    using Entry = ComponentField<S, C>;

    // Entries and groups of entries (shared key sets), in stored order.
    template <class... Parts>
    explicit ComponentTable(Parts&&... parts) {
        (Add(std::forward<Parts>(parts)), ...);
        std::vector<engine::data::Field<S>> data;
        data.reserve(entries_.size());
        for (const Entry& entry : entries_) data.push_back(entry.data);
        data_ = std::make_unique<engine::data::FieldTable<S>>(std::move(data));
        OrderApplication();
        for (const Entry& entry : entries_)
            if (entry.asset) loaded_.push_back(entry.asset.get());
    }

    std::span<const Entry> entries() const { return entries_; }
    const engine::data::FieldTable<S>& data() const { return *data_; }

    // With textsInPlace the object's tag and name are known to be the record's already (see
    // TextsInPlace) and are not compared again.
    void Apply(const S& record, C& live, bool textsInPlace = false) const {
        for (const FieldBinding<S, C>* binding : textsInPlace ? applyWithoutTexts_ : applyOrder_)
            binding->Apply(record, live);
    }
    // Whether applying the record after records that left `texts` on the object would leave its
    // tag and name as they are (each empty or the same); `texts` becomes what it leaves.
    bool TextsInPlace(const S& record, ObjectTexts& texts) const {
        bool inPlace = true;
        for (const FieldBinding<S, C>* binding : applyOrder_) {
            const ObjectText kind = binding->Writes();
            if (kind == ObjectText::None) continue;
            const std::string& text = *binding->TextOf(record);
            std::string& left = kind == ObjectText::Tag ? texts.tag : texts.name;
            if (text.empty() || text == left) continue;
            inPlace = false;
            left = text;
        }
        return inPlace;
    }
    // Every bound key from the component; inert and apply-only keys keep their values.
    void Capture(S& record, const C& live) const {
        for (const Entry& entry : entries_)
            if (entry.reach == Reach::Bound && entry.binding) entry.binding->Capture(record, live);
    }
    void Load(S& record) const {
        for (const AssetSlot<S>* slot : loaded_) slot->Load(record);
    }
    void Unload(S& record) const {
        for (const AssetSlot<S>* slot : loaded_) slot->Unload(record);
    }

  private:
    void Add(Entry entry) { entries_.push_back(std::move(entry)); }
    void Add(std::vector<Entry> group) {
        for (Entry& entry : group) entries_.push_back(std::move(entry));
    }

    void OrderApplication() {
        std::vector<const Entry*> order;
        for (const Entry& entry : entries_)
            if (!entry.appliedAfter) order.push_back(&entry);
        for (const Entry& entry : entries_) {
            if (!entry.appliedAfter) continue;
            std::size_t at = 0;
            while (at < order.size() && order[at]->name() != entry.appliedAfter) ++at;
            ENGINE_ASSERT(at < order.size(), "a field is applied after a key its table lacks");
            order.insert(order.begin() + static_cast<std::ptrdiff_t>(at) + 1, &entry);
        }
        for (const Entry* entry : order)
            if (entry->binding) applyOrder_.push_back(entry->binding.get());
        for (const FieldBinding<S, C>* binding : applyOrder_)
            if (binding->Writes() == ObjectText::None) applyWithoutTexts_.push_back(binding);
    }

    std::vector<Entry> entries_;
    std::unique_ptr<engine::data::FieldTable<S>> data_;
    std::vector<const FieldBinding<S, C>*> applyOrder_;
    std::vector<const FieldBinding<S, C>*> applyWithoutTexts_;
    std::vector<const AssetSlot<S>*> loaded_;
};

// The entry builders of record S for component class C:
//   using F = FieldsOf<BoxColliderSerializer, engine::physics::BoxCollider>;
//   static const F::Table table{F::Bound("size", &S::size, SetsWhenChanged(&BoxCollider::size, ...))};
template <class S, class C>
struct FieldsOf {
    using Table = ComponentTable<S, C>;
    using Entry = ComponentField<S, C>;

    // A key whose value reaches the component through `access` (Sets, Assigns, Via...).
    template <class M, class B, class Access>
    static Entry Bound(std::string key, M B::*member, Access access) {
        return Make({std::move(key), member}, Reach::Bound,
                    std::make_shared<const Accessed<M, Access>>(member, access));
    }
    // A key applied and captured by hand: apply(const S&, C&) and capture(S&, const C&), for values
    // that need the whole record (in-block references, several members in one call).
    template <class M, class B, class ApplyFn, class CaptureFn>
    static Entry Custom(std::string key, M B::*member, ApplyFn apply, CaptureFn capture) {
        return Make({std::move(key), member}, Reach::Bound,
                    std::make_shared<const ByHand<ApplyFn, CaptureFn>>(apply, capture));
    }
    // A key applied by hand that the component cannot give back.
    template <class M, class B, class ApplyFn>
    static Entry ApplyOnly(std::string key, M B::*member, ApplyFn apply) {
        auto none = [](S&, const C&) {};
        return Make({std::move(key), member}, Reach::ApplyOnly,
                    std::make_shared<const ByHand<ApplyFn, decltype(none)>>(apply, none));
    }
    // A key the component has no value for: stored, read and written, nothing more.
    template <class M, class B>
    static Entry Inert(std::string key, M B::*member) {
        return Make({std::move(key), member}, Reach::Inert, nullptr);
    }

    // An asset path key: Load fills `loaded` from it; the loaded asset reaches the component through
    // `access`, and capturing stores the path the component's asset was loaded by.
    template <class P, class T, class Access>
    static Entry Asset(std::string key, std::string P::*path, std::shared_ptr<T> P::*loaded, Access access) {
        return Make({std::move(key), path}, Reach::Bound,
                    std::make_shared<const AssetAccessed<T, Access>>(path, loaded, access),
                    std::make_shared<const Loads<T>>(path, loaded));
    }
    // An asset path key whose asset is loaded and kept but reaches nothing.
    template <class P, class T>
    static Entry LoadedInert(std::string key, std::string P::*path, std::shared_ptr<T> P::*loaded) {
        return Make({std::move(key), path}, Reach::Inert, nullptr,
                    std::make_shared<const Loads<T>>(path, loaded));
    }

    // Keys that the component takes as one value of type Live through one setter call, at the first
    // key's place; each part maps a stored member onto a member of Live.
    template <class SM, class SB, class LM, class Live>
    struct Part {
        const char* key;
        SM SB::*stored;
        LM Live::*live;
    };
    template <class SM, class SB, class LM, class Live>
    static Part<SM, SB, LM, Live> Into(const char* key, SM SB::*stored, LM Live::*live) {
        return {key, stored, live};
    }
    template <class Getter, class Setter, class... Parts>
    static std::vector<Entry> Combined(Getter get, Setter set, Parts... parts) {
        std::vector<Entry> entries;
        (entries.push_back(Make({parts.key, parts.stored}, Reach::Bound, nullptr)), ...);
        entries.front().binding =
            std::make_shared<const Together<Getter, Setter, Parts...>>(get, set, parts...);
        return entries;
    }

  private:
    static Entry Make(engine::data::Field<S> data, Reach reach,
                      std::shared_ptr<const FieldBinding<S, C>> binding,
                      std::shared_ptr<const AssetSlot<S>> asset = nullptr) {
        return Entry{std::move(data), reach, std::move(binding), std::move(asset), nullptr};
    }

    template <class M, class Access>
    struct Accessed final : FieldBinding<S, C> {
        Accessed(M S::*m, Access a) : member(m), access(a) {}
        void Apply(const S& record, C& live) const override {
            using Live = decltype(access.Get(std::as_const(live)));
            access.Set(live, LiveValue<Live>(record.*member));
        }
        void Capture(S& record, const C& live) const override {
            record.*member = StoredValue<M>(access.Get(live));
        }
        ObjectText Writes() const override { return ObjectTextOf<Access>(); }
        const std::string* TextOf(const S& record) const override {
            if constexpr (ObjectTextOf<Access>() != ObjectText::None)
                return &(record.*member);
            else
                return nullptr;
        }
        M S::*member;
        Access access;
    };

    template <class ApplyFn, class CaptureFn>
    struct ByHand final : FieldBinding<S, C> {
        ByHand(ApplyFn a, CaptureFn c) : apply(a), capture(c) {}
        void Apply(const S& record, C& live) const override { apply(record, live); }
        void Capture(S& record, const C& live) const override { capture(record, live); }
        ApplyFn apply;
        CaptureFn capture;
    };

    template <class T, class Access>
    struct AssetAccessed final : FieldBinding<S, C> {
        AssetAccessed(std::string S::*p, std::shared_ptr<T> S::*l, Access a)
            : path(p), loaded(l), access(a) {}
        void Apply(const S& record, C& live) const override { access.Set(live, record.*loaded); }
        void Capture(S& record, const C& live) const override {
            record.*path = ResourcesManager::PathOf(access.Get(live));
        }
        std::string S::*path;
        std::shared_ptr<T> S::*loaded;
        Access access;
    };

    template <class Getter, class Setter, class... Parts>
    struct Together final : FieldBinding<S, C> {
        Together(Getter g, Setter s, Parts... p) : get(g), set(s), parts(p...) {}
        void Apply(const S& record, C& live) const override {
            std::remove_cvref_t<decltype((live.*get)())> value{};
            std::apply([&](const auto&... part) { ((value.*part.live = record.*part.stored), ...); }, parts);
            (live.*set)(value);
        }
        void Capture(S& record, const C& live) const override {
            const auto& value = (live.*get)();
            std::apply([&](const auto&... part) { ((record.*part.stored = value.*part.live), ...); }, parts);
        }
        Getter get;
        Setter set;
        std::tuple<Parts...> parts;
    };

    template <class T>
    struct Loads final : AssetSlot<S> {
        Loads(std::string S::*p, std::shared_ptr<T> S::*l) : path(p), loaded(l) {}
        void Load(S& record) const override { record.*loaded = ResourcesManager::Load<T>(record.*path); }
        void Unload(S& record) const override { (record.*loaded).reset(); }
        std::string S::*path;
        std::shared_ptr<T> S::*loaded;
    };
};

}  // namespace Tavrin::Serialization
