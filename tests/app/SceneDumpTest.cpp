// The scene dump: its exact form for a small scene with every kind of field, and timed file names.
#include "app/SceneDump.h"

#include <gtest/gtest.h>

#include "engine/render/Light.h"
#include "support/TestWorld.h"

using kosmara::app::SceneDump;

namespace {

// Builds a small object tree in a test world and compares the whole text of SceneDump::Write with
// a literal, so key order, indentation, number format and the final newline all count. Values
// reach the dump through Fields, whose visiting order is the order of the keys. DumpProbe carries
// the sample values and nests a Spring, a plain struct rather than a component. A separate test
// needs no world and checks only how TimedPath builds file names.
struct Spring {
    static constexpr const char* kRecordName = "Spring";
    float stiffness = 2.5f;
    bool soft = true;
    void Fields(engine::FieldVisitor& f) {
        f("stiffness", stiffness);
        f("soft", soft);
    }
};

// One field of each kind the dump has its own form for.
class DumpProbe : public engine::Behaviour {
    KOSMARA_COMPONENT(DumpProbe, engine::Behaviour)
public:
    // Has no exact binary form: widened to double it would print as 0.10000000149..., so the
    // expected 0.1 shows that floats are written in their shortest form.
    float speed = 0.1f;
    int count = -3;
    // The inner quotes make the dump escape them.
    std::string label = "a \"b\"";
    engine::Quaternion turn = engine::Quaternion::identity();
    // Written by its name, "Spot", not as a number.
    engine::LightType kind = engine::LightType::Spot;
    engine::Ref<engine::SceneObject> target;
    // A reference to a component is written as the path of the object that owns it, so this one
    // and target both read "Root/Child".
    engine::Ref<engine::Transform> muzzle;
    // Left unset by the test, to show that an empty reference becomes null.
    engine::Ref<engine::Light> empty;
    std::vector<engine::Ref<engine::SceneObject>> list;
    Spring spring;
    // Reordering these calls, or adding one, changes the expected text in the test below.
    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("speed", speed);
        f("count", count);
        f("label", label);
        f("turn", turn);
        f("kind", kind);
        f("target", target);
        f("muzzle", muzzle);
        f("empty", empty);
        f("list", list);
        f("spring", spring);
    }
};

class SceneDumpTest : public kosmara::testing::TestWorld {
protected:
    SceneDumpTest() { engine::TypeRegistry::Global().Register<DumpProbe>("DumpProbe"); }
};

TEST_F(SceneDumpTest, WritesEveryObjectInHierarchyOrderWithPosesAndFields) {
    engine::SceneObject& root = Make("Root");
    root.transform().SetLocalPosition(engine::Vector3(1, 2, 3));
    // A turn of 90 degrees about y has a half angle of 45, hence the 0.7071068 in the y and w
    // places; quaternions are written x, y, z, w.
    root.transform().SetLocalEulerAngles(engine::Vector3(0, 90, 0));
    engine::SceneObject& child = Make("Child", &root);
    // The parent's turn carries (0, 0, 2) to (2, 0, 0), and adding (1, 2, 3) gives (3, 2, 3),
    // which float rounding leaves as 3.0000002 and 2.9999998.
    child.transform().SetLocalPosition(engine::Vector3(0, 0, 2));
    child.SetTag("Player");
    child.SetLayer(5);
    // An inactive object is still dumped, with both active flags false, and still counted.
    child.SetActive(false);
    engine::SceneObject& other = Make("Other");
    auto& probe = other.AddComponent<DumpProbe>();
    // A disabled component keeps its entry and all its fields; only "enabled" changes.
    probe.SetEnabled(false);
    probe.target = &child;
    probe.muzzle = &child.transform();
    // The empty second entry must stay in the list as null, so that positions in the dump match
    // those in the vector.
    probe.list = {engine::Ref<engine::SceneObject>(&root), {}};
    // Comes out as 0.70710677, one float step below the 0.7071068 of Root's rotation, so the two
    // numbers are not interchangeable in the expected text.
    probe.turn = engine::Quaternion::Euler(90, 0, 0);

    // Poses at full float precision: the child's world position carries the rotation's rounding.
    const std::string expected = R"({
  "scene": "",
  "time": 0.0,
  "frame": 0,
  "objects": [
    {
      "path": "Root",
      "name": "Root",
      "tag": "Untagged",
      "layer": 0,
      "active": true,
      "activeInHierarchy": true,
      "position": [1.0, 2.0, 3.0],
      "rotation": [0.0, 0.7071068, 0.0, 0.7071068],
      "euler": [0.0, 90.0, 0.0],
      "localPosition": [1.0, 2.0, 3.0],
      "localRotation": [0.0, 0.7071068, 0.0, 0.7071068],
      "localEuler": [0.0, 90.0, 0.0],
      "localScale": [1.0, 1.0, 1.0],
      "components": []
    },
    {
      "path": "Root/Child",
      "name": "Child",
      "tag": "Player",
      "layer": 5,
      "active": false,
      "activeInHierarchy": false,
      "position": [3.0000002, 2.0, 2.9999998],
      "rotation": [0.0, 0.7071068, 0.0, 0.7071068],
      "euler": [0.0, 90.0, 0.0],
      "localPosition": [0.0, 0.0, 2.0],
      "localRotation": [0.0, 0.0, 0.0, 1.0],
      "localEuler": [0.0, 0.0, 0.0],
      "localScale": [1.0, 1.0, 1.0],
      "components": []
    },
    {
      "path": "Other",
      "name": "Other",
      "tag": "Untagged",
      "layer": 0,
      "active": true,
      "activeInHierarchy": true,
      "position": [0.0, 0.0, 0.0],
      "rotation": [0.0, 0.0, 0.0, 1.0],
      "euler": [0.0, 0.0, 0.0],
      "localPosition": [0.0, 0.0, 0.0],
      "localRotation": [0.0, 0.0, 0.0, 1.0],
      "localEuler": [0.0, 0.0, 0.0],
      "localScale": [1.0, 1.0, 1.0],
      "components": [
        {
          "type": "DumpProbe",
          "enabled": false,
          "fields": {
            "speed": 0.1,
            "count": -3,
            "label": "a \"b\"",
            "turn": [0.70710677, 0.0, 0.0, 0.70710677],
            "kind": "Spot",
            "target": "Root/Child",
            "muzzle": "Root/Child",
            "empty": null,
            "list": ["Root", null],
            "spring": {
              "stiffness": 2.5,
              "soft": true
            }
          }
        }
      ]
    }
  ]
}
)";
    EXPECT_EQ(SceneDump::Write(*world), expected);
    EXPECT_EQ(SceneDump::CountObjects(*world), 3);
}

TEST(SceneDumpNames, PutTheGameTimeBeforeTheExtension) {
    struct Case {
        const char* path;
        double time;
        const char* expected;
    };
    // The time is padded to four digits and three decimals, so names sort by time up to 9999.999
    // s; 12345.5 shows that longer times are not cut. With no extension the time goes at the end,
    // and the dot in the folder "a.b" is not taken for one.
    const Case cases[] = {
        {"dump.json", 10, "dump-0010.000.json"},
        {"out/run.json", 0.25, "out/run-0000.250.json"},
        {"scene", 12345.5, "scene-12345.500"},
        {"a.b/dump.txt", 1.0 / 3, "a.b/dump-0000.333.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneDump::TimedPath(c.path, c.time), c.expected) << c.path;
}

}  // namespace
