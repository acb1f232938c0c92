// Resources: the per-path cache, missing and broken files, unsafe paths, nested templates, assets, and
// instantiating loaded templates.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "tests/engine/content/ContentFixture.h"

using namespace engine;
using namespace content_test;

namespace {

// Loads resources by path and checks both the pointer that comes back and the lines written to the
// log, since a failed load shows itself only as null plus log text. Most tests read the fixture's
// content folder; the symbolic link test builds its own in the temp directory and points the
// fixture at it. The log gathers lines across calls, so a test that compares the exact lines of a
// later load clears it first. The last tests go on from loading to what is done with the result:
// instantiating templates and looking up assets.
class ResourcesTest : public ContentFixture {};

TEST_F(ResourcesTest, LoadsOncePerPath) {
    const SceneObject* a = resources().Load("Prefab/Craft/Ship");
    ASSERT_NE(a, nullptr) << LogText();
    EXPECT_TRUE(a->isTemplate());
    // Comparing addresses shows that the second call hands back the same object, not an equal one
    // parsed again.
    EXPECT_EQ(resources().Load("Prefab/Craft/Ship"), a);
    EXPECT_EQ(resources().PathOf(*a), "Prefab/Craft/Ship");
    // Only the root of a loaded template has a path; a child gives an empty string, not its root's
    // path.
    EXPECT_EQ(resources().PathOf(a->transform().GetChild(0)->object()), "");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourcesTest, AMissingResourceIsNullWithAWarning) {
    EXPECT_EQ(resources().Load("Prefab/None"), nullptr);
    // A missing file is a warning, so the error count stays 0. A malformed path or a broken file
    // is logged as an error instead.
    EXPECT_TRUE(LogHas(
        LogLevel::Warning,
        "Resources.Load(\"Prefab/None\"): no such resource (resources/Prefab/None.json: no such file)"));
    EXPECT_EQ(Errors(), 0);
}

TEST_F(ResourcesTest, AFileWithErrorsLoadsNothingAndLogsEachError) {
    EXPECT_EQ(resources().Load("Broken/Bad"), nullptr);
    // The order is fixed: first the file's own errors, then the line from Load that refers to them
    // as listed above.
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::string>{
                  "resources/Broken/Bad.json: /components/0/Speed: expected a number, got \"fast\"",
                  "Resources.Load(\"Broken/Bad\"): resources/Broken/Bad.json has errors (listed above); "
                  "nothing is loaded"}));
    // Without this the first load's lines would still be in the log and the comparison below would
    // see both loads.
    world->log().ClearEntries();
    EXPECT_EQ(resources().Load("Broken/Bad"), nullptr);  // again: a short line, not the list again
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::string>{"Resources.Load(\"Broken/Bad\"): resources/Broken/Bad.json has "
                                        "errors (listed when it was first loaded); nothing is loaded"}));
}

TEST_F(ResourcesTest, AnInstanceOfABrokenTemplateFailsToo) {
    EXPECT_EQ(resources().Load("Broken/UsesBad"), nullptr);
    // Errors come innermost first: the broken template's own error, then the file that uses it, at
    // the place of use, then the summary for the path that was asked for.
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::string>{
                  "resources/Broken/Bad.json: /components/0/Speed: expected a number, got \"fast\"",
                  "resources/Broken/UsesBad.json: /children/0/instance: cannot use template "
                  "'Broken/Bad': resources/Broken/Bad.json has errors",
                  "Resources.Load(\"Broken/UsesBad\"): resources/Broken/UsesBad.json has errors (listed "
                  "above); nothing is loaded"}));
}

TEST_F(ResourcesTest, CircularInstancesAreRefused) {
    EXPECT_EQ(resources().Load("Cycle/A"), nullptr);
    // Loading A needs B, and B needs A while A is still being loaded. The cycle is reported in B,
    // where it closes, with the whole chain; A then fails only because B did.
    EXPECT_EQ(ErrorLines(),
              (std::vector<std::string>{
                  "resources/Cycle/B.json: /children/0/instance: cannot use template 'Cycle/A': "
                  "circular: Cycle/A -> Cycle/B -> Cycle/A",
                  "resources/Cycle/A.json: /children/0/instance: cannot use template 'Cycle/B': "
                  "resources/Cycle/B.json has errors",
                  "Resources.Load(\"Cycle/A\"): resources/Cycle/A.json has errors (listed above); "
                  "nothing is loaded"}));
    // Starting from the other end of the cycle must give null too.
    EXPECT_EQ(resources().Load("Cycle/B"), nullptr);
}

TEST_F(ResourcesTest, UnsafePathsAreRefusedBeforeTheFileSystem) {
    // The last path needs its length given: 7 characters of "Prefab/", one zero byte and 4 of
    // "Shot" make 12. Without it the string would end at the zero byte as "Prefab/" and test the
    // trailing slash rule again.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"../build", "'..' segments are not allowed"},  // fixtures/build.json exists
        {"Prefab/../../build", "'..' segments are not allowed"},
        {"/etc/passwd", "absolute paths are not allowed; give a path inside the content folder"},
        {"Prefab\\Shot", "backslashes are not allowed; separate names with '/'"},
        {"Prefab//Shot", "empty path segment (a doubled or trailing '/')"},
        {"Prefab/Scenes/", "empty path segment (a doubled or trailing '/')"},
        {"./Prefab/Shot", "'.' segments are not allowed"},
        {"", "the path is empty"},
        {std::string("Prefab/\0Shot", 12), "control characters are not allowed"},
    };
    for (const auto& [path, why] : cases) {
        // Cleared on every pass, so each path is compared with exactly one error line of its own.
        world->log().ClearEntries();
        EXPECT_EQ(resources().Load(path), nullptr) << path;
        EXPECT_EQ(ErrorLines(), (std::vector<std::string>{"Resources.Load(\"" + path +
                                                          "\"): invalid resource path: " + why}))
            << path;
    }
}

TEST_F(ResourcesTest, ASymbolicLinkOutOfTheContentRootIsRefused) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's folders.
    const fs::path root = fs::temp_directory_path() / ("kosmara-content-link-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left; create_symlink throws if the
    // link's name is already taken.
    fs::remove_all(root);
    fs::create_directories(root / "content" / "resources");
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before anything reads it.
    std::ofstream(root / "outside.json") << R"({"name": "Outside"})";
    std::ofstream(root / "content" / "resources" / "Inside.json") << R"({"name": "Inside"})";
    // The target lies beside "content", not under it, so following this link leaves the root even
    // though the path "Link" itself is well formed.
    fs::create_symlink(root / "outside.json", root / "content" / "resources" / "Link.json");
    fs::create_symlink(root / "content" / "resources" / "Inside.json",
                       root / "content" / "resources" / "Alias.json");
    UseContent(root / "content");
    EXPECT_EQ(resources().Load("Link"), nullptr);
    EXPECT_TRUE(LogHas(LogLevel::Error, "resources/Link.json: the path leaves the content root"))
        << LogText();
    const SceneObject* alias = resources().Load("Alias");  // a link that stays inside is fine
    ASSERT_NE(alias, nullptr) << LogText();
    // The name comes from the JSON in Inside.json, which shows that the link was followed to its
    // target.
    EXPECT_EQ(alias->name(), "Inside");
    // The world is reset while its content folder still exists; the folder is deleted last.
    ResetWorld();
    fs::remove_all(root);
}

TEST_F(ResourcesTest, TheGameSeesAMissingMissionAsNullAndAnInstantiateError) {
    // The bootstrap's path for an empty mission name: nothing placed, errors in the log.
    SceneObject* placed =
        world->Instantiate(resources().Load("Prefab/Scenes/"), Vector3::zero(), Quaternion::identity());
    // The null from Load goes straight into Instantiate, which must return null and place nothing.
    // Both steps log an error, as checked below.
    EXPECT_EQ(placed, nullptr);
    EXPECT_EQ(world->roots().size(), 0u);
    EXPECT_TRUE(LogHas(LogLevel::Error, "Resources.Load(\"Prefab/Scenes/\"): invalid resource path"));
    EXPECT_TRUE(LogHas(LogLevel::Error, "Instantiate: the object to instantiate is null"));
}

TEST_F(ResourcesTest, InstantiatingATemplateTwiceGivesIndependentCopies) {
    const SceneObject* ship = resources().Load("Prefab/Craft/Ship");
    ASSERT_NE(ship, nullptr) << LogText();
    SceneObject* a = world->Instantiate(ship);
    SceneObject* b = world->Instantiate(ship);
    ASSERT_TRUE(a && b);
    auto* pa = a->GetComponent<ContentProbe>();
    auto* pb = b->GetComponent<ContentProbe>();
    // Internal references point into each copy.
    EXPECT_EQ(pa->muzzle.get(), &a->transform().Find("Gun/Muzzle")->object().transform());
    EXPECT_EQ(pb->muzzle.get(), &b->transform().Find("Gun/Muzzle")->object().transform());
    EXPECT_EQ(pa->peer.get(), a->transform().Find("Gun")->object().GetComponent<ContentProbe>());
    EXPECT_EQ(pa->body.get(), a->GetComponent<ContentBody>());
    EXPECT_EQ(pa->targets[1].get(), &a->transform().Find("Gun/Muzzle")->object());
    EXPECT_FALSE(pa->muzzle->object().isTemplate());
    // References to other templates and to assets stay shared.
    EXPECT_EQ(pa->targets[0].get(), resources().Load("Prefab/Shot"));
    EXPECT_EQ(pb->targets[0].get(), resources().Load("Prefab/Shot"));
    EXPECT_EQ(pa->texture.get(), pb->texture.get());
    EXPECT_EQ(pa->texture.get(), resources().FindAsset<ContentTexture>("Noise"));
    // The copies do not share state with each other or with the template.
    pa->body->mass = 99;
    // Only the first copy's mass was set to 99; the second copy and the template must both keep
    // the 20 they were loaded with.
    EXPECT_EQ(pb->body->mass, 20);
    EXPECT_EQ(ship->GetComponent<ContentBody>()->mass, 20);
    EXPECT_EQ(a->tag(), "Craft");
    EXPECT_EQ(a->layer(), 8);
}

TEST_F(ResourcesTest, AssetsByNameAndType) {
    auto* noise = resources().FindAsset<ContentTexture>("Noise");
    ASSERT_NE(noise, nullptr) << LogText();
    EXPECT_EQ(noise->width, 256);
    EXPECT_EQ(noise->height, 128);
    auto* hull = resources().FindAsset<ContentMaterial>("Hull");
    ASSERT_NE(hull, nullptr);
    // "Hull" names both a material and a texture; the type asked for decides which one is found.
    EXPECT_EQ(hull->mainTexture.get(), resources().FindAsset<ContentTexture>("Hull"));
    EXPECT_EQ(hull->color, Color(1, 0, 0, 1));
    EXPECT_EQ(resources().FindAsset<ContentTexture>("Nope"), nullptr);
    EXPECT_EQ(resources().FindAsset<Asset>("Hull"), nullptr);  // a texture and a material: not one asset
    std::vector<std::string> names;
    for (ContentTexture* t : resources().Assets<ContentTexture>())
        names.push_back(t->name);
    // The expected order is not alphabetical, so this also fixes the order in which Assets returns
    // them.
    EXPECT_EQ(names, (std::vector<std::string>{"Noise", "Hull"}));
    // The two lookups above that gave null must not have logged an error.
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
