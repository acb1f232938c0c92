// The `view` subcommand: plays the game in a window, in real time, driven by keyboard, mouse and touch.
#pragma once

namespace CLI {
class App;
}

namespace kosmara::app {

// Adds `view` to `app`; when it runs, its exit code goes to `exitCode`.
void AddViewCommand(CLI::App& app, int& exitCode);

}  // namespace kosmara::app
