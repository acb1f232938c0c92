// The scenery folder's component types under their content names.
#include "scenery/SceneryTypes.h"

#include "engine/core/TypeRegistry.h"
#include "scenery/Asteroid.h"
#include "scenery/AsteroidFadeOrigin.h"
#include "scenery/AsteroidField.h"
#include "scenery/CameraFollow.h"
#include "scenery/Explosion.h"
#include "scenery/LaserImpact.h"
#include "scenery/LaserShot.h"
#include "scenery/Moon.h"
#include "scenery/Planet.h"
#include "scenery/SpaceParticles.h"
#include "scenery/SpaceSceneCamera.h"
#include "scenery/SpaceSceneSwitcher.h"
#include "scenery/SpaceSceneSwitcherDemoGUI.h"
#include "scenery/Spaceship.h"
#include "scenery/StaticStars.h"
#include "scenery/Thruster.h"
#include "scenery/TravelWarp.h"

using namespace Vantrel::Kosmara;

// Ties each scenery component class to the text name under which the registry knows it, and for
// some classes also lists methods by name. The names are plain strings, separate from the C++
// identifiers, so renaming a class or method in code leaves them as they are, and anything that
// looks a type up by its text depends on that. Each class is listed explicitly, so a new scenery
// component needs its own entry here.
void RegisterSceneryTypes(engine::TypeRegistry& r) {
    r.Register<Asteroid>("Vantrel.Kosmara.Asteroid");
    r.Register<AsteroidFadeOrigin>("Vantrel.Kosmara.AsteroidFadeOrigin");
    r.Register<AsteroidField>("Vantrel.Kosmara.AsteroidField");
    r.Register<CameraFollow>("Vantrel.Kosmara.CameraFollow");
    r.Register<Explosion>("Vantrel.Kosmara.Explosion");
    r.Register<LaserImpact>("Vantrel.Kosmara.LaserImpact");
    r.Register<LaserShot>("Vantrel.Kosmara.LaserShot");
    r.Register<Moon>("Vantrel.Kosmara.Moon");
    r.Register<Planet>("Vantrel.Kosmara.Planet");
    r.Register<SpaceParticles>("Vantrel.Kosmara.SpaceParticles");
    // The view switcher retargets this camera through the message "SetParentCamera", so this text
    // must match the one it sends.
    r.Register<SpaceSceneCamera>("Vantrel.Kosmara.SpaceSceneCamera")
        .Method("SetParentCamera", &SpaceSceneCamera::SetParentCamera)
        .Method("Move", &SpaceSceneCamera::Move);
    r.Register<Spaceship>("Vantrel.Kosmara.Spaceship");
    // Switch is overloaded, so its bare address would be ambiguous; each cast picks one
    // single-argument form, by index or by name. The class's scene lists are static and outlive
    // any one switcher, hence the reset function.
    r.Register<SpaceSceneSwitcher>("Vantrel.Kosmara.SpaceSceneSwitcher")
        .Method("Switch", static_cast<void (SpaceSceneSwitcher::*)(int)>(&SpaceSceneSwitcher::Switch))
        .Method("Switch",
                static_cast<void (SpaceSceneSwitcher::*)(const std::string&)>(&SpaceSceneSwitcher::Switch))
        .ResetsClassState(&SpaceSceneSwitcher::ResetClassState);
    r.Register<SpaceSceneSwitcherDemoGUI>("Vantrel.Kosmara.SpaceSceneSwitcherDemoGUI");
    r.Register<StaticStars>("Vantrel.Kosmara.StaticStars");
    r.Register<Thruster>("Vantrel.Kosmara.Thruster")
        .Method("StartThruster", &Thruster::StartThruster)
        .Method("StopThruster", &Thruster::StopThruster);
    r.Register<TravelWarp>("Vantrel.Kosmara.TravelWarp")
        .Method("SetBrightness", &TravelWarp::SetBrightness)
        .Method("SetSpeed", &TravelWarp::SetSpeed)
        .Method("SetStrength", &TravelWarp::SetStrength)
        .Method("SetUltraSpeedAddon", &TravelWarp::SetUltraSpeedAddon)
        .Method("EnableRenderer", &TravelWarp::EnableRenderer)
        .Method("DisableRenderer", &TravelWarp::DisableRenderer);
}
