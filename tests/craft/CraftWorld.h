// Test fixture for the spacecraft controllers: a test world with every game and craft type, and the
// heavy ship and the fighter built in code with every part, clip and particle system their controllers
// name (each part under the field's own name, so a test can leave one out).
#pragma once
#include <concepts>
#include <map>
#include <string>
#include <vector>

#include "craft/Corvane_Example_Keys_01.h"
#include "craft/Corvane_SwitchEngine_01.h"
#include "craft/Halvern_Example_Keys_01.h"
#include "craft/Halvern_SwitchEngine_01.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Key.h"
#include "engine/render/ParticleSystem.h"
#include "support/TestWorld.h"

namespace kosmara::testing {

struct HeavyShip {
    engine::SceneObject* root = nullptr;
    Halvern_SwitchEngine_01* engine = nullptr;
    Halvern_Example_Keys_01* keys = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::AudioClip* soundOn = nullptr;
    engine::AudioClip* soundOff = nullptr;
    engine::AudioClip* engineSound = nullptr;
    engine::AudioClip* hangarSound = nullptr;
    std::map<std::string, engine::SceneObject*> parts;  // by field name
    std::vector<engine::ParticleSystem*> afterburners;  // A to D
    std::vector<engine::ParticleSystem*> smoke;         // A to D

    engine::SceneObject& Part(const std::string& field) const { return *parts.at(field); }
};

struct Fighter {
    engine::SceneObject* root = nullptr;
    Corvane_SwitchEngine_01* engine = nullptr;
    Corvane_Example_Keys_01* keys = nullptr;
    engine::AudioSource* audio = nullptr;
    engine::AudioClip* wingSound = nullptr;
    engine::AudioClip* cockpitSound = nullptr;
    engine::AudioClip* gearSound = nullptr;
    engine::AudioClip* engineSound = nullptr;
    std::map<std::string, engine::SceneObject*> parts;  // by field name
    std::vector<engine::ParticleSystem*> afterburners;  // A, B

    engine::SceneObject& Part(const std::string& field) const { return *parts.at(field); }
};

// The heavy ship's part fields in declared order, and the fighter's.
const std::vector<std::string>& HeavyShipPartFields();
const std::vector<std::string>& FighterPartFields();

class CraftWorld : public TestWorld {
protected:
    CraftWorld();

    // The ship with all its parts at rotation 0, except the part field `without` (left unset).
    // `setUp` runs on the controller before the ship is activated (its first enable).
    template <std::invocable<Halvern_SwitchEngine_01&> F>
    HeavyShip BuildHeavyShip(F&& setUp, const std::string& without = "") {
        HeavyShip s = MakeHeavyShip(without);
        setUp(*s.engine);
        s.root->SetActive(true);
        return s;
    }
    HeavyShip BuildHeavyShip(const std::string& without = "") {
        return BuildHeavyShip([](Halvern_SwitchEngine_01&) {}, without);
    }
    Fighter BuildFighter(const std::string& without = "");

    // A key pressed in the next frame (of `dt` seconds) and let go in the one after.
    void Tap(engine::Key key, float dt = 0.25f);
    void Tap(std::initializer_list<engine::Key> keys, float dt = 0.25f);
    // The object's local rotation is `eulerX` degrees about its own x axis and nothing else.
    static ::testing::AssertionResult TurnedAboutX(const engine::SceneObject& o, float eulerX);
    static ::testing::AssertionResult TurnedAbout(const engine::SceneObject& o, const engine::Vector3& euler);

private:
    HeavyShip MakeHeavyShip(const std::string& without);
};

}  // namespace kosmara::testing
