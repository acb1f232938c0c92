// Test fixture for the spacecraft controllers: ships built in code, key taps, rotation checks.
#include "CraftWorld.h"

#include <cmath>

#include "craft/CraftTypes.h"
#include "engine/input/Input.h"
#include "game/GameTypes.h"

using engine::Ref;
using engine::SceneObject;

namespace kosmara::testing {

namespace {

using HeavyPart = Ref<SceneObject> Halvern_SwitchEngine_01::*;
using H = Halvern_SwitchEngine_01;
// Each row ties a field's name to its pointer-to-member, and that one string also becomes the
// scene object's name, the key in `HeavyShip::parts` and the value matched against `without`. Row
// order is the order in which parts are made and in which `HeavyShipPartFields` lists them. A part
// field without a row here stays unset on the controller, and `Part()` throws for its name.
const std::vector<std::pair<std::string, HeavyPart>>& HeavyParts() {
    static const std::vector<std::pair<std::string, HeavyPart>> parts = {
        {"reactorSupportLeft", &H::reactorSupportLeft},
        {"reactorSupportRight", &H::reactorSupportRight},
        {"reactorLeftForward", &H::reactorLeftForward},
        {"reactorLeftBackward", &H::reactorLeftBackward},
        {"reactorRightForward", &H::reactorRightForward},
        {"reactorRightBackward", &H::reactorRightBackward},
        {"reactorLeftForwardFlapA", &H::reactorLeftForwardFlapA},
        {"reactorLeftForwardFlapB", &H::reactorLeftForwardFlapB},
        {"reactorLeftForwardFlapC", &H::reactorLeftForwardFlapC},
        {"reactorLeftForwardFlapD", &H::reactorLeftForwardFlapD},
        {"reactorLeftBackwardFlapA", &H::reactorLeftBackwardFlapA},
        {"reactorLeftBackwardFlapB", &H::reactorLeftBackwardFlapB},
        {"reactorLeftBackwardFlapC", &H::reactorLeftBackwardFlapC},
        {"reactorLeftBackwardFlapD", &H::reactorLeftBackwardFlapD},
        {"reactorRightForwardFlapA", &H::reactorRightForwardFlapA},
        {"reactorRightForwardFlapB", &H::reactorRightForwardFlapB},
        {"reactorRightForwardFlapC", &H::reactorRightForwardFlapC},
        {"reactorRightForwardFlapD", &H::reactorRightForwardFlapD},
        {"reactorRightBackwardFlapA", &H::reactorRightBackwardFlapA},
        {"reactorRightBackwardFlapB", &H::reactorRightBackwardFlapB},
        {"reactorRightBackwardFlapC", &H::reactorRightBackwardFlapC},
        {"reactorRightBackwardFlapD", &H::reactorRightBackwardFlapD},
        {"shipHangarDoorA", &H::shipHangarDoorA},
    };
    return parts;
}

using FighterPart = Ref<SceneObject> Corvane_SwitchEngine_01::*;
using C = Corvane_SwitchEngine_01;
// The fighter's rows work the same way, and the row type differs only in the class the member
// pointer belongs to.
const std::vector<std::pair<std::string, FighterPart>>& FighterParts() {
    static const std::vector<std::pair<std::string, FighterPart>> parts = {
        {"wingLeft", &C::wingLeft}, {"wingRight", &C::wingRight}, {"cockpitGlass", &C::cockpitGlass},
        {"gearA", &C::gearA},       {"gearB", &C::gearB},         {"gearC", &C::gearC},
    };
    return parts;
}

// A template because the two tables have different pair types; only `first` is read, so either
// fits.
template <class Parts>
std::vector<std::string> NamesOf(const Parts& parts) {
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.push_back(p.first);
    return out;
}

}  // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// can be held across tests.
const std::vector<std::string>& HeavyShipPartFields() {
    static const std::vector<std::string> names = NamesOf(HeavyParts());
    return names;
}

const std::vector<std::string>& FighterPartFields() {
    static const std::vector<std::string> names = NamesOf(FighterParts());
    return names;
}

// gtest constructs a new fixture for each test, so these calls repeat on the same global registry
// when one process runs several tests.
CraftWorld::CraftWorld() {
    RegisterGameTypes(engine::TypeRegistry::Global());
    RegisterCraftTypes(engine::TypeRegistry::Global());
}

// The ship comes back inactive, so that `BuildHeavyShip` can run `setUp` before activating it. The
// struct holds plain pointers and owns none of the objects.
HeavyShip CraftWorld::MakeHeavyShip(const std::string& without) {
    HeavyShip s;
    s.root = &Make("Halvern");
    s.root->SetActive(false);  // wired up first: the controller's first enable uses every reference
    s.audio = &s.root->AddComponent<engine::AudioSource>();
    s.engine = &s.root->AddComponent<Halvern_SwitchEngine_01>();
    s.keys = &s.root->AddComponent<Halvern_Example_Keys_01>();
    s.soundOn = &world->CreateAsset<engine::AudioClip>("ReactorOn", 4.0f);
    s.soundOff = &world->CreateAsset<engine::AudioClip>("ReactorOff", 4.0f);
    s.engineSound = &world->CreateAsset<engine::AudioClip>("Engine", 30.0f);
    s.hangarSound = &world->CreateAsset<engine::AudioClip>("Hangar", 4.0f);
    s.engine->shipReactorSoundOn = s.soundOn;
    s.engine->shipReactorSoundOff = s.soundOff;
    s.engine->shipEngineSound = s.engineSound;
    s.engine->shipHangarSound = s.hangarSound;
    for (const auto& [field, member] : HeavyParts()) {
        SceneObject& part = Make(field, s.root);
        s.parts[field] = &part;
        // The skipped part still exists and is in `parts`; only the controller's reference stays
        // unset. A test can therefore check that the part did not move. A misspelt `without`
        // matches no row and silently wires everything.
        if (field != without) s.engine->*member = Ref<SceneObject>(part);
    }
    const char* letters[] = {"A", "B", "C", "D"};
    // Pointers to the controller's own fields, so the loop can assign through them. Index i must
    // mean the same letter in `letters`, `burners` and `smokes`: 2 is C in all three.
    Ref<engine::ParticleSystem>* burners[] = {&s.engine->reactorAfterburnerA, &s.engine->reactorAfterburnerB,
                                              &s.engine->reactorAfterburnerC, &s.engine->reactorAfterburnerD};
    Ref<engine::ParticleSystem>* smokes[] = {&s.engine->reactorSmokeA, &s.engine->reactorSmokeB,
                                             &s.engine->reactorSmokeC, &s.engine->reactorSmokeD};
    for (int i = 0; i < 4; ++i) {
        auto& burner =
            Make(std::string("Afterburner") + letters[i], s.root).AddComponent<engine::ParticleSystem>();
        auto& smoke = Make(std::string("Smoke") + letters[i], s.root).AddComponent<engine::ParticleSystem>();
        *burners[i] = burner;
        *smokes[i] = smoke;
        s.afterburners.push_back(&burner);
        s.smoke.push_back(&smoke);
    }
    return s;
}

// Unlike the heavy ship, the fighter is returned already active and takes no `setUp`. Settings a
// test changes afterwards reach later animations but not the first enable.
Fighter CraftWorld::BuildFighter(const std::string& without) {
    Fighter f;
    f.root = &Make("Corvane");
    // Inactive until the wiring is done, because the first enable already uses the engine clip and
    // sets the afterburners' `startLifetime` to 0.
    f.root->SetActive(false);
    f.audio = &f.root->AddComponent<engine::AudioSource>();
    f.engine = &f.root->AddComponent<Corvane_SwitchEngine_01>();
    f.keys = &f.root->AddComponent<Corvane_Example_Keys_01>();
    f.wingSound = &world->CreateAsset<engine::AudioClip>("Wing", 4.0f);
    f.cockpitSound = &world->CreateAsset<engine::AudioClip>("Cockpit", 4.0f);
    f.gearSound = &world->CreateAsset<engine::AudioClip>("Gear", 4.0f);
    f.engineSound = &world->CreateAsset<engine::AudioClip>("Afterburner", 30.0f);
    f.engine->wingSound = f.wingSound;
    f.engine->cockpitSound = f.cockpitSound;
    f.engine->gearSound = f.gearSound;
    f.engine->reactorAfterburnerASound = f.engineSound;
    for (const auto& [field, member] : FighterParts()) {
        SceneObject& part = Make(field, f.root);
        f.parts[field] = &part;
        if (field != without) f.engine->*member = Ref<SceneObject>(part);
    }
    auto& a = Make("AfterburnerA", f.root).AddComponent<engine::ParticleSystem>();
    auto& b = Make("AfterburnerB", f.root).AddComponent<engine::ParticleSystem>();
    f.engine->reactorAfterburnerA = a;
    f.engine->reactorAfterburnerB = b;
    f.afterburners = {&a, &b};
    // Must stay last: the controller's first enable happens here.
    f.root->SetActive(true);
    return f;
}

void CraftWorld::Tap(engine::Key key, float dt) {
    // The braces select the list overload, since C++ prefers an `initializer_list` parameter for a
    // braced argument; without them this would call itself forever.
    Tap({key}, dt);
}

// All keys go down before the same frame, so G and B given together are seen at once. Each call
// also spends `dt` of game time: after 8 s, two default taps bring the clock to 8.5 s.
void CraftWorld::Tap(std::initializer_list<engine::Key> keys, float dt) {
    for (engine::Key k : keys)
        world->input().PressKey(k);
    // The frame has to run between press and release, so that the scripts see the keys held.
    Frame(dt);
    for (engine::Key k : keys)
        world->input().ReleaseKey(k);
}

::testing::AssertionResult CraftWorld::TurnedAboutX(const SceneObject& o, float eulerX) {
    return TurnedAbout(o, {eulerX, 0, 0});
}

::testing::AssertionResult CraftWorld::TurnedAbout(const SceneObject& o, const engine::Vector3& euler) {
    // Rotations are compared rather than Euler angles, because one rotation has several Euler
    // forms: -90 and 270 about x are equal here. A surplus full turn therefore goes unnoticed.
    const engine::Quaternion wanted = engine::Quaternion::Euler(euler);
    const float off = engine::Quaternion::Angle(o.transform().localRotation(), wanted);
    // The tolerance is in degrees and absorbs float rounding. A NaN angle fails this comparison
    // and so is reported as a failure.
    if (off < 0.02f) return ::testing::AssertionSuccess();
    // Read only for the message; the printed angles may be another form of the same rotation, such
    // as 325 for -35.
    const engine::Vector3 e = o.transform().localEulerAngles();
    return ::testing::AssertionFailure()
           << o.name() << " is at Euler (" << e.x << ", " << e.y << ", " << e.z << "), " << off
           << " degrees from (" << euler.x << ", " << euler.y << ", " << euler.z << ")";
}

}  // namespace kosmara::testing
