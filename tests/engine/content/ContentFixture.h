// Test fixture: a world whose content root is the test fixtures, with the content test types registered.
#pragma once
#include <string>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "support/TestWorld.h"
#include "tests/engine/content/ContentTestTypes.h"

namespace content_test {

// Gives a test a world whose content comes from FixtureRoot(), plus helpers that turn load results
// into strings for failure messages. The constructor registers the types before it resets the
// world through UseContent, so content can name them from the start. Problems are read from two
// places: Lines takes the errors returned with a LoadedContent, while ErrorLines takes those in
// the world's log.
class ContentFixture : public kosmara::testing::TestWorld {
protected:
    ContentFixture() {
        RegisterContentTestTypes();
        UseContent(FixtureRoot());
    }
    // Starts from fresh TestOptions, so nothing from an earlier call carries over except what root
    // sets.
    void UseContent(const std::filesystem::path& root) {
        engine::WorldOptions o = kosmara::testing::TestOptions();
        o.contentRoot = root.string();
        ResetWorld(o);
    }
    engine::Resources& resources() { return world->resources(); }
    engine::Scenes& scenes() { return world->scenes(); }

    // Loads text as the template file resources/T.json (or a scene file).
    engine::LoadedContent Text(const std::string& text,
                               engine::ContentKind kind = engine::ContentKind::Template,
                               const std::string& file = "resources/T.json") {
        // The last argument "T" lets a template's text name itself; a scene gets an empty one.
        return resources().LoadText(text, kind, file, kind == engine::ContentKind::Template ? "T" : "");
    }
    static std::vector<std::string> Lines(const std::vector<engine::ContentError>& errors) {
        std::vector<std::string> out;
        for (const auto& e : errors)
            out.push_back(e.ToString());
        return out;
    }
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> out;
        for (const auto& e : world->log().Entries())
            if (e.level == engine::LogLevel::Error) out.push_back(e.message);
        return out;
    }
};

}  // namespace content_test
