// Each settings file through the content reader, then through its own loader.
#include "app/SettingsFileCheck.h"

#include <string>

#include "engine/data/JsonFile.h"
#include "engine/input/InputConfig.h"
#include "engine/render/ProgramList.h"
#include "engine/render/Rendering.h"
#include "engine/render/Shader.h"
#include "packages/ads/AdsConfig.h"

namespace kosmara::app {

// Gathers the errors of the settings files into one list, in a fixed order. The each helper passes
// over an absent file, adds the reader's errors for one that cannot be read, and hands a parsed
// document to that file's own loader. Errors in one file do not keep the next from being read.
std::vector<engine::ContentError> SettingsFileCheck::Run(const std::filesystem::path& root, bool programs) {
    std::vector<engine::ContentError> errors;
    auto add = [&](std::vector<engine::ContentError> more) {
        for (engine::ContentError& e : more)
            errors.push_back(std::move(e));
    };
    auto each = [&](const std::string& file, auto read) {
        if (!engine::JsonFile::Exists(root, file)) return;
        engine::Result<engine::Json> doc = engine::JsonFile::Read(root, file);
        // Returning here keeps the loader from being given a document that failed to parse.
        if (!doc) return add(doc.TakeErrors());
        add(read(*doc, file));
    };
    each("settings/input.json", [](const engine::Json& doc, const std::string& file) {
        return engine::InputConfig::Read(doc, file).TakeErrors();
    });
    each("settings/shaders.json", [](const engine::Json& doc, const std::string& file) {
        return engine::Rendering::ReadCatalogue(doc, file).TakeErrors();
    });
    each("settings/ads.json",
         [](const engine::Json& doc, const std::string& file) { return ads::AdsConfig::Check(doc, file); });
    if (programs)
        each(engine::ProgramList::kFile, [&](const engine::Json& doc, const std::string& file) {
            // This reader is also given the content folder, hence the capture by reference.
            return engine::ProgramList::Read(doc, file, &root).TakeErrors();
        });
    return errors;
}

}  // namespace kosmara::app
