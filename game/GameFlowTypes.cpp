// Registration of the game-flow component types and the methods their buttons and callers reach by name.
#include "engine/core/TypeRegistry.h"
#include "game/AdmobAdsCalling.h"
#include "game/GameManager.h"
#include "game/GameOverScore.h"
#include "game/GameTypes.h"
#include "game/GameUI.h"
#include "game/LoadGameSceneWithPrefab.h"
#include "game/Mainmeu.h"
#include "game/MissionLoader.h"
#include "game/SensivitySave.h"
#include "game/VolumePage.h"

// Ties each component's registered name to its class, and the names of callable methods to member
// functions. The compiler checks the function pointers but not the strings, so renaming a C++
// method leaves the name callers use unchanged, while changing a string cuts off whoever still
// asks for the old one. Types registered without methods, such as MissionLoader, offer none by
// name here.
void RegisterGameFlowTypes(engine::TypeRegistry& r) {
    // The reset is a static function because the active scene name belongs to the class, not to an
    // object; GameUI::ReturnMainMenu calls the same one directly.
    r.Register<Mainmeu>("Mainmeu")
        .Method("StartGame", &Mainmeu::StartGame)
        .ResetsClassState(&Mainmeu::ResetActiveSceneName);
    r.Register<LoadGameSceneWithPrefab>("LoadGameSceneWithPrefab");
    r.Register<MissionLoader>("MissionLoader");
    r.Register<GameManager>("GameManager")
        .Method("AddScore", &GameManager::AddScore)
        .Method("GameOver", &GameManager::GameOver);
    r.Register<GameOverScore>("GameOverScore");
    r.Register<GameUI>("GameUI")
        .Method("RestartGame", &GameUI::RestartGame)
        .Method("ReturnMainMenu", &GameUI::ReturnMainMenu);
    r.Register<SensivitySave>("SensivitySave")
        .Method("SaveHorizontalValue", &SensivitySave::SaveHorizontalValue)
        .Method("SaveVerticalValue", &SensivitySave::SaveVerticalValue)
        .Method("SaveJoystickReverse", &SensivitySave::SaveJoystickReverse);
    r.Register<VolumePage>("VolumePage")
        .Method("Toggle", &VolumePage::Toggle)
        .Method("MasterUp", &VolumePage::MasterUp)
        .Method("MasterDown", &VolumePage::MasterDown)
        .Method("EffectsUp", &VolumePage::EffectsUp)
        .Method("EffectsDown", &VolumePage::EffectsDown);
    r.Register<AdmobAdsCalling>("AdmobAdsCalling")
        .Method("ShowInterstial", &AdmobAdsCalling::ShowInterstial)
        .Method("UserChoseToWatchAd", &AdmobAdsCalling::UserChoseToWatchAd);
}
