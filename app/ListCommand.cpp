// The lists of `kosmara list`, read through the same services a game uses, in a quiet world.
#include "app/ListCommand.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/ContentFiles.h"
#include "app/Controls.h"
#include "engine/Engine.h"
#include "engine/content/FieldJson.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/core/Asset.h"
#include "engine/core/TypeRegistry.h"
#include "game/Mainmeu.h"

namespace kosmara::app {
namespace {

using Json = nlohmann::ordered_json;

// Default values as content writes them: floats in shortest form, rotations as Euler angles.
struct DefaultStyle {
    // The shortest digits that read back as this float are parsed again as a double, so 0.1f
    // prints as 0.1; a direct cast would give 0.10000000149011612. NaN and infinity become null
    // because JSON has no number for them.
    Json Float(float v) const {
        if (!std::isfinite(v)) return nullptr;
        // Negative zero also equals 0, so it prints as 0.0 and not as -0.0.
        if (v == 0) return 0.0;
        char buf[64];
        // to_chars writes no terminator, and strtod below needs one, hence the '\0' stored at
        // `end`.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
        if (ec != std::errc()) return v;
        *end = '\0';
        return std::strtod(buf, nullptr);
    }
    Json Double(double v) const { return std::isfinite(v) ? Json(v) : Json(nullptr); }
    Json Rotation(const engine::Quaternion& q) const {
        const engine::Vector3 e = q.EulerAngles();
        Json a = Json::array();
        for (float v : {e.x, e.y, e.z}) {
            // Four decimals hide the noise of the conversion from a quaternion: 359.99997 rounds
            // to 360, which is the same angle as 0 and is written 0.0. A tiny negative angle
            // rounds to -0, which the test on the next line also turns into 0.0.
            double r = std::round(static_cast<double>(v) * 1e4) / 1e4;
            a.push_back(r == 0 || r == 360 ? 0.0 : r);
        }
        return a;
    }
    // A fresh component points at nothing; a default that does is only marked.
    Json Reference(const engine::FieldRef& f) const {
        return f.AsRef().GetObject() ? Json("set") : Json(nullptr);
    }
};

// The field's type as content reads it: "float", "Vector3", "Ref<Transform>", "List<string>", an
// enumeration's or record's name. `f` may be changed (a list is grown to see its element type), so
// it must belong to a throwaway instance and be read for its default first.
std::string FieldTypeName(const engine::FieldRef& f) {
    using engine::FieldKind;
    // There is no default label, so the compiler can warn when a new kind is not handled here; a
    // value outside the listed kinds falls through to "value".
    switch (f.kind) {
        case FieldKind::Bool:
            return "bool";
        case FieldKind::Int:
            return "int";
        case FieldKind::Float:
            return "float";
        case FieldKind::Double:
            return "double";
        case FieldKind::String:
            return "string";
        case FieldKind::Vector2:
            return "Vector2";
        case FieldKind::Vector3:
            return "Vector3";
        case FieldKind::Vector4:
            return "Vector4";
        case FieldKind::Quaternion:
            return "Quaternion";
        case FieldKind::Color:
            return "Color";
        case FieldKind::Color32:
            return "Color32";
        case FieldKind::Rect:
            return "Rect";
        case FieldKind::Enum:
            return f.enumInfo->typeName;
        case FieldKind::Ref:
            return "Ref<" + f.refType->DisplayName() + ">";
        case FieldKind::Record:
            return f.record->typeName;
        case FieldKind::List: {
            const size_t n = f.list->size(f.ptr);
            // Growing by one gives an element to look at even when the list is empty. The element
            // lives inside the list, so its type is read before the list shrinks back to n. Lists
            // of lists recurse: a list of int lists gives "List<List<int>>".
            f.list->resize(f.ptr, n + 1);
            const std::string element = FieldTypeName(f.list->at(f.ptr, n));
            f.list->resize(f.ptr, n);
            return "List<" + element + ">";
        }
    }
    return "value";
}

// One field as a fresh instance has it: name, default, type, the names an enumeration takes, its one
// line of meaning and, for a record or a list of records, the record's own fields the same way.
Json FieldEntry(const char* name, const engine::FieldRef& f, const DefaultStyle& style) {
    Json field;
    field["name"] = name;
    // The default is read before FieldTypeName, which resizes lists while it works. The JSON type
    // keeps insertion order, so the order of these assignments is also the order of the keys in
    // the output.
    field["default"] = engine::FieldToJson<Json>(f, style);
    field["type"] = FieldTypeName(f);
    if (f.kind == engine::FieldKind::Enum) {
        Json values = Json::array();
        for (const auto& e : f.enumInfo->entries)
            values.push_back(e.first);
        field["values"] = std::move(values);
    }
    field["description"] = f.description;
    // Lists the fields of the record at `r` by calling FieldEntry again, so a record inside a
    // record nests its own "fields". `r.ptr` must stay valid for the whole call, as the inner
    // fields are read through it.
    auto recordFields = [&](const engine::FieldRef& r) {
        engine::FieldList inner;
        r.record->fields(r.ptr, inner);
        Json list = Json::array();
        for (const auto& [innerName, innerField] : inner.fields)
            list.push_back(FieldEntry(innerName, innerField, style));
        field["fields"] = std::move(list);
    };
    if (f.kind == engine::FieldKind::Record) recordFields(f);
    if (f.kind == engine::FieldKind::List) {
        // A fresh element shows what each entry of the list holds.
        const size_t n = f.list->size(f.ptr);
        f.list->resize(f.ptr, n + 1);
        const engine::FieldRef element = f.list->at(f.ptr, n);
        if (element.kind == engine::FieldKind::Record) recordFields(element);
        // The list shrinks only after recordFields has finished, because `element` points into it.
        // Restoring the size leaves the instance as it was found.
        f.list->resize(f.ptr, n);
    }
    return field;
}

// One type's entry: its name, kind ("component", "abstract" or "asset") and, when asked, its fields
// as a fresh instance has them. Abstract types have no instance and so list no fields.
Json TypeEntry(const engine::TypeInfo& t, bool withFields) {
    // Both output forms are built from this entry, so a key added or renamed here must also be
    // handled in RunTypes, which reads the entries back by name.
    Json j;
    j["name"] = t.contentName;
    // The asset test comes first, so a missing `create` means "abstract" for components only.
    j["kind"] = !t.isComponent ? "asset" : t.create ? "component" : "abstract";
    // A base that is not registered is left out, as content has no name for it.
    if (t.base && t.base->registered) j["base"] = t.base->contentName;
    if (!withFields) return j;
    // The empty array is set up front because RunTypes reads "fields" from each entry when fields
    // are asked for, including abstract types, which have none.
    j["fields"] = Json::array();
    // Owns the throwaway object. The collected fields are read through pointers, so it must live
    // until the loop below has turned each of them into JSON.
    std::unique_ptr<engine::Object> instance;
    engine::FieldList fields;
    if (t.isComponent && t.create) {
        engine::Component* c = t.create();
        instance.reset(c);
        c->Fields(fields);
    } else if (!t.isComponent && t.createObject) {
        engine::Object* o = t.createObject();
        instance.reset(o);
        // An object that is not an Asset has no field list to ask for and keeps the empty array.
        if (auto* a = dynamic_cast<engine::Asset*>(o)) a->Fields(fields);
    }
    DefaultStyle style;
    for (const auto& [name, f] : fields.fields)
        j["fields"].push_back(FieldEntry(name, f, style));
    return j;
}

// A field's line: name, type, default, the enumeration's names, its meaning; a record's fields
// follow, indented under it.
void PrintField(std::ostream& out, const Json& f, const std::string& indent) {
    // Names and types are printed as bare text, but the default goes through dump() and keeps its
    // JSON form: a string shows its quotes, an unset reference shows null, and a float 5 reads
    // "float = 5.0".
    out << indent << f["name"].get<std::string>() << "  " << f["type"].get<std::string>() << " = "
        << f["default"].dump();
    if (f.contains("values")) {
        out << "  (";
        const char* sep = "";
        for (const Json& v : f["values"]) {
            out << sep << v.get<std::string>();
            sep = ", ";
        }
        out << ")";
    }
    const std::string description = f["description"].get<std::string>();
    if (!description.empty()) out << "  -- " << description;
    out << "\n";
    // Only records and lists of records carry "fields"; each level of nesting moves four more
    // spaces to the right.
    if (f.contains("fields"))
        for (const Json& inner : f["fields"])
            PrintField(out, inner, indent + "    ");
}

}  // namespace

// Builds the JSON list first and prints the text form from it, so the two outputs cannot disagree
// about a type.
int ListCommand::RunTypes(std::ostream& out) const {
    const std::vector<const engine::TypeInfo*> types = engine::TypeRegistry::Global().All();
    Json list = Json::array();
    for (const engine::TypeInfo* t : types)
        list.push_back(TypeEntry(*t, options_.fields));
    if (options_.json) {
        // The double braces make an object with the single key "types", not an array.
        out << Json{{"types", list}}.dump(2) << "\n";
        return 0;
    }
    out << "types (names content can use in \"type\"";
    out << (options_.fields ? "; each field with its type, default and meaning):\n"
                            : "; their fields with --fields):\n");
    for (const Json& t : list) {
        out << "  " << t["name"].get<std::string>();
        const std::string kind = t["kind"].get<std::string>();
        // Plain components go unmarked; only "abstract" and "asset" are spelled out.
        if (kind != "component") out << "  (" << kind << ")";
        out << "\n";
        if (!options_.fields) continue;
        for (const Json& f : t["fields"])
            PrintField(out, f, "      ");
    }
    return 0;
}

int ListCommand::Run(std::ostream& out, std::ostream& err) {
    // Types come from the registry alone, so this path returns before a world is built and works
    // without a content folder.
    if (options_.types) return RunTypes(out);
    engine::WorldOptions wo;
    wo.settingsInMemory = true;
    wo.contentRoot = options_.contentDir;
    engine::World world(wo);
    world.log().AddSink([](const engine::LogEntry&) {});
    // Read back from the world because contentDir may be empty, which stands for the built-in
    // folder.
    const std::filesystem::path root = world.resources().contentRoot();
    std::error_code ec;
    // With an error code the test returns false instead of throwing, so a path that cannot be
    // examined also ends in exit code 2.
    if (!std::filesystem::is_directory(root, ec)) {
        err << "kosmara list: no content folder at " << root.string() << "\n";
        return 2;
    }
    // From here on problems only raise the code to 3; the listing carries on with what could be
    // read.
    int code = 0;
    engine::Scenes& scenes = world.scenes();
    const std::vector<std::string> buildList = scenes.BuildList();
    for (const engine::ContentError& e : scenes.BuildListErrors()) {
        err << "kosmara list: " << e.ToString() << "\n";
        code = 3;
    }
    std::vector<MissionButton> missions;
    // An empty build list has no scene 0 to load and no buildList[0] to name in the message, so
    // the missions stay empty.
    if (!buildList.empty()) {
        // This is a static member, shared by the whole process and not tied to this world, so it
        // is cleared before the menu loads.
        Mainmeu::ActiveSceneName.reset();
        scenes.Load(0);
        // No frame runs in this command, so the load requested above is applied by hand before the
        // scene is looked at.
        scenes.ApplyPendingLoad();
        if (scenes.ActiveName().empty()) {
            err << "kosmara list: the main menu (" << buildList[0]
                << ") did not load, so its missions are not listed; run `kosmara check`\n";
            code = 3;
        }
        missions = MissionButtonsOf(world);
    }
    const std::vector<std::string> templates = JsonFilesUnder(root / "resources");

    if (options_.json) {
        nlohmann::ordered_json j;
        // Set explicitly so that an empty build list prints as [] and not null; the missions get
        // the same treatment.
        j["scenes"] = nlohmann::ordered_json::array();
        for (size_t i = 0; i < buildList.size(); ++i)
            j["scenes"].push_back({{"index", i}, {"name", buildList[i]}});
        j["missions"] = nlohmann::ordered_json::array();
        // A button without a mission keeps its entry, with an empty "template", so each object has
        // the same three keys. The text form leaves the template out instead.
        for (const MissionButton& m : missions)
            j["missions"].push_back({{"button", m.button},
                                     {"mission", m.mission},
                                     {"template", m.mission.empty() ? "" : "Prefab/Scenes/" + m.mission}});
        j["templates"] = templates;
        out << j.dump(2) << "\n";
        return code;
    }
    // The built-in content is named as a player knows it; another folder by the path given.
    const std::string shown = options_.contentDir.empty() ? std::string("content") : root.string();
    out << "scenes (" << shown << "/build.json; play one with --scene NAME):\n";
    for (size_t i = 0; i < buildList.size(); ++i)
        out << "  " << i << "  " << buildList[i] << "\n";
    out << "missions (buttons of the main menu; play one with --mission BUTTON):\n";
    for (const MissionButton& m : missions) {
        out << "  " << m.button;
        if (!m.mission.empty()) out << "  (loads Prefab/Scenes/" << m.mission << ")";
        out << "\n";
    }
    out << "templates (" << shown << "/resources):\n";
    for (const std::string& t : templates)
        out << "  " << t << "\n";
    return code;
}

void AddListCommand(CLI::App& app, int& exitCode) {
    // CLI11 writes parsed values through references to these members, after this function has
    // returned. The callback's copy of the shared pointer keeps them alive until then; `exitCode`
    // is captured by reference and must outlive parsing too.
    auto options = std::make_shared<ListOptions>();
    CLI::App* list = app.add_subcommand(
        "list",
        "List what can be played: the scenes of the build list, the main menu's missions and the "
        "templates under content/resources (with --types: the types content can name)");
    list->add_option("--content", options->contentDir, "Content folder (default: the built-in content)");
    list->add_flag("--json", options->json, "Print the lists as one JSON object");
    CLI::Option* types =
        list->add_flag("--types", options->types,
                       "List the component and asset types content can name, instead of what can be played");
    // needs() makes --fields without --types a usage error, reported while parsing.
    list->add_flag("--fields", options->fields,
                   "With --types: each type's fields, their type, default value and one line of meaning")
        ->needs(types);
    list->callback([options, &exitCode] { exitCode = ListCommand(*options).Run(std::cout, std::cerr); });
}

}  // namespace kosmara::app
