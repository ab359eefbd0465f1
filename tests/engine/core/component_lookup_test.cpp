#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace {

using engine::SceneObject;

struct Shape : engine::Component {};
struct Box : Shape {};
struct Ball : Shape {};
struct Other : engine::Component {};

// Adds a Ball from Awake, after asking for it: the answer given mid-Attach must not stick.
struct AddsBallOnAwake : engine::Component {
    Ball* seenBefore = reinterpret_cast<Ball*>(1);
    void Awake() override {
        seenBefore = GetComponent<Ball>();
        object().AddComponent<Ball>();
    }
};

// What the object still finds of itself while being torn down.
struct LooksOnDestroy : engine::Component {
    Shape** seen;
    explicit LooksOnDestroy(Shape** s) : seen(s) {}
    void OnDestroy() override { *seen = GetComponent<Shape>(); }
};

template <int N>
struct Tag : engine::Component {};

// An interface beside Component, so its part sits away from the component's start.
struct Hittable {
    virtual ~Hittable() = default;
    int hits = 0;
};
struct Target : engine::Component, Hittable {
    double padding[3] = {};
};
struct Crate : Shape, Hittable {};

class ComponentLookupTest : public ::testing::Test {
  protected:
    engine::World world;
};

TEST_F(ComponentLookupTest, AnswersFollowEveryChangeOfTheComponentList) {
    SceneObject* o = SceneObject::Create("o");
    EXPECT_EQ(o->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(o->GetComponent<Box>(), nullptr);

    Ball& ball = o->AddComponent<Ball>();
    EXPECT_EQ(o->GetComponent<Shape>(), &ball) << "a miss is forgotten once a match is added";
    EXPECT_EQ(o->GetComponent<Box>(), nullptr);
    Box& box = o->AddComponent<Box>();
    EXPECT_EQ(o->GetComponent<Shape>(), &ball) << "the first match in order still wins";
    EXPECT_EQ(o->GetComponent<Box>(), &box);
    EXPECT_EQ(box.GetComponent<Ball>(), &ball);

    o->DestroyComponent(&ball);
    EXPECT_EQ(o->GetComponent<Shape>(), &box);
    EXPECT_EQ(o->GetComponent<Ball>(), nullptr);
    o->DestroyComponent(&box);
    EXPECT_EQ(o->GetComponent<Shape>(), nullptr);
    EXPECT_EQ(o->GetComponent<Other>(), nullptr);
}

// GetComponents answers from what the object remembers of a kind it carries at most one of:
// every change of the list must show, whichever of the two lookups asked first.
TEST_F(ComponentLookupTest, AllOfAKindFollowEveryChangeOfTheComponentList) {
    using Shapes = std::vector<Shape*>;
    struct Case {
        const char* name;
        int shapes;  // Ball, then Box, after an Other
        std::function<Shapes(SceneObject&)> change;
    };
    const Case cases[] = {
        {"none, then one added", 0, [](SceneObject& o) { return Shapes{&o.AddComponent<Ball>()}; }},
        {"one, then a second added", 1,
         [](SceneObject& o) {
             Shape* first = o.GetComponent<Ball>();
             return Shapes{first, &o.AddComponent<Box>()};
         }},
        {"one, then it is destroyed", 1,
         [](SceneObject& o) {
             o.DestroyComponent(o.GetComponent<Ball>());
             return Shapes{};
         }},
        {"two, then the first destroyed", 2,
         [](SceneObject& o) {
             Shape* box = o.GetComponent<Box>();
             o.DestroyComponent(o.GetComponent<Ball>());
             return Shapes{box};
         }},
    };
    for (const Case& c : cases) {
        for (int asked = 0; asked < 3; ++asked) {
            // Before the change: GetComponents once or twice, or GetComponent first.
            SCOPED_TRACE(std::string(c.name) + ", asked " + std::to_string(asked));
            SceneObject* o = SceneObject::Create("o");
            o->AddComponent<Other>();
            if (c.shapes > 0) o->AddComponent<Ball>();
            if (c.shapes > 1) o->AddComponent<Box>();
            if (asked == 2) o->GetComponent<Shape>();
            Shapes before;
            o->GetComponents(before);
            if (asked == 1) o->GetComponents(before);
            const Shapes expected = c.change(*o);
            for (int again = 0; again < 2; ++again) {
                Shapes after;
                o->GetComponents(after);
                EXPECT_EQ(after, expected) << "ask " << again;
            }
            EXPECT_EQ(o->GetComponent<Shape>(), expected.empty() ? nullptr : expected.front());
            SceneObject::DestroyImmediate(o);
        }
    }
}

TEST_F(ComponentLookupTest, ComponentsAddedFromAwakeAreFound) {
    SceneObject* o = SceneObject::Create("o");
    auto& adder = o->AddComponent<AddsBallOnAwake>();
    EXPECT_EQ(adder.seenBefore, nullptr);
    ASSERT_NE(o->GetComponent<Ball>(), nullptr);
    EXPECT_EQ(o->GetComponent<Shape>(), o->GetComponent<Ball>());
}

TEST_F(ComponentLookupTest, DestroyedComponentsAreNotFoundFromOnDestroy) {
    for (bool immediate : {true, false}) {
        SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
        Shape* seen = reinterpret_cast<Shape*>(1);
        SceneObject* o = SceneObject::Create("o");
        o->AddComponent<Box>();
        EXPECT_NE(o->GetComponent<Shape>(), nullptr);  // remembered before the teardown
        o->AddComponent<LooksOnDestroy>(&seen);
        if (immediate) {
            SceneObject::DestroyImmediate(o);
        } else {
            SceneObject::Destroy(o);
            world.FlushDestroyed();
        }
        EXPECT_EQ(seen, nullptr);
    }
}

TEST_F(ComponentLookupTest, MoreTypesThanRememberedAnswersStayRight) {
    SceneObject* o = SceneObject::Create("o");
    const void* has[12] = {};
    has[0] = &o->AddComponent<Tag<0>>();
    has[5] = &o->AddComponent<Tag<5>>();
    has[11] = &o->AddComponent<Tag<11>>();
    // Twelve types asked round and round, more than an object remembers answers for.
    const auto askAll = [&]<int... N>(std::integer_sequence<int, N...>) {
        const void* found[] = {o->GetComponent<Tag<N>>()...};
        for (int n : {N...}) EXPECT_EQ(found[n], has[n]) << "Tag " << n;
    };
    for (int round = 0; round < 3; ++round) askAll(std::make_integer_sequence<int, 12>{});
}

// Casts are remembered by the component's type: each type keeps its own answer and the place of
// its interface, however often and in whatever order the types are asked.
TEST_F(ComponentLookupTest, CastsToAnInterfaceFindItsPartInEveryType) {
    SceneObject* o = SceneObject::Create("o");
    Target& target = o->AddComponent<Target>();
    o->AddComponent<Other>();
    Crate& crate = o->AddComponent<Crate>();
    Box& box = o->AddComponent<Box>();
    for (int round = 0; round < 3; ++round) {
        std::vector<Hittable*> hittables;
        o->GetComponents<Hittable>(hittables);
        ASSERT_EQ(hittables.size(), 2u);
        EXPECT_EQ(hittables[0], static_cast<Hittable*>(&target));
        EXPECT_EQ(hittables[1], static_cast<Hittable*>(&crate));
        std::vector<Shape*> shapes;
        o->GetComponents<Shape>(shapes);
        EXPECT_EQ(shapes, (std::vector<Shape*>{&crate, &box}));
    }
    SceneObject* other = SceneObject::Create("other");
    Crate& second = other->AddComponent<Crate>();
    EXPECT_EQ(other->GetComponent<Hittable>(), static_cast<Hittable*>(&second));
    EXPECT_EQ(other->GetComponent<Target>(), nullptr);
}

// Components whose casts share one remembered set, as many as a set holds, asked in turn on every
// walk: after the first walk none is worked out again.
struct Sought {
    virtual ~Sought() = default;
};

TEST_F(ComponentLookupTest, TypesSharingARememberedSetAreAllKept) {
    using Memo = engine::detail::CastMemo<Sought>;
    constexpr int kTypes = 64;  // more than sets, so some set holds a full share
    struct Kind {
        const std::type_info* type;
        void (*add)(SceneObject&);
    };
    const auto kinds = []<int... N>(std::integer_sequence<int, N...>) {
        return std::array<Kind, sizeof...(N)>{
            Kind{&typeid(Tag<N>), [](SceneObject& o) { o.AddComponent<Tag<N>>(); }}...};
    }
    (std::make_integer_sequence<int, kTypes>{});
    std::vector<Kind> fullest;
    for (const Kind& kind : kinds) {
        std::vector<Kind> sharing;
        for (const Kind& other : kinds)
            if (&Memo::SetOf(other.type) == &Memo::SetOf(kind.type)) sharing.push_back(other);
        if (sharing.size() > fullest.size()) fullest = sharing;
    }
    ASSERT_GE(fullest.size(), Memo::kWays);
    fullest.resize(Memo::kWays);

    SceneObject* o = SceneObject::Create("o");
    for (const Kind& kind : fullest) kind.add(*o);
    std::vector<Sought*> found;
    o->GetComponents<Sought>(found);
    const std::size_t afterFirstWalk = Memo::workedOut;
    for (int round = 0; round < 3; ++round) o->GetComponents<Sought>(found);
    EXPECT_TRUE(found.empty());
    EXPECT_EQ(Memo::workedOut, afterFirstWalk);
}

}  // namespace
