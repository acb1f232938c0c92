// Hide flags travel with copies of an object; worlds are not editors unless told so.
#include "engine/Engine.h"
#include "support/TestWorld.h"

namespace {

using engine::HideFlags;

// Instantiates a two-object tree and checks that each copy keeps the hide flags of its own source,
// then rebuilds the world with the editor option on and checks that it reports itself as an
// editor.
class HideFlagsTest : public kosmara::testing::TestWorld {};

TEST_F(HideFlagsTest, InstantiateCopiesTheFlagsOfEveryObjectInTheTree) {
    engine::SceneObject& root = Make("Root");
    engine::SceneObject& child = Make("Child", &root);
    root.SetHideFlags(HideFlags::DontSave);
    child.SetHideFlags(HideFlags::HideInHierarchy | HideFlags::NotEditable);
    engine::SceneObject* copy = world->Instantiate(&root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->hideFlags(), HideFlags::DontSave);
    // The child's flags differ from the root's, so spreading the root's flags over the whole copy
    // would fail here.
    EXPECT_EQ(copy->transform().GetChild(0)->object().hideFlags(),
              HideFlags::HideInHierarchy | HideFlags::NotEditable);
    EXPECT_EQ(Make("Fresh").hideFlags(), HideFlags::None);
}

TEST_F(HideFlagsTest, AWorldIsAnEditorOnlyWhenItsOptionsSaySo) {
    EXPECT_FALSE(world->isEditor());
    engine::WorldOptions o = kosmara::testing::TestOptions();
    o.editor = true;
    ResetWorld(o);
    EXPECT_TRUE(world->isEditor());
}

}  // namespace
