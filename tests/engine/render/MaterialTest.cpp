// Material properties by name and id, shader defaults, copies, and global shader properties.
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include "engine/render/Rendering.h"
#include "engine/render/Texture2D.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Checks how a material stores and finds its properties: by name or id, through shader defaults,
// across copies and shader changes, and from parallel lists filled by a field visitor. It also
// checks that global values stay apart per world. Tinted registers a shader in the test's world
// with a white _Color, a _Gain of 2.5 and a _MainTex without a default, and several tests read
// these back through materials that set nothing themselves.
class MaterialTest : public kosmara::testing::TestWorld {
protected:
    Shader& Tinted() {
        Shader& s = world->rendering().AddShader("Test/Tinted");
        s.AddProperty("_Color", ShaderPropertyType::Color, {1, 1, 1, 1});
        // Defaults are given as four components whatever the type; a float uses the first, so
        // _Gain reads as 2.5.
        s.AddProperty("_Gain", ShaderPropertyType::Float, {2.5f, 0, 0, 0});
        s.AddProperty("_MainTex", ShaderPropertyType::Texture);
        return s;
    }
};

TEST_F(MaterialTest, PropertyIdsAreStableAndDistinct) {
    const int a = Shader::PropertyToId("_MaterialTestA");
    EXPECT_EQ(Shader::PropertyToId("_MaterialTestA"), a);
    EXPECT_NE(Shader::PropertyToId("_MaterialTestB"), a);
    EXPECT_NE(a, 0);  // 0 never names a property
    EXPECT_EQ(Shader::PropertyName(a), "_MaterialTestA");
    EXPECT_EQ(Shader::PropertyName(0), "");
}

TEST_F(MaterialTest, ValuesSetByNameReadByIdAndBack) {
    Material m;
    m.SetFloat("_Strength", 0.75f);
    EXPECT_EQ(m.GetFloat(Shader::PropertyToId("_Strength")), 0.75f);
    m.SetFloat(Shader::PropertyToId("_Strength"), 0.25f);
    EXPECT_EQ(m.GetFloat("_Strength"), 0.25f);

    m.SetColor("_EmissionColor", Color(1, 0, 0, 1));
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(1, 0, 0, 1));
    m.SetVector("_WarpBend", Vector4(1, 2, 3, 0));
    EXPECT_EQ(m.GetVector("_WarpBend"), Vector4(1, 2, 3, 0));
    // Colours and vectors share one store; floats are separate.
    EXPECT_EQ(m.GetVector("_EmissionColor"), Vector4(1, 0, 0, 1));
    // The stored colour has red at 1, so reading 0 shows that a float is not taken from the first
    // component of the vector.
    EXPECT_EQ(m.GetFloat("_EmissionColor"), 0.0f);
}

TEST_F(MaterialTest, UnsetPropertiesReadAsShaderDefaultsOrZero) {
    Material m{Ref<Shader>(Tinted())};
    EXPECT_EQ(m.color(), Color(1, 1, 1, 1));
    EXPECT_EQ(m.GetFloat("_Gain"), 2.5f);
    EXPECT_FALSE(m.mainTexture());
    // An unset scale reads as one, not zero like other unset values, so the texture is neither
    // shrunk nor stretched.
    EXPECT_EQ(m.mainTextureScale(), Vector2(1, 1));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(m.GetFloat("_Undeclared"), 0.0f);
    EXPECT_EQ(m.GetColor("_Undeclared"), Color(0, 0, 0, 0));
}

TEST_F(MaterialTest, HasPropertyFollowsTheShader) {
    Material m{Ref<Shader>(Tinted())};
    EXPECT_TRUE(m.HasProperty("_Gain"));
    EXPECT_TRUE(m.HasProperty(Shader::PropertyToId("_MainTex")));
    m.SetFloat("_Extra", 1.0f);
    // With a shader, its declarations alone decide; without one, as for the bare material below, a
    // stored value is enough.
    EXPECT_FALSE(m.HasProperty("_Extra"));
    EXPECT_EQ(m.GetFloat("_Extra"), 1.0f);  // stored all the same
    Material bare;
    EXPECT_FALSE(bare.HasProperty("_Extra"));
    bare.SetFloat("_Extra", 1.0f);
    EXPECT_TRUE(bare.HasProperty("_Extra"));
}

TEST_F(MaterialTest, TexturesWithScaleAndOffset) {
    Texture2D& noise = world->CreateAsset<Texture2D>("Noise", 256, 128);
    Material m;
    m.SetTexture("_NoiseTex", noise);
    m.SetTextureScale("_NoiseTex", {1, 10});
    m.SetMainTextureOffset({0, -0.5f});
    EXPECT_EQ(m.GetTexture("_NoiseTex").get(), &noise);
    EXPECT_EQ(m.GetTexture("_NoiseTex")->width, 256);
    EXPECT_EQ(m.GetTextureScale("_NoiseTex"), Vector2(1, 10));
    // Offsets are kept per texture property: the one set for the main texture leaves _NoiseTex at
    // zero.
    EXPECT_EQ(m.GetTextureOffset("_NoiseTex"), Vector2(0, 0));
    EXPECT_EQ(m.mainTextureOffset(), Vector2(0, -0.5f));
    EXPECT_FALSE(m.mainTexture());  // an offset alone sets no texture
    // The material still refers to the destroyed texture, and that reference must read as empty
    // from then on.
    world->DestroyImmediate(&noise);
    EXPECT_FALSE(m.GetTexture("_NoiseTex"));
}

TEST_F(MaterialTest, CopyIsIndependent) {
    Material& original = world->CreateAsset<Material>(Ref<Shader>(Tinted()));
    original.name = "Hull";
    original.SetFloat("_Gain", 3.0f);
    original.SetColor(Color(0, 1, 0, 1));
    // The copy takes over the values but shares the shader, and its name gains a suffix. Each
    // write to the copy below is then checked against the original.
    Material& copy = world->CreateAsset<Material>(original);
    EXPECT_EQ(copy.name, "Hull (Instance)");
    EXPECT_EQ(copy.shader(), original.shader());
    EXPECT_EQ(copy.GetFloat("_Gain"), 3.0f);
    copy.SetFloat("_Gain", 9.0f);
    copy.SetColor(Color(0, 0, 1, 1));
    copy.SetFloat("_New", 1.0f);
    EXPECT_EQ(original.GetFloat("_Gain"), 3.0f);
    EXPECT_EQ(original.color(), Color(0, 1, 0, 1));
    // Neither set on the original nor declared by its shader, so it falls through to 0.
    EXPECT_EQ(original.GetFloat("_New"), 0.0f);
}

TEST_F(MaterialTest, ChangingTheShaderKeepsValues) {
    Material m{Ref<Shader>(Tinted())};
    m.SetFloat("_Gain", 7.0f);
    Shader& other = world->rendering().AddShader(
        "Test/Other", {{"_Gain", ShaderPropertyType::Float}, {"_Fade", ShaderPropertyType::Float}});
    // _Fade was already declared above without a default; declaring it again supplies 0.5, which
    // the material reads below because it never sets _Fade itself.
    other.AddProperty("_Fade", ShaderPropertyType::Float, {0.5f, 0, 0, 0});
    m.SetShader(other);
    EXPECT_EQ(m.GetFloat("_Gain"), 7.0f);
    EXPECT_EQ(m.GetFloat("_Fade"), 0.5f);
    // The old shader declared _Color and the new one does not, so the answer changes with the
    // shader although _Gain keeps its 7.
    EXPECT_FALSE(m.HasProperty("_Color"));
}

// Writes the parallel property lists the way a content loader does.
class ListWriter : public FieldVisitor {
public:
    void Visit(const char* name, const FieldRef& f) override {
        const std::string n = name;
        // As gives access to the field itself, so the type named must match the field's own. Two
        // names against one value below leave _B without a value on purpose.
        if (n == "floatNames") f.As<std::vector<std::string>>() = {"_A", "_B"};
        if (n == "floatValues") f.As<std::vector<float>>() = {1.5f};
        if (n == "vectorNames") f.As<std::vector<std::string>>() = {"_Color"};
        if (n == "vectorValues") f.As<std::vector<Vector4>>() = {{0.1f, 0.2f, 0.3f, 1}};
    }
};

TEST_F(MaterialTest, ContentListsBecomeProperties) {
    Material m;
    ListWriter w;
    // The lists must be filled before Validate runs, and the properties are read only after it.
    m.Fields(w);
    EXPECT_EQ(m.Validate(), "");
    EXPECT_EQ(m.GetFloat("_A"), 1.5f);
    EXPECT_EQ(m.GetFloat("_B"), 0.0f);  // a missing value reads as 0
    EXPECT_EQ(m.color(), Color(0.1f, 0.2f, 0.3f, 1));
    // A property that came from a list without a value can still be set like any other.
    m.SetFloat("_B", 2.0f);
    EXPECT_EQ(m.GetFloat("_B"), 2.0f);
}

TEST_F(MaterialTest, GlobalVectorsBelongToTheirWorld) {
    const int id = Shader::PropertyToId("_AsteroidOrigin");
    EXPECT_EQ(Shader::GetGlobalVector(*world, id), Vector4(0, 0, 0, 0));
    Shader::SetGlobalVector(*world, id, {1, 2, 3, 0});
    EXPECT_EQ(Shader::GetGlobalVector(*world, "_AsteroidOrigin"), Vector4(1, 2, 3, 0));
    Shader::SetGlobalFloat(*world, "_Flicker", 0.5f);
    EXPECT_EQ(Shader::GetGlobalFloat(*world, "_Flicker"), 0.5f);
    // The id was obtained without naming a world and works in both; only the values belong to one.
    // The second world therefore starts at zero while the first holds its settings.
    engine::World other(kosmara::testing::TestOptions());
    EXPECT_EQ(Shader::GetGlobalVector(other, id), Vector4(0, 0, 0, 0));
    EXPECT_EQ(Shader::GetGlobalFloat(other, "_Flicker"), 0.0f);
}

}  // namespace
