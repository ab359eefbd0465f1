/*
 * Ties the single key path to an in-block reference's list of sibling indices.
 */
#include "serializer/base_serializer.h"

namespace Tavrin::Serialization {

const engine::data::FieldTable<Path>& Path::Fields() {
    static const engine::data::FieldTable<Path> table{{"path", &Path::path}};
    return table;
}

}  // namespace Tavrin::Serialization
