// Shared materials and own instances made on first access; renderer switches; line positions.
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/render/CameraSkybox.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Checks that renderers share materials until one asks for its own, and that their switches and
// line positions hold. The shared-material accessors read and write what is stored, while
// material() and materials() first replace a shared entry with a copy owned by the renderer. The
// tests therefore keep the original at hand and compare it with the instance after changing one of
// them. The later tests cover copying by Instantiate, LineRenderer's index checks, and the state
// of Light and CameraSkybox.
class RendererTest : public kosmara::testing::TestWorld {
protected:
    Material& Shared() {
        // Every call creates a new asset, so two calls give two separate materials that share a
        // name and colour.
        Material& m = world->CreateAsset<Material>(Shader::Find(*world, "Standard"));
        m.name = "Rock";
        m.SetColor(Color(0.5f, 0.5f, 0.5f, 1));
        return m;
    }
};

TEST_F(RendererTest, InstanceOnFirstAccessLeavesTheSharedMaterialAlone) {
    Material& shared = Shared();
    auto& a = MakeWith<MeshRenderer>("A");
    auto& b = MakeWith<MeshRenderer>("B");
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);

    // The first access copies the material and stores the copy in the renderer, so from here on
    // sharedMaterial() returns the instance as well.
    Ref<Material> own = a.material();
    ASSERT_TRUE(own);
    EXPECT_NE(own.get(), &shared);
    EXPECT_EQ(own->name, "Rock (Instance)");
    EXPECT_EQ(own->shader(), shared.shader());
    own->SetColor("_EmissionColor", Color(1, 0, 0, 1));
    own->SetColor(Color(1, 1, 1, 1));

    // The shared material never had this property set, so reading it falls back to the shader.
    EXPECT_EQ(shared.GetColor("_EmissionColor"), Color(0, 0, 0, 1));  // the shader's default
    EXPECT_EQ(shared.color(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(b.sharedMaterial().get(), &shared);
    // Made once; afterwards the renderer's stored material is the instance.
    EXPECT_EQ(a.material(), own);
    EXPECT_EQ(a.sharedMaterial(), own);
    EXPECT_EQ(a.material()->GetColor("_EmissionColor"), Color(1, 0, 0, 1));
}

TEST_F(RendererTest, AMaterialGivenWithSetMaterialIsNotCopied) {
    Material& given = Shared();
    auto& r = MakeWith<MeshRenderer>();
    // SetMaterial hands the renderer a material as its own, so material() returns that very
    // object.
    r.SetMaterial(given);
    EXPECT_EQ(r.material().get(), &given);
    Material& other = Shared();
    r.SetSharedMaterial(other);  // a shared one again: the next access copies it
    Ref<Material> own = r.material();
    EXPECT_NE(own.get(), &other);
    EXPECT_EQ(own->name, "Rock (Instance)");
}

TEST_F(RendererTest, NoMaterialGivesEmpty) {
    auto& r = MakeWith<MeshRenderer>();
    EXPECT_FALSE(r.material());
    EXPECT_FALSE(r.sharedMaterial());
    // Using the empty reference throws instead of following a null pointer.
    EXPECT_THROW(r.material()->SetFloat("_X", 1), NullReferenceError);
}

TEST_F(RendererTest, InstancesDieWithTheirRenderer) {
    Material& shared = Shared();
    auto& r = MakeWith<MeshRenderer>();
    r.SetSharedMaterial(shared);
    Ref<Material> own = r.material();
    world->Destroy(&r.object());
    // The frame lets the destruction take effect before the reference is tested.
    Frame();
    EXPECT_FALSE(own);
    EXPECT_EQ(shared.name, "Rock");  // the shared one stays
}

TEST_F(RendererTest, EveryMaterialSlotGetsItsOwnInstance) {
    Material& s0 = Shared();
    Material& s1 = Shared();
    auto& r = MakeWith<MeshRenderer>();
    // sharedMaterials() returns the stored list by reference, so this assignment sets both slots.
    r.sharedMaterials() = {Ref<Material>(s0), Ref<Material>(s1)};
    const auto& own = r.materials();
    ASSERT_EQ(own.size(), 2u);
    EXPECT_NE(own[0].get(), &s0);
    EXPECT_NE(own[1].get(), &s1);
    // material() stands for slot 0 and finds the instance already made by materials(), so no
    // second copy appears.
    EXPECT_EQ(r.material(), own[0]);
}

TEST_F(RendererTest, AnInstantiatedCopyMakesItsOwnInstance) {
    Material& shared = Shared();
    auto& r = MakeWith<MeshRenderer>("Original");
    r.SetSharedMaterial(shared);
    Ref<Material> first = r.material();
    SceneObject* copy = world->Instantiate(&r.object());
    auto* r2 = copy->GetComponent<MeshRenderer>();
    // The duplicate starts with the original's instance in its slot but does not own it. That is
    // why its first material() call makes another copy.
    EXPECT_EQ(r2->sharedMaterial(), first);  // copied as stored
    Ref<Material> second = r2->material();
    EXPECT_NE(second, first);
    second->SetColor(Color(0, 0, 0, 1));
    EXPECT_EQ(first->color(), Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(RendererTest, SwitchesKeepWhatIsSet) {
    auto& r = MakeWith<MeshRenderer>();
    EXPECT_EQ(r.shadowCastingMode, ShadowCastingMode::On);
    EXPECT_TRUE(r.receiveShadows);
    EXPECT_EQ(r.lightProbeUsage, LightProbeUsage::BlendProbes);
    EXPECT_EQ(r.reflectionProbeUsage, ReflectionProbeUsage::BlendProbes);
    r.shadowCastingMode = ShadowCastingMode::Off;
    r.receiveShadows = false;
    r.lightProbeUsage = LightProbeUsage::Off;
    r.reflectionProbeUsage = ReflectionProbeUsage::Off;
    SceneObject* copy = world->Instantiate(&r.object());
    // Looking up the base type finds the derived MeshRenderer.
    auto* c = copy->GetComponent<Renderer>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->shadowCastingMode, ShadowCastingMode::Off);
    EXPECT_FALSE(c->receiveShadows);
    EXPECT_EQ(c->lightProbeUsage, LightProbeUsage::Off);
    EXPECT_EQ(c->reflectionProbeUsage, ReflectionProbeUsage::Off);
}

TEST_F(RendererTest, RequiringTheAbstractRendererAddsAMeshRenderer) {
    SceneObject& o = Make();
    // Renderer is abstract and cannot be created itself, so a request for it yields a concrete
    // MeshRenderer.
    Component& c = o.AddComponent(Renderer::StaticType());
    EXPECT_TRUE(c.type().IsA(MeshRenderer::StaticType()));
}

TEST_F(RendererTest, LinePositionsAreCheckedAndKept) {
    auto& line = MakeWith<LineRenderer>("Beam");
    EXPECT_EQ(line.positionCount(), 2);
    line.SetPosition(0, {1, 2, 3});
    line.SetPosition(1, {0, 0, 10000});
    EXPECT_EQ(line.GetPosition(0), Vector3(1, 2, 3));
    EXPECT_EQ(line.GetPosition(1), Vector3(0, 0, 10000));
    try {
        // A new line has two positions, so 2 is the first index outside. The message names the
        // object, the index and the count.
        line.SetPosition(2, {});
        ADD_FAILURE() << "accepted";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("LineRenderer.SetPosition on 'Beam': index 2 is outside the 2"),
                  std::string::npos);
    }
    EXPECT_THROW(line.GetPosition(-1), std::out_of_range);
    // Growing keeps the existing positions and fills the new ones with zero.
    line.SetPositionCount(4);
    EXPECT_EQ(line.GetPosition(3), Vector3(0, 0, 0));
    EXPECT_EQ(line.GetPosition(0), Vector3(1, 2, 3));
    // A negative count is treated as zero and does not throw.
    line.SetPositionCount(-3);
    EXPECT_EQ(line.positionCount(), 0);
    line.SetWidth(0.25f);
    EXPECT_EQ(line.startWidth, 0.25f);
    EXPECT_EQ(line.endWidth, 0.25f);
}

TEST_F(RendererTest, LightAndSkyboxHoldTheirState) {
    auto& light = MakeWith<Light>();
    EXPECT_EQ(light.intensity, 1.0f);
    EXPECT_EQ(light.lightType, LightType::Point);
    light.intensity = 4.0f;
    light.range = 25.0f;
    SceneObject* copy = world->Instantiate(&light.object());
    EXPECT_EQ(copy->GetComponent<Light>()->intensity, 4.0f);
    EXPECT_EQ(copy->GetComponent<Light>()->range, 25.0f);

    auto& sky = MakeWith<CameraSkybox>();
    sky.material = Shared();
    // Disabling the component leaves its material in place.
    sky.SetEnabled(false);
    EXPECT_FALSE(sky.enabled());
    EXPECT_EQ(sky.material->name, "Rock");
}

}  // namespace
