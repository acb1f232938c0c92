// The `kosmara` command-line runner: a dispatcher of subcommands, each defined in its own file.
#include <CLI/CLI.hpp>

#include "app/AllTypes.h"
#include "app/CheckCommand.h"
#include "app/ListCommand.h"
#include "app/PlayCommand.h"
#include "app/RenderCommand.h"
#include "app/ViewCommand.h"

int main(int argc, char** argv) {
    kosmara::app::RegisterAllTypes();
    CLI::App app{
        "kosmara: the Kosmara game: play it headless, render or view it, list what can be played, or "
        "check its content"};
    app.require_subcommand(1);
    int exitCode = 0;
    // One line per subcommand; each sets exitCode when it runs.
    kosmara::app::AddCheckCommand(app, exitCode);
    kosmara::app::AddPlayCommand(app, exitCode);
    kosmara::app::AddRenderCommand(app, exitCode);
    kosmara::app::AddViewCommand(app, exitCode);
    kosmara::app::AddListCommand(app, exitCode);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help prints and succeeds; any malformed option is a bad option: exit code 2.
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    return exitCode;
}
