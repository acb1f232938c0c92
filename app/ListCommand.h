// `kosmara list`: what can be played: the scenes of the build list with their index (for `--scene`),
// the missions of the main menu (for `--mission`) and the templates under content/resources; with
// `--types` the registered types content can name instead, and with `--fields` each type's fields.
#pragma once
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace kosmara::app {

struct ListOptions {
    std::string contentDir;  // empty: the built-in content folder
    bool json = false;
    bool types = false;   // list the registered types instead of what can be played
    bool fields = false;  // with types: each type's fields, their type, default value and meaning
};

class ListCommand {
public:
    explicit ListCommand(ListOptions options) : options_(std::move(options)) {}

    // Prints the lists to `out` (problems to `err`). 0 when everything listed; 2 when the content
    // folder is missing; 3 when the build list or the main menu has errors (what could be read is
    // still listed). The component types must be registered first.
    int Run(std::ostream& out, std::ostream& err);

private:
    int RunTypes(std::ostream& out) const;

    ListOptions options_;
};

// Adds `list` to `app`; when it runs, its exit code goes to `exitCode`.
void AddListCommand(CLI::App& app, int& exitCode);

}  // namespace kosmara::app
