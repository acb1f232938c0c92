// Enemy carrier: tagging and arming of its children, nearest-target lookup.
#include "game/MotherShip.h"

#include "kit/EnemySpawner.h"
#include "kit/WeaponLauncher.h"

// The children get the values Tag and TargetTag hold at this moment, so changing either field
// later does not reach parts already set up, while FindClosestEnemy reads TargetTag afresh on each
// call.
void MotherShip::OnStart() {
    object().SetTag(Tag);
    engine::Transform& self = transform();
    const int count = self.childCount();
    for (int i = 0; i < count; ++i) {
        engine::Transform* childT = self.GetChild(i);
        if (!childT) continue;
        engine::SceneObject& child = childT->object();
        if (EnemySpawner* spawner = child.GetComponent<EnemySpawner>()) {
            enemySpawner = spawner;
            child.SetTag(Tag);
        }
        // Only the child's first child is looked at; a launcher deeper down stays as authored.
        if (childT->childCount() > 0) {
            // Only the first entry of the launcher's tag list is overwritten, so an authored list
            // of three keeps its second and third tags beside TargetTag.
            if (WeaponLauncher* launcher = childT->GetChild(0)->object().GetComponent<WeaponLauncher>()) {
                // A launcher authored with no target tags gets one rather than being left unarmed.
                if (launcher->TargetTags.empty())
                    launcher->TargetTags.push_back(TargetTag);
                else
                    launcher->TargetTags[0] = TargetTag;
                weaponLaunchers.emplace_back(launcher);
            }
        }
        if (child.name() == "AALaser") child.SetTag(Tag);
    }
}

// Squared lengths are compared because they order the same way as the real distances and need no
// square root: offsets (3, 0, 4) and (0, 6, 0) give 25 and 36, so the first object wins. Starting
// from infinity lets any finite distance replace it, and with no tagged object the null stays.
engine::SceneObject* MotherShip::FindClosestEnemy() const {
    engine::SceneObject* best = nullptr;
    float bestDistance = engine::Mathf::Infinity;
    const engine::Vector3 here = transform().position();
    for (engine::SceneObject* o : world().FindAllWithTag(TargetTag)) {
        const float d = (o->transform().position() - here).SqrMagnitude();
        if (d < bestDistance) {
            best = o;
            bestDistance = d;
        }
    }
    return best;
}

void MotherShip::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Target", Target, "Nothing reads it");
    f("Tag", Tag, "Tag given to the carrier, its spawner child and its \"AALaser\" children");
    f("TargetTag", TargetTag, "Tag of what the carrier's armed launchers shoot at");
    f("mDroneSpeed", mDroneSpeed, "Nothing reads it");
    f("rotateSpeed", rotateSpeed, "Nothing reads it");
    f("enemySpawner", enemySpawner, "Found on start: the last EnemySpawner among the children");
    f("weaponLaunchers", weaponLaunchers,
      "Found on start: launchers on each child's first child, given TargetTag");
}
