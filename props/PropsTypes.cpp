// The props folder's component types under their content names.
#include "props/PropsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "props/BrightmothTest.h"
#include "props/CameraLookObject.h"
#include "props/Container_Example_Keys_01.h"
#include "props/Container_Open_Close.h"
#include "props/Crate_Open_Close.h"
#include "props/DoorDoubleRotate.h"
#include "props/DoorDoubleSlide.h"
#include "props/LedFlash.h"
#include "props/ObjectFacingCamera.h"
#include "props/ParticleAttraction.h"
#include "props/PhysicAddForce.h"
#include "props/PhysicAddTorqueAtStart.h"
#include "props/ScrollTexture.h"
#include "props/Turn_Move.h"

// Binds component types to the strings that content uses for them. The strings are independent of
// the C++ names: a class can be renamed here without touching content, whereas changing a string
// breaks whatever refers to it. A new component needs its header included above and a line here.
void RegisterPropsTypes(engine::TypeRegistry& r) {
    r.Register<DoorDoubleRotate>("DoorDoubleRotate");
    r.Register<DoorDoubleSlide>("DoorDoubleSlide");
    // Method also publishes a member function under a string, so it can be found by name. The
    // container and the crate do this for the calls that start their animation.
    r.Register<Container_Open_Close>("Container_Open_Close")
        .Method("ContainerAnimStart", &Container_Open_Close::ContainerAnimStart);
    r.Register<Container_Example_Keys_01>("Container_Example_Keys_01");
    r.Register<Crate_Open_Close>("Crate_Open_Close")
        .Method("CrateAnimStart", &Crate_Open_Close::CrateAnimStart);
    r.Register<BrightmothTest>("BrightmothTest");
    // Types in a namespace carry it in their string, with dots in place of the C++ colons; global
    // types use the bare class name.
    r.Register<brightmoth::hullworks::LedFlash>("brightmoth.hullworks.LedFlash");
    r.Register<brightmoth::hullworks::ScrollTexture>("brightmoth.hullworks.ScrollTexture");
    r.Register<brightmoth::hullworks::Turn_Move>("brightmoth.hullworks.Turn_Move");
    r.Register<ParticleAttraction>("ParticleAttraction");
    r.Register<PhysicAddForce>("PhysicAddForce");
    r.Register<PhysicAddTorqueAtStart>("PhysicAddTorqueAtStart");
    r.Register<ObjectFacingCamera>("ObjectFacingCamera");
    r.Register<CameraLookObject>("CameraLookObject");
}
