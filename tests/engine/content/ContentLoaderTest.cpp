// Loading templates: every field kind, requirements, enabled flags, references of each form, nested
// instances with overrides.
#include <gtest/gtest.h>

#include "tests/engine/content/ContentFixture.h"

using namespace engine;
using namespace content_test;

namespace {

// Turns JSON into object trees and checks what ended up in their fields and references. Short
// texts go through Text, which reports problems in the returned LoadedContent; templates from the
// fixture folder go through resources().Load, which returns a shared cached tree, or null with the
// reason in the log. Success is asserted before a root is touched, since the later checks
// dereference it. References are checked by address, because the point is which object they reach
// and not what it looks like.
class ContentLoaderTest : public ContentFixture {};

TEST_F(ContentLoaderTest, ReadsEveryFieldKind) {
    LoadedContent c = Text(R"({
        "name": "T", "tag": "Player", "layer": 9, "active": false,
        "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [{"type": "ContentProbe", "enabled": false,
            "flag": true, "count": -7, "Speed": 2.5, "precise": 0.1, "label": "ünï",
            "v2": [1, 2], "v3": [1, 2, 3], "v4": [1, 2, 3, 4], "turn": [30, 0, 0],
            "tint": [0.5, 0.25, 1], "tint32": [1, 2, 3, 4], "area": [10, 20, 30, 40],
            "mode": "LOAD_ON_DEMAND", "numbers": [3, 1, 2], "points": [[1, 0, 0], [0, 1, 0]],
            "modes": ["RUN", "IDLE"], "texture": {"asset": "Noise"}, "target": null}]
    })");
    // The message is built only when the assertion fails, so [0] is not evaluated on the empty
    // error list of a good load.
    ASSERT_TRUE(c.ok()) << Lines(c.errors)[0];
    ASSERT_EQ(c.roots.size(), 1u);
    const SceneObject& o = *c.roots[0];
    EXPECT_EQ(o.name(), "T");
    EXPECT_EQ(o.tag(), "Player");
    EXPECT_EQ(o.layer(), 9);
    EXPECT_FALSE(o.activeSelf());
    EXPECT_EQ(o.transform().localPosition(), Vector3(1, 2, 3));
    // The file gives three angles in degrees and the object holds a quaternion, so the comparison
    // allows for rounding.
    EXPECT_TRUE(Quaternion::ApproxEqual(o.transform().localRotation(), Quaternion::Euler(0, 90, 0)));
    EXPECT_EQ(o.transform().localScale(), Vector3(2, 2, 2));
    auto* p = o.GetComponent<ContentProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->enabled());
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, -7);
    EXPECT_EQ(p->Speed, 2.5f);
    // Equal only if the value stays a double all the way; a detour through float would give about
    // 0.1000000015.
    EXPECT_EQ(p->precise, 0.1);
    EXPECT_EQ(p->label, "ünï");
    EXPECT_EQ(p->v2, Vector2(1, 2));
    EXPECT_EQ(p->v3, Vector3(1, 2, 3));
    EXPECT_EQ(p->v4, Vector4(1, 2, 3, 4));
    EXPECT_TRUE(Quaternion::ApproxEqual(p->turn, Quaternion::Euler(30, 0, 0)));
    EXPECT_EQ(p->tint, Color(0.5f, 0.25f, 1, 1));  // alpha defaults to 1
    EXPECT_EQ(p->tint32, Color32(1, 2, 3, 4));
    EXPECT_EQ(p->area, Rect(10, 20, 30, 40));
    // The name maps to the value 7, while its position in the enum is 2, so reading names by
    // position would fail here.
    EXPECT_EQ(p->mode, ProbeMode::LOAD_ON_DEMAND);
    EXPECT_EQ(p->numbers, (std::vector<int32_t>{3, 1, 2}));
    EXPECT_EQ(p->points, (std::vector<Vector3>{{1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(p->modes, (std::vector<ProbeMode>{ProbeMode::RUN, ProbeMode::IDLE}));
    ASSERT_TRUE(p->texture);
    // The text gives only the name "Noise"; 256 comes from the asset's own data, which shows that
    // the asset was really found.
    EXPECT_EQ(p->texture->width, 256);
    EXPECT_FALSE(p->target);
}

// An empty object still counts as a list element: [{"reach": 3}, {}] gives two arms, the second
// with reach 1 and no hand.
TEST_F(ContentLoaderTest, RecordsTakeTheKeysGivenAndKeepDefaultsForTheRest) {
    LoadedContent c = Text(R"({"name": "T", "components": [{"type": "ContentProbe",
        "arm": {"hand": {"ref": "T/H"}}, "arms": [{"reach": 3}, {}]}], "children": [{"name": "H"}]})");
    ASSERT_TRUE(c.ok()) << Lines(c.errors)[0];
    const SceneObject& t = *c.roots[0];
    auto* p = t.GetComponent<ContentProbe>();
    EXPECT_EQ(p->arm.reach, 1);  // the record's own default
    // The path "T/H" begins with the root's own name. H stands after the components in the text,
    // so the reference can be resolved only once the children exist.
    EXPECT_EQ(p->arm.hand.get(), &t.transform().GetChild(0)->object());
    ASSERT_EQ(p->arms.size(), 2u);
    EXPECT_EQ(p->arms[0].reach, 3);
    EXPECT_EQ(p->arms[1].reach, 1);
    EXPECT_FALSE(p->arms[1].hand);
    // A copy's references inside records point into the copy.
    SceneObject* copy = world->Instantiate(&t);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<ContentProbe>()->arm.hand.get(), &copy->transform().GetChild(0)->object());
    // Plain values in records are copied as they are; references into the tree are the part that
    // changes.
    EXPECT_EQ(copy->GetComponent<ContentProbe>()->arms[0].reach, 3);
}

// Adding ContentNeedy brings in a ContentBody first. The entry with mass 7 then fills that body
// instead of adding one, and the entry with mass 8 finds none left to fill and adds its own. Three
// entries thus give four components: the transform, body 7, ContentNeedy and body 8.
TEST_F(ContentLoaderTest, AnEntryForARequiredComponentDescribesTheOneAddedForIt) {
    LoadedContent c = Text(R"({"name": "T", "components": [
        {"type": "ContentNeedy", "power": 2}, {"type": "ContentBody", "mass": 7}, {"type": "ContentBody", "mass": 8}]})");
    ASSERT_TRUE(c.ok()) << Lines(c.errors)[0];
    auto bodies = c.roots[0]->GetComponents<ContentBody>();
    ASSERT_EQ(bodies.size(), 2u);  // the required one (configured by the first entry), then a second
    EXPECT_EQ(bodies[0]->mass, 7);
    EXPECT_EQ(bodies[1]->mass, 8);
    // Slot 0 holds the transform, so the components from the text start at slot 1.
    const auto& comps = c.roots[0]->components();
    EXPECT_EQ(comps[1].get(), bodies[0]);  // added before the component that needs it
    EXPECT_EQ(&comps[2]->type(), &ContentNeedy::StaticType());
}

TEST_F(ContentLoaderTest, ReferencesOfEachForm) {
    const SceneObject* ship = resources().Load("Prefab/Craft/Ship");
    ASSERT_NE(ship, nullptr) << LogText();
    const SceneObject& gun = ship->transform().Find("Gun")->object();
    const SceneObject& muzzle = ship->transform().Find("Gun/Muzzle")->object();
    auto* p = ship->GetComponent<ContentProbe>();
    EXPECT_EQ(p->muzzle.get(), &muzzle.transform());  // a component of the field's type
    EXPECT_EQ(p->target.get(), &gun);                 // an object
    EXPECT_EQ(p->peer.get(), gun.GetComponent<ContentProbe>());
    EXPECT_EQ(p->body.get(), ship->GetComponent<ContentBody>());
    // The template's own mass; the test of nested instances relies on 20 being the value without
    // an override.
    EXPECT_EQ(p->body->mass, 20);
    ASSERT_TRUE(p->texture);
    EXPECT_EQ(p->texture->name, "Noise");
    ASSERT_TRUE(p->material);
    EXPECT_EQ(p->material->mainTexture->width, 64);  // the texture named like the material
    ASSERT_EQ(p->targets.size(), 2u);
    // Compared by address: a loader that made a fresh copy for the reference would fail here.
    EXPECT_EQ(p->targets[0].get(), resources().Load("Prefab/Shot"));  // the cached template itself
    EXPECT_EQ(p->targets[1].get(), &muzzle);
    EXPECT_EQ(p->mode, ProbeMode::RUN);
}

// The index counts components of one type on the object, not slots in its component list: index 1
// among the bodies is the one with mass 2. Without a "component" key the type comes from the
// field, here a Ref<ContentBody>.
TEST_F(ContentLoaderTest, ComponentAndIndexPickOneOfSeveral) {
    LoadedContent c = Text(R"({"name": "T", "components": [
        {"type": "ContentBody", "mass": 1}, {"type": "ContentBody", "mass": 2},
        {"type": "ContentProbe", "label": "a", "body": {"ref": "T", "index": 1}},
        {"type": "ContentProbe", "label": "b", "peer": {"ref": "T", "component": "ContentProbe", "index": 0}}]})");
    ASSERT_TRUE(c.ok()) << Lines(c.errors)[0];
    auto probes = c.roots[0]->GetComponents<ContentProbe>();
    EXPECT_EQ(probes[0]->body->mass, 2);
    EXPECT_EQ(probes[1]->peer.get(), probes[0]);
}

// While T is still loading, {"template": "T"} has to give the root being built, not start a second
// load of the same template.
TEST_F(ContentLoaderTest, ReferencesMayPointForwardAndATemplateMayReferToItself) {
    LoadedContent c = Text(R"({"name": "T", "components": [{"type": "ContentProbe",
        "target": {"ref": "T/Later"}, "targets": [{"template": "T"}]}], "children": [{"name": "Later"}]})");
    ASSERT_TRUE(c.ok()) << Lines(c.errors)[0];
    auto* p = c.roots[0]->GetComponent<ContentProbe>();
    EXPECT_EQ(p->target.get(), &c.roots[0]->transform().GetChild(0)->object());
    EXPECT_EQ(p->targets[0].get(), c.roots[0].get());
}

// Mission holds two instances of the Ship template. Player carries the overrides for mass, gun and
// children, and Enemy serves as the control that must keep the template's values.
TEST_F(ContentLoaderTest, NestedInstancesTakeOverridesAndAdditions) {
    const SceneObject* mission = resources().Load("Prefab/Mission");
    ASSERT_NE(mission, nullptr) << LogText();
    const SceneObject& player = mission->transform().Find("Player")->object();
    const SceneObject& enemy = mission->transform().Find("Enemy")->object();
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_EQ(enemy.tag(), "Craft");  // from the template
    EXPECT_EQ(player.layer(), 8);
    EXPECT_EQ(player.transform().localPosition(), Vector3(0, 0, -10));
    EXPECT_TRUE(Quaternion::ApproxEqual(enemy.transform().localRotation(), Quaternion::Euler(0, 180, 0)));
    EXPECT_EQ(player.GetComponent<ContentBody>()->mass, 30);
    EXPECT_EQ(enemy.GetComponent<ContentBody>()->mass, 20);
    const SceneObject& playerGun = player.transform().Find("Gun")->object();
    EXPECT_EQ(playerGun.transform().localPosition(), Vector3(0, 2, 0));
    // The override reaches a component on a child of the instance; the template has 3 here.
    EXPECT_EQ(playerGun.GetComponent<ContentProbe>()->Speed, 9);
    EXPECT_FALSE(player.transform().Find("Gun/Muzzle")->object().activeSelf());
    // Enemy lies outside the player's instance, so this path is resolved from the mission's root
    // and not from the ship's.
    EXPECT_EQ(playerGun.GetComponent<ContentProbe>()->target.get(), &enemy);  // an override's reference
    EXPECT_NE(player.GetComponent<ContentCounter>(), nullptr);                // an added component
    EXPECT_NE(player.transform().Find("Extra"), nullptr);                     // an added child
    EXPECT_EQ(enemy.transform().Find("Extra"), nullptr);
    // Each copy's internal references point into that copy; template references stay shared.
    auto* pp = player.GetComponent<ContentProbe>();
    auto* ep = enemy.GetComponent<ContentProbe>();
    EXPECT_EQ(pp->muzzle.get(), &player.transform().Find("Gun/Muzzle")->object().transform());
    EXPECT_EQ(ep->muzzle.get(), &enemy.transform().Find("Gun/Muzzle")->object().transform());
    // Shot and Noise are not parts of Ship, so copying the ship leaves these references as they
    // are.
    EXPECT_EQ(pp->targets[0].get(), ep->targets[0].get());
    EXPECT_EQ(pp->texture.get(), ep->texture.get());
    // The cached Ship template is untouched by the overrides.
    const SceneObject* ship = resources().Load("Prefab/Craft/Ship");
    // Checked after Mission has loaded: an override written through to the shared template would
    // show up as 30 here and as 9 for the gun's Speed.
    EXPECT_EQ(ship->GetComponent<ContentBody>()->mass, 20);
    EXPECT_EQ(ship->transform().Find("Gun")->object().GetComponent<ContentProbe>()->Speed, 3);
}

// Keys under "overrides" are paths below the instance's root, so "Gun" carries no "Ship/" or
// "Variant/" in front. Renaming the root therefore does not affect them.
TEST_F(ContentLoaderTest, AnInstanceCanBeTheRootOfATemplate) {
    LoadedContent c = Text(R"({"instance": "Prefab/Craft/Ship", "name": "Variant",
        "overrides": {"Gun": {"components": {"ContentProbe": {"label": "variant gun"}}}}})");
    ASSERT_TRUE(c.ok()) << Lines(c.errors)[0];
    EXPECT_EQ(c.roots[0]->name(), "Variant");
    EXPECT_EQ(c.roots[0]->transform().Find("Gun")->object().GetComponent<ContentProbe>()->label,
              "variant gun");
    // The variant's own references were remapped to its own parts.
    EXPECT_EQ(c.roots[0]->GetComponent<ContentProbe>()->target.get(),
              &c.roots[0]->transform().Find("Gun")->object());
}

// A scene's text is an array at the top level and yields one root for each element, in the order
// written.
TEST_F(ContentLoaderTest, ScenesHoldAListOfRoots) {
    LoadedContent c = Text(R"([{"name": "A"}, {"name": "B", "children": [{"name": "C"}]}])",
                           ContentKind::Scene, "scenes/S.json");
    ASSERT_TRUE(c.ok()) << Lines(c.errors)[0];
    ASSERT_EQ(c.roots.size(), 2u);
    // Path() starts at the object's own root, so neither the scene nor the other root appears in
    // it.
    EXPECT_EQ(c.roots[1]->transform().GetChild(0)->object().Path(), "B/C");
}

}  // namespace
