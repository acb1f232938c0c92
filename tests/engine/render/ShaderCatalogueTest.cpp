// Shader lookup by name over the content catalogue, shaders added in code, and catalogue errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Rendering.h"
#include "engine/render/Shader.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

using ShaderCatalogueTest = kosmara::testing::TestWorld;

// None of these shaders is added by the test, so they have to come from the content that the
// fixture's world loads. A row lists properties that must exist and not the full set: a shader may
// declare more and still pass, while a renamed or dropped property fails with its name in the
// message.
TEST_F(ShaderCatalogueTest, ContentShadersAreFoundWithTheirProperties) {
    struct Case {
        const char* shader;
        std::vector<const char*> properties;
    };
    const Case cases[] = {
        {"Nebrix/NX_StaticStars", {"_MainTex"}},
        {"Nebrix/NX_StaticStars_Tint", {"_MainTex", "_StarsColor", "_StarsIntensity"}},
        {"Nebrix/NX_StaticStars_Noise", {"_MainTex", "_NoiseTex", "_NoiseColor"}},
        {"Nebrix/NX_StaticStars_Tint_Noise",
         {"_MainTex", "_StarsColor", "_StarsIntensity", "_NoiseTex", "_NoiseColor"}},
        {"Nebrix/NX_WarpFXDistortion",
         {"_NoiseTex", "_WarpBend", "_WarpRadiusMultiplier", "_WarpStrength", "_WarpBrightness",
          "_WarpSpeed"}},
        {"Nebrix/NX_Asteroid", {"_MainTex"}},
        {"Nebrix/NX_AsteroidFade", {"_FadeFalloffExp", "_InnerRadius", "_OuterRadius"}},
        {"Standard", {"_Color", "_MainTex", "_EmissionColor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shader);
        Ref<Shader> s = Shader::Find(*world, c.shader);
        // An assertion and not an expectation, because the lines below dereference s. The first
        // shader that is missing ends the test, and the rows after it are not tried.
        ASSERT_TRUE(s);
        EXPECT_EQ(s->name, c.shader);
        for (const char* p : c.properties)
            EXPECT_TRUE(s->HasProperty(p)) << p;
    }
    // Loading the content and finding the shaders must be silent too; the log text is attached so
    // that a failure shows which entry was complained about.
    EXPECT_EQ(Warnings() + Errors(), 0) << LogText();
}

TEST_F(ShaderCatalogueTest, UnknownNamesFindNothing) {
    // An unknown name gives an empty Ref and no exception, and the empty name is treated like any
    // other unknown one.
    EXPECT_FALSE(Shader::Find(*world, "Nebrix/NoSuchShader"));
    EXPECT_FALSE(Shader::Find(*world, ""));
    // Differs from "Standard", which the content does hold, by the case of one letter.
    EXPECT_FALSE(Shader::Find(*world, "standard"));  // names are exact
}

TEST_F(ShaderCatalogueTest, ShadersAddedInCodeAreFound) {
    Shader& s = world->rendering().AddShader("Test/Code", {{"_Speed", ShaderPropertyType::Float}});
    // Comparing addresses shows that the lookup hands out the very object AddShader returned and
    // not a copy, so changes made through s are seen by whoever finds the shader later.
    EXPECT_EQ(Shader::Find(*world, "Test/Code").get(), &s);
    EXPECT_TRUE(s.HasProperty("_Speed"));
    // Three steps with two kinds of number: PropertyToId turns the name into an id that is not
    // tied to a shader, IndexOf turns that id into a position within this shader, and
    // PropertyTypeAt takes the position. Passing the id straight to PropertyTypeAt would mix the
    // two up.
    EXPECT_EQ(s.PropertyTypeAt(s.IndexOf(Shader::PropertyToId("_Speed"))), ShaderPropertyType::Float);
}

TEST_F(ShaderCatalogueTest, MissingCatalogueIsAWarningAndFindsNothing) {
    WorldOptions o = kosmara::testing::TestOptions();
    o.contentRoot = "/nonexistent/kosmara-content";
    // The root has to go in through ResetWorld, because the fixture's first world was made with
    // the usual content.
    ResetWorld(o);
    // Even "Standard" comes from the catalogue file: there is no built-in shader to fall back on
    // when the file is absent.
    EXPECT_FALSE(Shader::Find(*world, "Standard"));
    EXPECT_TRUE(LogHas(LogLevel::Warning, "/nonexistent/kosmara-content/settings/shaders.json"));
}

TEST_F(ShaderCatalogueTest, ShadersListedAmongTheContentAssetsAreFoundToo) {
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kosmara-shaders-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "settings");
    std::filesystem::create_directories(root / "assets");
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // file is therefore complete on disk before ResetWorld reads it.
    std::ofstream(root / "settings" / "shaders.json") << R"({"shaders": [{"name": "FromCatalogue"}]})";
    // The asset form differs from the catalogue form: a top-level array of typed objects, with
    // names and types in two parallel arrays. Here index 0 pairs "_Glow" with "Float".
    std::ofstream(root / "assets" / "shaders.json")
        << R"([{"type": "Shader", "name": "FromAssets", "propertyNames": ["_Glow"], "propertyTypes": ["Float"]}])";
    WorldOptions o = kosmara::testing::TestOptions();
    o.contentRoot = root.string();
    ResetWorld(o);
    // Both sources fill one lookup: finding a shader from the catalogue does not stop the assets
    // from being read, nor the reverse.
    EXPECT_TRUE(Shader::Find(*world, "FromCatalogue"));
    Ref<Shader> fromAssets = Shader::Find(*world, "FromAssets");
    ASSERT_TRUE(fromAssets);
    EXPECT_TRUE(fromAssets->HasProperty("_Glow"));
    // The new root replaces the usual content and does not add to it.
    EXPECT_FALSE(Shader::Find(*world, "Standard"));
    EXPECT_EQ(Errors() + Warnings(), 0) << LogText();
    // Goes back to the usual content first, so that the world in use no longer refers to the
    // folder when it is deleted.
    ResetWorld();
    std::filesystem::remove_all(root);
}

TEST_F(ShaderCatalogueTest, MalformedCataloguesAddNothingAndNameTheLocation) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each error is a part of the expected message, which is built from the source name, the path
    // of the offending value and the reason. Array positions in the path count from 0, so a
    // repeated second property is reported at /shaders/0/properties/1/name. The row with 1e999 is
    // well-formed text, but the number is too large for a double, so it fails in the parser and
    // has no path.
    const Case cases[] = {
        {R"({"shaders": [{"name": "A"})", "not valid JSON"},
        {R"({"shaders": [{"name": "A", "properties": [{"name": "_X", "type": "Float", "default": 1e999}]}]})",
         "t.json: not valid JSON: number overflow parsing '1e999'"},
        {R"([1, 2])", "t.json: /: expected an object with a \"shaders\" array"},
        {R"({"shaders": [{"properties": []}]})", "/shaders/0: expected an object with a non-empty \"name\""},
        {R"({"shaders": [{"name": "A"}, {"name": "A"}]})", "/shaders/1/name: shader 'A' is listed twice"},
        {R"({"shaders": [{"name": "A", "colour": 1}]})", "/shaders/0/colour: unknown key"},
        {R"({"shaders": [{"name": "A", "properties": [{"name": "_X", "type": "Matrix"}]}]})",
         "/shaders/0/properties/0/type: unknown property type 'Matrix'"},
        {R"({"shaders": [{"name": "A", "properties": [{"name": "_X", "type": "Color", "default": 1}]}]})",
         "/shaders/0/properties/0/default: expected an array of 4 numbers"},
        {R"({"shaders": [{"name": "A", "properties": [{"name": "_X", "type": "Float"}, {"name": "_X", "type": "Float"}]}]})",
         "/shaders/0/properties/1/name: property '_X' is declared twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh world for each row, so that nothing an earlier row loaded can answer the lookup
        // of "A" below.
        ResetWorld();
        EXPECT_FALSE(world->rendering().LoadCatalogue(c.text, "t.json"));
        EXPECT_TRUE(LogHas(LogLevel::Error, c.error)) << LogText();
        // A catalogue is taken whole or not at all. In the row that lists A twice the first entry
        // is valid by itself, yet it must not stay behind once the second is refused.
        EXPECT_FALSE(Shader::Find(*world, "A"));
    }
}

TEST_F(ShaderCatalogueTest, CatalogueDefaultsReachMaterials) {
    ASSERT_TRUE(world->rendering().LoadCatalogue(
        R"({"shaders": [{"name": "D", "properties": [{"name": "_Gain", "type": "Range", "default": 0.25},
                                                    {"name": "_Tint", "type": "Color", "default": [1, 0.5, 0, 1]}]}]})",
        "d.json"));
    Ref<Shader> d = Shader::Find(*world, "D");
    ASSERT_TRUE(d);
    // Positions follow the order of declaration: _Gain is 0 and _Tint is 1. A scalar default is
    // held in the x of a vector. The numbers used are exact in binary, so comparing with == is
    // sound.
    EXPECT_EQ(d->PropertyDefaultAt(0).x, 0.25f);
    EXPECT_EQ(d->PropertyDefaultAt(1), Vector4(1, 0.5f, 0, 1));
}

}  // namespace
