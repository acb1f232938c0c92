// Test fixture for the game flow: a test world with every game type registered, the menu's mission
// choice cleared around each test, and helpers for scenes, content folders and the GUI draw list.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Scenes.h"
#include "engine/gui/DrawCommand.h"
#include "support/TestWorld.h"

namespace kosmara::testing {

// A content folder of its own under the system's temporary directory, removed afterwards.
class TempContent {
public:
    TempContent();
    ~TempContent();
    TempContent(const TempContent&) = delete;
    TempContent& operator=(const TempContent&) = delete;

    // Writes `text` to root/relativePath, making folders as needed.
    void Write(const std::string& relativePath, const std::string& text) const;
    // The content root (root()/"content"); the folder above it is ours too, for files "outside".
    std::filesystem::path root() const { return base_ / "content"; }
    std::filesystem::path base() const { return base_; }

private:
    std::filesystem::path base_;
};

class GameFlowWorld : public TestWorld {
protected:
    GameFlowWorld();

    // Asks for a scene and runs the frame whose end loads it.
    void OpenScene(const std::string& name);
    void OpenScene(int buildIndex);

    // What the last repaint pass drew, of one kind.
    std::vector<engine::DrawCommand> Drawn(engine::DrawKind kind) const;
    // The label drawn in exactly `rect`, if any.
    std::optional<engine::DrawCommand> LabelAt(const engine::Rect& rect) const;
    // How many captured log lines read exactly `text`.
    int LogLinesEqual(const std::string& text) const;
};

}  // namespace kosmara::testing
