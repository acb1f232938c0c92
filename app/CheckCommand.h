// `kosmara check`: loads every content file (build list, assets, scenes, templates) and reports
// every error with its location, then a one-line count; the exit code says whether all is clean.
#pragma once
#include <ostream>
#include <string>

namespace CLI {
class App;
}

namespace kosmara::app {

struct CheckOptions {
    std::string contentDir;  // empty: the built-in content folder
};

class CheckCommand {
public:
    explicit CheckCommand(CheckOptions options) : options_(std::move(options)) {}

    // Prints each error as "file: location: message" and then "checked N files: M errors".
    // Returns 0 when there are no errors, 1 when there are, 2 when the content folder is missing.
    // The component types content names must be registered first.
    int Run(std::ostream& out);

private:
    CheckOptions options_;
};

// Adds `check` to `app`; when it runs, its exit code goes to `exitCode`.
void AddCheckCommand(CLI::App& app, int& exitCode);

}  // namespace kosmara::app
