// Bot decisions from the scene's state.
#include "app/BotPilot.h"

#include <cmath>

#include "app/Controls.h"
#include "engine/Engine.h"
#include "engine/ui/UiButton.h"
#include "game/FlightSystem.h"
#include "game/GameUI.h"
#include "game/PlayerController.h"
#include "kit/ViewSwitcher.h"
#include "kit/WeaponController.h"
#include "kit/WeaponLauncher.h"
#include "packages/joystick/TouchButton.h"

namespace kosmara::app {
namespace {

InputEvent Make(InputEvent::Kind kind, double at, std::string name) {
    InputEvent e;
    e.kind = kind;
    e.at = at;
    e.name = std::move(name);
    return e;
}

// The active on-screen button whose press calls `method`, by path; empty when there is none.
std::string TouchButtonFor(engine::World& world, const std::string& method) {
    // Matches by substring, so the call text may carry a type name or an argument around the
    // method. The first match in FindAll's order wins. The path is returned because Controls looks
    // the object up again with World::Find.
    for (joystick::TouchButton* b : world.FindAll<joystick::TouchButton>())
        for (const std::string& call : b->onPress.calls)
            if (call.find(method) != std::string::npos) return b->object().Path();
    return {};
}

std::string UiButtonFor(engine::World& world, const std::string& method) {
    for (engine::UiButton* b : world.FindAll<engine::UiButton>())
        for (const std::string& call : b->onClick.calls)
            if (call.find(method) != std::string::npos) return b->object().Path();
    return {};
}

}  // namespace

// Sends an event only when the rounded value differs from the last one sent. With 0.123 sent, a
// new 0.1233 rounds to 0.123 and adds nothing, while 0.1236 rounds to 0.124 and is sent.
void BotPilot::Axis(Actions& a, double now, const char* name, float value, float& last) {
    value = std::round(value * 1000.0f) / 1000.0f;  // fewer recorded changes; the stick is not that fine
    if (value == last) return;
    last = value;
    InputEvent e = Make(InputEvent::Kind::Axis, now, name);
    e.value = value;
    a.events.push_back(e);
}

BotPilot::Actions BotPilot::Decide(engine::World& world, double now, bool missionChosen) {
    Actions a;
    // The first mission button is clicked again on each call until the caller passes missionChosen
    // as true.
    if (!missionChosen) {
        std::vector<std::string> missions = MissionButtons(world);
        if (!missions.empty()) a.events.push_back(Make(InputEvent::Kind::Click, now, missions.front()));
        return a;
    }
    GameUI* ui = world.FindFirst<GameUI>();
    // Mode 1 is handled as the game-over state. The fire hold is let go first, because this branch
    // returns before the code that would otherwise release it.
    if (ui && ui->Mode == 1) {
        if (!fireHeld_.empty()) {
            a.releases.push_back(fireHeld_);
            fireHeld_.clear();
        }
        // A GameUI object other than the remembered one means a new game over, so the delay starts
        // from now and one more click is allowed.
        if (gameUi_.get() != &ui->object()) {
            gameUi_ = ui->object();
            gameOverAt_ = now;
            restartClicked_ = false;
        }
        // The flag is set only once a button was found and clicked; until then the search repeats
        // each frame.
        if (!restartClicked_ && now - gameOverAt_ >= restartDelay - 1e-9) {
            std::string restart = UiButtonFor(world, "RestartGame");
            if (!restart.empty()) {
                a.events.push_back(Make(InputEvent::Kind::Click, now, restart));
                restartClicked_ = true;
            }
        }
        return a;
    }
    PlayerController* player = world.FindFirst<PlayerController>();
    if (!player) return a;
    engine::Transform& craft = player->transform();
    auto* weapons = player->GetComponent<WeaponController>();
    WeaponLauncher* launcher = weapons ? weapons->CurrentLauncher() : nullptr;

    // Nearest target by the launcher's target tags.
    engine::Vector3 pos = craft.position();
    engine::SceneObject* target = nullptr;
    // Holds a squared distance, which is enough for comparing targets; the root is taken once,
    // after the search.
    float best = 1e30f;
    static const std::vector<std::string> kDefaultTags{"Enemy"};
    const std::vector<std::string>& tags = launcher ? launcher->TargetTags : kDefaultTags;
    for (const std::string& tag : tags)
        world.ForEachWithTag(tag, [&](engine::SceneObject& o) {
            float d = (o.transform().position() - pos).SqrMagnitude();
            if (d < best) {
                best = d;
                target = &o;
            }
        });

    float h = 0, v = 0;
    bool fire = false;
    if (target) {
        engine::Vector3 aim = target->transform().position();
        // At 200 units the shot is taken to need 200 / 400 = 0.5 seconds, so the aim point moves
        // 0.5 * 80 = 40 units along the target's forward direction.
        const float distance = std::sqrt(best);
        // Lead by the target's own flight over the time a fast shot needs to get there.
        aim += target->transform().forward() * (distance / 400.0f) * 80.0f;
        // In the craft's own frame x is sideways, y up and z ahead. Because the vector has length
        // one, d.z is also the cosine of the angle off the nose, which the fire test uses.
        engine::Vector3 d = craft.InverseTransformDirection(aim - pos).Normalized();
        // With a gain of 3 the stick reaches full deflection once d.x passes 1/3; a d.x of 0.2
        // gives 0.6.
        h = std::clamp(d.x * steerGain, -1.0f, 1.0f);
        v = std::clamp(-d.y * steerGain, -1.0f, 1.0f);
        // A target almost straight behind has a tiny d.x, which would barely turn the craft, so
        // the stick goes fully to the nearer side.
        if (d.z < 0) h = d.x >= 0 ? 1.0f : -1.0f;
        // The cone is tested against the lead point, but the range against the target's present
        // position. Eight degrees needs d.z above about 0.990.
        fire = d.z > std::cos(fireConeDegrees * engine::Mathf::Deg2Rad) && distance < fireRange;
    }
    Axis(a, now, "Horizontal", h, h_);
    Axis(a, now, "Vertical", v, v_);
    Axis(a, now, "Manevra", 0, m_);

    // The next try waits a second whether or not a button was found, so an empty launcher does not
    // cause a click on every frame.
    if (launcher && !launcher->InfiniteAmmo && launcher->Ammo <= 0 && now >= nextSwitch_ && weapons &&
        weapons->Launchers.size() > 1) {
        std::string sw = UiButtonFor(world, "ChangeWeapon");
        if (sw.empty()) sw = TouchButtonFor(world, "ChangeWeapon");
        if (!sw.empty()) a.events.push_back(Make(InputEvent::Kind::Click, now, sw));
        nextSwitch_ = now + 1.0;
    }

    // fireHeld_ makes this one press per burst: it is set only when a button was found, and the
    // branch below releases that same name.
    if (fire && fireHeld_.empty()) {
        std::string button = TouchButtonFor(world, "FireOn");
        if (!button.empty()) {
            InputEvent e = Make(InputEvent::Kind::Hold, now, button);
            e.duration = 1e9;  // until let go; the recorder writes the real length
            e.timed = true;
            a.events.push_back(e);
            fireHeld_ = button;
        }
    } else if (!fire && !fireHeld_.empty()) {
        a.releases.push_back(fireHeld_);
        fireHeld_.clear();
    }
    return a;
}

}  // namespace kosmara::app
