#pragma once

#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/assert.h"
#include "engine/data/codec.h"

namespace engine::data {

// One named field of record T, bound to a data member (of T or of a base of T).
template <class T>
class Field {
  public:
    template <class M, class C>
    requires std::is_base_of_v<C, T> Field(std::string name, M C::*member)
        : name_(std::move(name)), access_(std::make_shared<const Access<M>>(static_cast<M T::*>(member))) {
        static_assert(Codable<M>, "this field's type has no engine::data::Codec");
    }

    const std::string& name() const { return name_; }
    // Reads the field's value from node into record, or fails naming the key path.
    void Read(T& record, const Node& node, ReadContext& context) const {
        access_->Read(record, node, context);
    }
    void Write(const T& record, Writer& writer) const { access_->Write(record, writer); }

  private:
    struct AccessBase {
        virtual ~AccessBase() = default;
        virtual void Read(T& record, const Node& node, ReadContext& context) const = 0;
        virtual void Write(const T& record, Writer& writer) const = 0;
    };
    template <class M>
    struct Access final : AccessBase {
        explicit Access(M T::*m) : member(m) {}
        void Read(T& record, const Node& node, ReadContext& context) const override {
            Codec<M>::Read(node, record.*member, context);
        }
        void Write(const T& record, Writer& writer) const override {
            Codec<M>::Write(record.*member, writer);
        }
        M T::*member;
    };

    std::string name_;
    std::shared_ptr<const AccessBase> access_;
};

// The fields of a record type by name, in writing order. Declare one per record, built once:
//   static const FieldTable<Level>& Fields() {
//       static const FieldTable<Level> table{{"name", &Level::name}, {"blocks", &Level::blocks}};
//       return table;
//   }
// Reading walks the table, so keys the table lacks are ignored and keys the text lacks keep
// the record's current value.
template <class T>
class FieldTable {
  public:
    FieldTable(std::initializer_list<Field<T>> fields) : fields_(fields) { CheckKeysUnique(); }
    // Fields gathered by a richer table (the serializer records build theirs from their entries).
    explicit FieldTable(std::vector<Field<T>> fields) : fields_(std::move(fields)) { CheckKeysUnique(); }

    std::span<const Field<T>> fields() const { return fields_; }

  private:
    void CheckKeysUnique() const {
        for (std::size_t i = 0; i < fields_.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j)
                ENGINE_ASSERT(fields_[i].name() != fields_[j].name(), "a field table names one key twice");
        }
    }

    std::vector<Field<T>> fields_;
};

// A type with a `static const FieldTable<T>& Fields()`.
template <class T>
concept Record = requires {
    { T::Fields() } -> std::same_as<const FieldTable<T>&>;
};

// A map's members by the table's keys; keys the table lacks are skipped. Codecs that check more than
// the table says (keys that must be there) walk their table through these.
template <class T>
void ReadFields(const FieldTable<T>& table, const Node& node, T& out, ReadContext& context) {
    if (node.kind() != Node::Kind::Map) context.Fail("expected an object");
    for (const Field<T>& field : table.fields()) {
        node.VisitMember(field.name(), [&](const Node& value) {
            context.PushKey(field.name());
            field.Read(out, value, context);
            context.Pop();
        });
    }
}
template <class T>
void WriteFields(const FieldTable<T>& table, const T& value, Writer& writer) {
    writer.BeginMap();
    for (const Field<T>& field : table.fields()) {
        writer.Key(field.name());
        field.Write(value, writer);
    }
    writer.EndMap();
}

template <Record T>
struct Codec<T> {
    static void Read(const Node& node, T& out, ReadContext& context) {
        ReadFields(T::Fields(), node, out, context);
    }
    static void Write(const T& value, Writer& writer) { WriteFields(T::Fields(), value, writer); }
};

}  // namespace engine::data
