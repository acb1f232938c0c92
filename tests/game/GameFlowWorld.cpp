// Test fixture for the game flow.
#include "GameFlowWorld.h"

#include <fstream>
#include <random>

#include "engine/core/TypeRegistry.h"
#include "engine/gui/Gui.h"
#include "game/GameTypes.h"
#include "game/Mainmeu.h"

namespace kosmara::testing {

// Gives the game-flow tests a throwaway content folder and a world that knows the game's types.
// TempContent owns its folder from constructor to destructor. GameFlowWorld opens a scene by
// asking for the load and running a frame, and its readers then work on what that frame left:
// Drawn filters the GUI draw list, LabelAt searches Drawn's labels, and LogLinesEqual scans the
// log.
TempContent::TempContent() {
    std::random_device seed;
    base_ = std::filesystem::temp_directory_path() / ("kosmara-flow-" + std::to_string(seed()));
    std::filesystem::create_directories(root());
}

TempContent::~TempContent() {
    // Taking the error code keeps a failed removal from throwing out of the destructor, which
    // would end the test run.
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
}

void TempContent::Write(const std::string& relativePath, const std::string& text) const {
    // Paths start at base_, so "content/build.json" lands in the content root and "Outside.json"
    // beside it.
    const std::filesystem::path file = base_ / relativePath;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

GameFlowWorld::GameFlowWorld() {
    RegisterGameTypes(engine::TypeRegistry::Global());
    engine::TypeRegistry::Global().ResetClassState();  // the base reset before game types were known
}

void GameFlowWorld::OpenScene(const std::string& name) {
    world->scenes().Load(name);
    Frame();
}

void GameFlowWorld::OpenScene(int buildIndex) {
    world->scenes().Load(buildIndex);
    Frame();
}

std::vector<engine::DrawCommand> GameFlowWorld::Drawn(engine::DrawKind kind) const {
    std::vector<engine::DrawCommand> out;
    for (const engine::DrawCommand& c : world->gui().drawList())
        if (c.kind == kind) out.push_back(c);
    return out;
}

std::optional<engine::DrawCommand> GameFlowWorld::LabelAt(const engine::Rect& rect) const {
    for (const engine::DrawCommand& c : Drawn(engine::DrawKind::Label))
        if (c.rect == rect) return c;
    return std::nullopt;
}

int GameFlowWorld::LogLinesEqual(const std::string& text) const {
    int n = 0;
    for (const engine::LogEntry& e : world->log().Entries())
        if (e.message == text) ++n;
    return n;
}

}  // namespace kosmara::testing
