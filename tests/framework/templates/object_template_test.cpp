/*
 * Builds scene objects from JSON templates and checks the tree, its layers, transforms and
 * component values, the children bound to members, and the exact text of failures. Parse turns a
 * text into a template, Build makes an instance of it in the fixture's world, and MissingChildren
 * reports binding problems without building. Templates refer to component classes by name, so the
 * small classes declared here are registered by the fixture, or by the test that needs them,
 * before use. Faults in the shape of the text show up in Parse, while those that need the classes
 * show up in Build.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "framework/core/exception.h"
#include "framework/entities/node.h"
#include "framework/templates/component_types.h"
#include "framework/templates/object_template.h"
#include "support/reset_game.h"

namespace {

using Tavrin::Templates::ComponentTypes;
using Tavrin::Templates::Template;

// Receives its template values as one Values record through ApplyValues. The awoke flag lets a
// test tell an object that was built from one that was also woken.
struct Spinner : engine::Component {
    struct Values {
        float speed = 1.f;
        std::string label = "none";
        static const engine::data::FieldTable<Values>& Fields() {
            static const engine::data::FieldTable<Values> table{{"speed", &Values::speed},
                                                                {"label", &Values::label}};
            return table;
        }
    };
    Values values;
    bool awoke = false;
    void ApplyValues(const Values& v) { values = v; }
    void Awake() override { awoke = true; }
};
// With FancyEntity below, this gives a chain of two steps above Node, used for the walk over
// registered bases and for slots declared with a base type.
struct EntityBase : Tavrin::Entities::Node {};
struct FancyEntity : EntityBase {};
// A class whose base never joins the registry.
struct Unlisted : Tavrin::Entities::Node {};
struct Orphan : Unlisted {};

// A dialog that takes its ok button and, where the template has one, a title from its children.
struct Dialog : Tavrin::Entities::Node {
    FancyEntity* ok = nullptr;
    EntityBase* title = nullptr;
    // Pairs a path relative to the entity's object with the member to fill. The member's pointer
    // type decides which component the child must carry: a FancyEntity for ok, an EntityBase or a
    // class derived from it for title.
    static const Tavrin::Templates::Children<Dialog>& ChildTable() {
        using C = Tavrin::Templates::Children<Dialog>;
        static const C table{C::Required("buttons/ok", &Dialog::ok), C::Optional("title", &Dialog::title)};
        return table;
    }
};
// One more child on top of the dialog's.
struct Prompt : Dialog {
    EntityBase* input = nullptr;
    static const Tavrin::Templates::Children<Prompt>& ChildTable() {
        using C = Tavrin::Templates::Children<Prompt>;
        // Passing the dialog's table first keeps its slots, so this table covers buttons/ok, title
        // and input.
        static const C table{Dialog::ChildTable(), {C::Required("input", &Prompt::input)}};
        return table;
    }
};

// Its own table, forgetting the dialog's: the build would leave `ok` null.
struct Notice : Dialog {
    EntityBase* icon = nullptr;
    // As a static function of the same name, this hides the dialog's version, and nothing joins
    // the two tables on its own.
    static const Tavrin::Templates::Children<Notice>& ChildTable() {
        using C = Tavrin::Templates::Children<Notice>;
        static const C table{C::Required("icon", &Notice::icon)};
        return table;
    }
};

// A rig whose pieces sit at whatever depth the rider puts them.
struct Rig : Tavrin::Entities::Node {
    engine::SceneObject* hand = nullptr;
    FancyEntity* glow = nullptr;
    static const Tavrin::Templates::Children<Rig>& ChildTable() {
        using C = Tavrin::Templates::Children<Rig>;
        // The Below forms search by object name instead of by path. The hand member points to a
        // scene object, so its child needs no particular component; glow needs a FancyEntity if it
        // is there.
        static const C table{C::RequiredBelow("hand", &Rig::hand), C::OptionalBelow("glow", &Rig::glow)};
        return table;
    }
};

class TemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Starts from an empty registry, so classes a single test adds, such as Game.Orphan or
        // Game.Counting, do not reach the next test.
        ComponentTypes::Reset();
        ComponentTypes::Register<Spinner>("Game.Spinner");
        ComponentTypes::Register<Tavrin::Entities::Node>("Tavrin.Entities.Node");
        // The second template argument names the base class, and that is the link IsA follows from
        // one class to the next.
        ComponentTypes::Register<EntityBase, Tavrin::Entities::Node>("Game.EntityBase");
        ComponentTypes::Register<FancyEntity, EntityBase>("Game.FancyEntity");
        ComponentTypes::Register<Dialog, Tavrin::Entities::Node>("Game.Dialog");
        ComponentTypes::Register<Prompt, Dialog>("Game.Prompt");
        ComponentTypes::Register<Notice, Dialog>("Game.Notice");
        ComponentTypes::Register<Rig, Tavrin::Entities::Node>("Game.Rig");
        // The ramp template names this layer, and parsing fails on a layer name that has not been
        // set.
        engine::Layers::SetName(8, "Interactable");
    }
    void TearDown() override { tavrin::test::ResetGame(); }
    // GoogleTest makes a new fixture object for each test, so the object counts checked below
    // concern that test's builds.
    engine::World world;
};

// Names the spinner class once as Spinner and once as Game.Spinner, since both forms resolve to
// the same class. The key "unknown" has no field in Values and is passed over.
constexpr const char* kRamp = R"({
  "name": "ramp", "layer": "Interactable", "position": [0, 1, 2], "rotation": [0, 90, 0],
  "components": [{"type": "Spinner", "values": {"speed": 4.5, "unknown": 1}}, {"type": "Game.FancyEntity"}],
  "children": [
    {"name": "left", "active": false, "components": [{"type": "Game.Spinner", "values": {"label": "L"}}]},
    {"name": "right", "scale": [2, 2, 2], "children": [{"name": "tip"}]}
  ]
})";

TEST_F(TemplateTest, BuildsTheTreeInactiveWithValuesWrittenBeforeAwake) {
    auto ramp = Template::Parse(kRamp, "Prefabs/ramp");
    // The spinner comes first in the component list, but the entity class is that of the component
    // derived from Node.
    EXPECT_EQ(ramp->EntityClass(), "Game.FancyEntity");
    engine::SceneObject* root = ramp->Build();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->activeSelf()) << "the owner activates the root";
    EXPECT_EQ(root->layer(), 8);
    EXPECT_NEAR(root->transform().localEulerAngles().y, 90.f, 1e-3);
    ASSERT_EQ(root->childCount(), 2);
    EXPECT_FALSE(root->GetChild(0)->activeSelf());
    // The tip has no scale of its own, so it shows its parent's: 2 from "right" times 1 gives 2.
    EXPECT_EQ(root->FindChild("right/tip")->transform().lossyScale().x, 2.f);
    auto* spinner = root->GetComponent<Spinner>();
    ASSERT_NE(spinner, nullptr);
    // The root is still inactive, so Awake has not run, yet the values are already in place. A
    // component can therefore rely on them in Awake.
    EXPECT_FALSE(spinner->awoke);
    EXPECT_EQ(spinner->values.speed, 4.5f);
    EXPECT_EQ(spinner->values.label, "none") << "a key the template lacks keeps the default";
    EXPECT_EQ(root->GetChild(0)->GetComponent<Spinner>()->values.label, "L");
    // Activating the root is what wakes its components.
    root->SetActive(true);
    EXPECT_TRUE(spinner->awoke);
    // Two builds give two independent trees.
    engine::SceneObject* second = ramp->Build();
    EXPECT_NE(second, root);
    EXPECT_EQ(second->name(), "ramp");
}

TEST_F(TemplateTest, ClassChainFollowsRegisteredBases) {
    // The walk starts at the named class and goes up through the registered bases, so FancyEntity
    // passes for itself, EntityBase and Node. It does not go down, which is why EntityBase fails
    // for FancyEntity. An unregistered name gives false and does not throw.
    EXPECT_TRUE(ComponentTypes::IsA("Game.FancyEntity", typeid(EntityBase)));
    EXPECT_TRUE(ComponentTypes::IsA("Game.FancyEntity", typeid(Tavrin::Entities::Node)));
    EXPECT_TRUE(ComponentTypes::IsA("FancyEntity", typeid(FancyEntity)));
    EXPECT_TRUE(ComponentTypes::IsA("Game.Prompt", typeid(Dialog)));
    EXPECT_FALSE(ComponentTypes::IsA("Game.EntityBase", typeid(FancyEntity)));
    EXPECT_FALSE(ComponentTypes::IsA("Game.Unknown", typeid(EntityBase)));

    // A base missing from the registry would end the walk at the class, so templates of its bases
    // would quietly leave it out: the walk fails instead, naming the class and its base.
    ComponentTypes::Register<Orphan, Unlisted>("Game.Orphan");
    // Node really is an ancestor of Orphan and EntityBase is not, yet both questions throw,
    // because the walk cannot get past Unlisted to answer either.
    for (const std::type_index type :
         {std::type_index(typeid(Tavrin::Entities::Node)), std::type_index(typeid(EntityBase))}) {
        try {
            ComponentTypes::IsA("Game.Orphan", type);
            ADD_FAILURE() << "the walk went past an unregistered base";
        } catch (const Tavrin::Exception& e) {
            // The message gives the class by its registered name but the base by its C++ name,
            // since the base has no registered one.
            EXPECT_STREQ(e.what(),
                         "component class Game.Orphan derives from (anonymous namespace)::Unlisted, which is "
                         "not a registered component class");
        }
    }
    EXPECT_TRUE(ComponentTypes::IsA("Game.Orphan", typeid(Orphan))) << "the class itself needs no walk";
}

TEST_F(TemplateTest, BadTemplatesNameTheFileAndTheObject) {
    struct Case {
        const char* text;
        const char* message;
    };
    // A message starts with the name passed to Parse and goes on with the path to the bad value,
    // so children[0].layer is the layer of the first child. In the last case the text is 13
    // characters long, so the parser reports its end at column 14.
    const Case cases[] = {
        {R"({"layer": "Default"})", "Prefabs/bad: an object needs a \"name\" text"},
        {R"({"name": "a", "children": [{"name": "b", "layer": "Nowhere"}]})",
         "Prefabs/bad: children[0].layer: no layer is named \"Nowhere\""},
        {R"({"name": "a", "position": [1, 2]})",
         "Prefabs/bad: position: expected a list of 3 numbers or an object with x, y, z (or r, g, b)"},
        {R"({"name": "a", "components": [{"values": {}}]})",
         "Prefabs/bad: components[0]: a component needs a \"type\" text"},
        {R"({"name": "a", "children": [{"name": "b", "components": [{"type": "Spinner", "values": []}]}]})",
         "Prefabs/bad: children[0].components[0].values: expected an object"},
        {R"({"name": "a",)",
         "Prefabs/bad: malformed JSON at line 1, column 14: syntax error while parsing object key - "
         "unexpected "
         "end of input; expected string literal"},
    };
    for (const Case& c : cases) {
        try {
            Template::Parse(c.text, "Prefabs/bad");
            ADD_FAILURE() << "expected a failure for " << c.text;
        } catch (const std::runtime_error& e) {
            // The whole message is compared, so a change of wording in the parser has to be made
            // here as well.
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

// What only the classes can tell, an unknown class or a value of the wrong kind, fails at the first
// build, naming the key, and leaves nothing in the scene.
TEST_F(TemplateTest, BadComponentsFailTheBuildAndLeaveNothingBehind) {
    struct Case {
        const char* text;
        const char* message;
    };
    // In the second case the first component is valid, so the failure has to point at index 1 and,
    // within it, at values.speed.
    const Case cases[] = {
        {R"({"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]})",
         "Prefabs/bad: children[0].components[0].type: no component class is named \"Nope\""},
        {R"({"name": "a", "components": [{"type": "Game.FancyEntity"}, {"type": "Spinner", "values": {"speed": "fast"}}]})",
         "Prefabs/bad: components[1].values.speed: expected a number"},
    };
    for (const Case& c : cases) {
        auto bad = Template::Parse(c.text, "Prefabs/bad");
        // The second attempt must fail with the same message: a failed first build may not leave
        // the template looking as if its values had been read.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                bad->Build();
                ADD_FAILURE() << "expected a failure for " << c.text;
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()), c.message);
            }
        }
        // The bad component can come up after objects have been made, so this shows that a failed
        // build removes them again.
        EXPECT_EQ(world.objectCount(), 0u);
    }
}

// Counts how often a template's values are read from the document.
struct Counted {
    // The counter is shared by the whole program and is set to zero by the test that uses it.
    static inline int reads = 0;
};
// The counted field sits in Values, so one read of the record adds one to the counter. ApplyValues
// copies just the speed, so handing the values to an instance leaves the counter alone.
struct Counting : engine::Component {
    struct Values {
        Counted counted;
        float speed = 0.f;
        static const engine::data::FieldTable<Values>& Fields() {
            static const engine::data::FieldTable<Values> table{{"counted", &Values::counted},
                                                                {"speed", &Values::speed}};
            return table;
        }
    };
    float speed = 0.f;
    void ApplyValues(const Values& v) { speed = v.speed; }
};

}  // namespace

// A specialization has to be declared in a namespace that encloses the primary template, so the
// unnamed namespace is closed before it and opened again after it.
template <>
struct engine::data::Codec<Counted> {
    // Ignores the node, so the value given for the key does not matter, and counts the call.
    static void Read(const Node&, Counted&, ReadContext&) { ++Counted::reads; }
    static void Write(const Counted&, Writer& writer) { writer.Null(); }
};

namespace {

// The values are read once, at the first build, and every instance gets them; a class registered
// since has them read again, as the classes may name other records now.
TEST_F(TemplateTest, ValuesAreReadOnceForEveryInstance) {
    ComponentTypes::Register<Counting>("Game.Counting");
    Counted::reads = 0;
    auto prefab = Template::Parse(
        R"({"name": "a", "components": [{"type": "Counting", "values": {"counted": 1, "speed": 2}}]})",
        "Prefabs/a");
    EXPECT_EQ(Counted::reads, 0) << "nothing is read before a build needs it";
    // Three builds with a single read behind them: the instances share the values read by the
    // first.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(prefab->Build()->GetComponent<Counting>()->speed, 2.f);
    EXPECT_EQ(Counted::reads, 1);
    // The new class has nothing to do with this template, but registering it is enough to make the
    // next build read the values again, which takes the count from 1 to 2.
    ComponentTypes::Register<FancyEntity>("Game.Later");
    EXPECT_EQ(prefab->Build()->GetComponent<Counting>()->speed, 2.f);
    EXPECT_EQ(Counted::reads, 2);
}

// A template gives an entity the children its class declares, bound before it wakes; a renamed child
// or one without the declared component fails the build naming the path, and the check over
// templates names it without building.
TEST_F(TemplateTest, DeclaredChildrenAreBoundAtBuildAndAMissingOneIsNamed) {
    // The input slot asks for an EntityBase and the child carries a FancyEntity, which is accepted
    // because it derives from it.
    constexpr const char* kGood = R"({"name": "prompt", "components": [{"type": "Game.Prompt"}], "children": [
        {"name": "buttons", "children": [{"name": "ok", "components": [{"type": "FancyEntity"}]}]},
        {"name": "input", "components": [{"type": "FancyEntity"}]}]})";
    auto good = Template::Parse(kGood, "Prefabs/prompt");
    EXPECT_TRUE(good->MissingChildren().empty());
    engine::SceneObject* root = good->Build();
    auto* prompt = root->GetComponent<Prompt>();
    // The root has not been activated here, so the members were filled by Build itself.
    EXPECT_EQ(prompt->ok, root->FindChild("buttons/ok")->GetComponent<FancyEntity>());
    EXPECT_EQ(prompt->input, root->FindChild("input")->GetComponent<EntityBase>());
    EXPECT_EQ(prompt->title, nullptr) << "an optional child may be left out";
    // Clears the good tree away, so that the counts of zero below speak for the failed builds
    // alone.
    engine::SceneObject::DestroyImmediate(root);

    // The same fault is worded twice: built is the message thrown by Build, and checked is the
    // line from MissingChildren, which adds the reason in brackets.
    struct Case {
        const char* text;
        const char* built;
        const char* checked;
    };
    // The first template renames ok to okay, so the path leads nowhere. The second has its input
    // child, but a Spinner is not an EntityBase. There the prompt sits one level down, which the
    // object path /prompt/inner shows.
    const Case cases[] = {
        {R"({"name": "prompt", "components": [{"type": "Game.Prompt"}], "children": [
            {"name": "buttons", "children": [{"name": "okay", "components": [{"type": "FancyEntity"}]}]},
            {"name": "input", "components": [{"type": "FancyEntity"}]}]})",
         "Prefabs/bad: /prompt: Prompt needs a child \"buttons/ok\" with a FancyEntity",
         "Prefabs/bad: /prompt: Prompt needs a child \"buttons/ok\" with a FancyEntity (there is no such "
         "child)"},
        {R"({"name": "prompt", "children": [{"name": "inner", "components": [{"type": "Game.Prompt"}], "children": [
            {"name": "buttons", "children": [{"name": "ok", "components": [{"type": "FancyEntity"}]}]},
            {"name": "input", "components": [{"type": "Spinner"}]}]}]})",
         "Prefabs/bad: /prompt/inner: Prompt needs a child \"input\" with a EntityBase",
         "Prefabs/bad: /prompt/inner: Prompt needs a child \"input\" with a EntityBase (the child has none)"},
    };
    for (const Case& c : cases) {
        auto bad = Template::Parse(c.text, "Prefabs/bad");
        EXPECT_EQ(bad->MissingChildren(), std::vector<std::string>{c.checked});
        try {
            bad->Build();
            ADD_FAILURE() << "expected a failure for " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.built);
        }
        EXPECT_EQ(world.objectCount(), 0u);
    }
}

// A class whose table leaves out its base's slots would have the base's members null in every
// instance, though each of its children is there: the check names the slot and the base.
TEST_F(TemplateTest, ATableThatHidesItsBasesSlotsIsNamed) {
    // Supplies the icon and the ok button, so the complaints come from the class's table and not
    // from a child the template lacks.
    constexpr const char* kNotice =
        R"({"name": "notice", "components": [{"type": "Game.Notice"}], "children": [
        {"name": "buttons", "children": [{"name": "ok", "components": [{"type": "FancyEntity"}]}]},
        {"name": "icon", "components": [{"type": "FancyEntity"}]}]})";
    // There is one line for each base slot left out, in the order of the dialog's table. The title
    // is listed although it is optional, because the check compares the tables and does not ask
    // whether a child is needed.
    EXPECT_EQ(
        Template::Parse(kNotice, "Prefabs/notice")->MissingChildren(),
        (std::vector<std::string>{
            "Prefabs/notice: /notice: Notice's children leave out \"buttons/ok\" of its base Dialog (start "
            "its table with Dialog's)",
            "Prefabs/notice: /notice: Notice's children leave out \"title\" of its base Dialog (start its "
            "table with Dialog's)"}));
    constexpr const char* kPrompt =
        R"({"name": "prompt", "components": [{"type": "Game.Prompt"}], "children": [
        {"name": "buttons", "children": [{"name": "ok", "components": [{"type": "FancyEntity"}]}]},
        {"name": "input", "components": [{"type": "FancyEntity"}]}]})";
    EXPECT_TRUE(Template::Parse(kPrompt, "Prefabs/prompt")->MissingChildren().empty())
        << "a table that starts with its base's keeps them";
}

// A slot by name is found at any depth, the first one depth first, and an object slot takes the
// object whatever it carries; a rig without the piece is named as such.
TEST_F(TemplateTest, ASlotByNameIsFoundAtAnyDepth) {
    // Two objects are called hand. The one under arm is deeper, but depth first order visits arm
    // and its children before the second child of the root, so it is the one that gets bound.
    constexpr const char* kRig = R"({"name": "rig", "components": [{"type": "Game.Rig"}], "children": [
        {"name": "arm", "children": [{"name": "hand"}, {"name": "glow", "components": [{"type": "FancyEntity"}]}]},
        {"name": "hand"}]})";
    auto rig = Template::Parse(kRig, "Prefabs/rig");
    EXPECT_TRUE(rig->MissingChildren().empty());
    engine::SceneObject* root = rig->Build();
    const Rig& built = *root->GetComponent<Rig>();
    EXPECT_EQ(built.hand, root->FindChild("arm/hand"));
    EXPECT_EQ(built.glow, root->FindChild("arm/glow")->GetComponent<FancyEntity>());
    engine::SceneObject::DestroyImmediate(root);

    // Lacks both pieces, but just the hand is reported, since the glow is optional.
    auto bare = Template::Parse(R"({"name": "rig", "components": [{"type": "Game.Rig"}], "children": [
        {"name": "arm", "children": [{"name": "palm"}]}]})",
                                "Prefabs/bare");
    EXPECT_EQ(
        bare->MissingChildren(),
        std::vector<std::string>{
            "Prefabs/bare: /rig: Rig needs a child named \"hand\" at any depth (there is no such child)"});
    // Build stops on the same slot as the check, with the message minus the reason in brackets,
    // and the world is left empty.
    try {
        bare->Build();
        ADD_FAILURE() << "a rig needs its hand";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Prefabs/bare: /rig: Rig needs a child named \"hand\" at any depth");
    }
    EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
