#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "framework/core/type_name.h"

namespace type_name_probe {
struct Plain {};
struct Outer {
    struct Inner {};
};
template <class T>
struct Box {};
}  // namespace type_name_probe

namespace {

using namespace type_name_probe;

// The bare name is what pools, states and sub-asset keys are looked up by, so the run-time answer
// must equal the compile-time one, also when a template's arguments are themselves scoped: cutting
// at the last "::" would leave "Plain>" there.
TEST(TypeName, BareNamesAgreeAtRunAndCompileTimeAndKeepTemplateArgumentsWhole) {
    struct Case {
        const std::type_info& type;
        std::string_view compileTime;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {typeid(Plain), Tavrin::BareTypeName<Plain>(), "Plain"},
        {typeid(Outer::Inner), Tavrin::BareTypeName<Outer::Inner>(), "Inner"},
        {typeid(Box<Plain>), Tavrin::BareTypeName<Box<Plain>>(), "Box<type_name_probe::Plain>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tavrin::BareTypeName(c.type), c.expected);
        EXPECT_EQ(c.compileTime, c.expected);
    }
}

}  // namespace
