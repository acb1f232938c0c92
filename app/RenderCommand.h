// The `render` subcommand: plays like `play` and writes PNG frames, headless.
#pragma once

namespace CLI {
class App;
}

namespace kosmara::app {

// Adds `render` to `app`; when it runs, its exit code goes to `exitCode`.
void AddRenderCommand(CLI::App& app, int& exitCode);

}  // namespace kosmara::app
