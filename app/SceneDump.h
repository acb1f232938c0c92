// The live scene as JSON, for people and tests to inspect what a run left behind.
//
//   {"scene": "GameScene", "time": 10.0, "frame": 600, "objects": [
//     {"path": "Root/Child", "name": "Child", "tag": "Untagged", "layer": 0, "active": true,
//      "activeInHierarchy": true, "position": [x, y, z], "rotation": [x, y, z, w], "euler": [x, y, z],
//      "localPosition": [...], "localRotation": [...], "localEuler": [...], "localScale": [...],
//      "components": [{"type": "FlightSystem", "enabled": true, "fields": {"Speed": 50, ...}}]}, ...]}
//
// Objects come in hierarchy order (roots in scene order, each followed by its children), inactive ones
// included. Fields are those the component's Fields() describes: vectors, quaternions ([x, y, z, w]),
// colours and rectangles as number lists, enumerations by name, records as objects, references as the
// target's object path (a component's object), an asset's name or a template's resource path, and null when
// empty. Floats are printed in their shortest exact form, so two dumps of equal runs are equal byte for byte.
#pragma once
#include <cstdint>
#include <string>

namespace engine {
class World;
}

namespace kosmara::app {

class SceneDump {
public:
    // The dump of `world` as indented JSON.
    static std::string Write(engine::World& world);
    // The number of objects a dump lists: every object of the scene, active or not.
    static int64_t CountObjects(const engine::World& world);
    // "dump.json" at game time 10 s: "dump-0010.000.json" (the time goes before the extension).
    static std::string TimedPath(const std::string& path, double gameSeconds);
};

}  // namespace kosmara::app
