// The `play` subcommand's options and action on the command line.
#pragma once

namespace CLI {
class App;
}

namespace kosmara::app {

struct PlayOptions;

// The options every command that plays the game shares (play, render, view), bound to `options`.
void AddPlayOptions(CLI::App& cmd, PlayOptions& options);

// Adds `play` to `app`; when it runs, its exit code goes to `exitCode`.
void AddPlayCommand(CLI::App& app, int& exitCode);

}  // namespace kosmara::app
