#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/fx/fx.h"
#include "engine/physics/rigid_body.h"
#include "serializer/engine_serializers/engine_records.h"
#include "serializer/engine_serializers/transform_serializer.h"
#include "serializer/serializers_manager.h"
#include "serializer_fixture.h"

namespace {

using nlohmann::json;
using Tavrin::Serialization::ComponentTable;
using Tavrin::Serialization::Reach;

// Off-default values the generic change below cannot make: assets the fixtures hold, references
// into the test tree, filled lists, and values the component would otherwise normalise or clamp.
const json& Chosen() {
    static const json values = json::parse(R"({
        "sharedMaterialPath": "Materials/plain", "trailMaterialPath": "Materials/plain",
        "sharedMeshPath": "Models/parts%Cube", "additionalVertexStreamsPath": "Models/parts%Cube",
        "spritePath": "Textures/dot", "cookiePath": "Textures/dot", "fontPath": "Fonts/plain",
        "runtimeAnimatorControllerPath": "Animations/waving", "clipPath": "Animations/wave",
        "connectedBody": {"path": [0]}, "rootBone": {"path": [0]}, "bones": [{"path": [0]}, {"path": [-1]}],
        "lightProbeProxyVolumeOverride": {"path": [0]}, "probeAnchor": {"path": [0]},
        "widthCurve": [[0, 1], [1, 0.5]], "colorGradient": [[1, 0, 0, 1]],
        "shadowMatrixOverride": [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1],
        "layerShadowCullDistances": [10, 20],
        "localRotation": [0, 1, 0, 0],
        "mass": 2.5,
        "constraints": 114,
        "settings": {"duration": 2, "looping": false, "startDelay": [0.1, 0.2], "startLifetime": [1, 2],
                     "startSpeed": [1, 2], "startSize": [0.5, 1], "startRotation": [10, 20],
                     "angularVelocity": [30, 40], "startColor": [[1, 0, 0, 1], [0, 1, 0, 1]],
                     "gravityModifier": 0.5, "drag": 0.25, "simulationSpace": "World", "playOnAwake": false,
                     "useUnscaledTime": true, "maxParticles": 64, "emissionEnabled": false,
                     "rateOverTime": 3, "rateOverDistance": 2,
                     "bursts": [{"time": 0.5, "count": 3, "cycles": 2, "interval": 0.25}], "shape": "Box",
                     "radius": 2, "coneAngle": 10, "boxSize": [1, 2, 3], "endSizeMultiplier": 0.5,
                     "endColorMultiplier": [1, 1, 1, 0]}
    })");
    return values;
}

// Every scalar off its value: flags flipped, integers' low bit flipped, numbers halved and shifted,
// texts lengthened; lists and groups element by element.
json Vary(const json& value) {
    switch (value.type()) {
        case json::value_t::boolean:
            return !value.get<bool>();
        case json::value_t::number_unsigned:
            return value.get<std::uint64_t>() ^ 1u;
        case json::value_t::number_integer:
            return value.get<std::int64_t>() ^ 1;
        case json::value_t::number_float:
            return value.get<double>() * 0.5 + 0.3;
        case json::value_t::string:
            return value.get<std::string>() + "x";
        case json::value_t::array:
        case json::value_t::object: {
            json varied = value;
            for (auto& element : varied) element = Vary(element);
            return varied;
        }
        default:
            return value;
    }
}

const char* ReachName(Reach reach) {
    switch (reach) {
        case Reach::Bound:
            return "bound";
        case Reach::ApplyOnly:
            return "apply-only";
        case Reach::Inert:
            return "inert";
    }
    return "?";
}

// A small block: the root, a body the joints may connect to ([0]) and the object under test ([1]).
struct Tree {
    engine::SceneObject& root = *engine::SceneObject::Create("root", nullptr);
    engine::SceneObject& bone = *engine::SceneObject::Create("bone", &root);
    engine::SceneObject& subject = *engine::SceneObject::Create("subject", &root);
    Tree() { bone.AddComponent<engine::physics::RigidBody>(); }
    ~Tree() { engine::SceneObject::DestroyImmediate(&root); }
};

template <class S>
typename S::Component& LiveOf(Tree& tree) {
    if constexpr (std::is_same_v<typename S::Component, engine::SceneObject>)
        return tree.subject;
    else
        return tree.subject.template AddComponent<typename S::Component>();
}

template <class S>
Tavrin::Serialization::ComponentRef RefOf(Tree& tree, typename S::Component& live) {
    if constexpr (std::is_same_v<typename S::Component, engine::SceneObject>)
        return {&live, nullptr};
    else
        return {&tree.subject, &live};
}

// Drives record S from its table alone: every key off its default, through the text and back,
// applied to a live component and captured back. A bound key must come back from the component, an
// inert or apply-only one must be left alone by capturing.
template <class S>
void CheckRecord() {
    const json defaults = json::parse(S{}.WriteJson());
    json varied = defaults;
    for (auto& [key, value] : varied.items()) value = Chosen().contains(key) ? Chosen()[key] : Vary(value);

    S record;
    record.ReadJson(varied.dump(), S::kKey);
    const json stored = json::parse(record.WriteJson());
    ASSERT_EQ(stored.size(), S::Table().entries().size()) << "one key per entry";
    for (const auto& entry : S::Table().entries())
        EXPECT_NE(stored[entry.name()], defaults[entry.name()]) << entry.name() << " kept its default";

    S reread;
    reread.ReadJson(record.WriteJson(), S::kKey);
    EXPECT_EQ(json::parse(reread.WriteJson()), stored) << "the text did not read back";

    Tree tree;
    auto& live = LiveOf<S>(tree);
    record.root = &tree.root.transform();
    record.Load();
    record.Deserialize(RefOf<S>(tree, live));
    S captured;
    captured.root = &tree.root.transform();
    S::Table().Capture(captured, live);
    const json back = json::parse(captured.WriteJson());
    for (const auto& entry : S::Table().entries()) {
        const std::string& key = entry.name();
        if (entry.reach == Reach::Bound)
            EXPECT_EQ(back[key], stored[key]) << key << " (bound) did not come back from the component";
        else
            EXPECT_EQ(back[key], defaults[key]) << key << " (" << ReachName(entry.reach) << ") was captured";
    }

    // The block tool stores what Serialize captures, so an authored record keeps nothing back.
    if constexpr (S::kAuthored) {
        for (const auto& entry : S::Table().entries())
            EXPECT_NE(entry.reach, Reach::ApplyOnly) << entry.name() << ": the tool would store its default";
        S serialized;
        serialized.root = &tree.root.transform();
        serialized.Serialize(RefOf<S>(tree, live));
        EXPECT_EQ(json::parse(serialized.WriteJson()), back);
    }
}

struct RecordCase {
    std::string key;
    std::string fullName;  // empty for the transform, which is not a registered component class
    std::function<void()> check;
};

void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.key;
}

std::vector<RecordCase> AllRecords() {
    using Tavrin::Serialization::TransformSerializer;
    std::vector<RecordCase> cases{{TransformSerializer::kKey, "", &CheckRecord<TransformSerializer>}};
    Tavrin::Serialization::ForEachEngineRecord([&]<class S>(const char* fullName) {
        cases.push_back({S::kKey, fullName, &CheckRecord<S>});
    });
    return cases;
}

class RecordTables : public SerializerTest, public ::testing::WithParamInterface<RecordCase> {
  protected:
    RecordTables() { engine::fx::RegisterAssetLoaders(store); }
};

TEST_P(RecordTables, EveryKeyRoundTripsThroughTextAndComponent) {
    GetParam().check();
}

TEST_P(RecordTables, TheRecordIsRegisteredForItsComponentClass) {
    const RecordCase& c = GetParam();
    EXPECT_TRUE(Tavrin::Serialization::SerializersManager::Has(c.key));
    if (c.fullName.empty()) return;
    const Tavrin::Templates::ComponentTypes::Entry* entry =
        Tavrin::Templates::ComponentTypes::Find(c.fullName);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->shortName, c.key);
}

INSTANTIATE_TEST_SUITE_P(AllRecords, RecordTables, ::testing::ValuesIn(AllRecords()),
                         [](const ::testing::TestParamInfo<RecordCase>& param) { return param.param.key; });

// Stored before the constraints but applied after them: freezing edits the constraint bits.
TEST_F(SerializerTest, ARigidBodyFreezesRotationOnTopOfItsStoredConstraints) {
    using engine::physics::RigidBody;
    Tree tree;
    auto& body = tree.subject.AddComponent<RigidBody>();
    Tavrin::Serialization::RigidBodySerializer record;
    record.constraints = engine::physics::kFreezePositionY;
    record.freezeRotation = true;
    record.Deserialize({&tree.subject, &body});
    EXPECT_EQ(body.constraints(), engine::physics::kFreezePositionY | engine::physics::kFreezeRotation);
    EXPECT_TRUE(body.freezeRotation());
}

// ---- The check itself catches a key dropped from one direction --------------------------------

struct Dial : engine::Component {
    int value = 0;
    int other = 0;
};

// A record whose "other" key is applied but never captured, as a hand-written Capture that forgot
// a field would be.
struct DroppedDialSerializer : Tavrin::Serialization::SerializerOf<DroppedDialSerializer, Dial> {
    static constexpr const char* kKey = "DroppedDial";
    int value = 0;
    int other = 0;
    static const ComponentTable<DroppedDialSerializer, Dial>& Table() {
        using S = DroppedDialSerializer;
        using F = Tavrin::Serialization::FieldsOf<S, Dial>;
        static const ComponentTable<S, Dial> table{
            F::Bound("value", &S::value, Tavrin::Serialization::Assigns(&Dial::value)),
            F::Custom(
                "other", &S::other, [](const S& r, Dial& d) { d.other = r.other; }, [](S&, const Dial&) {})};
        return table;
    }
};

TEST_F(SerializerTest, AKeyTheComponentNeverGivesBackFailsTheCheck) {
    EXPECT_NONFATAL_FAILURE(CheckRecord<DroppedDialSerializer>(),
                            "other (bound) did not come back from the component");
}

}  // namespace
