/*
 * Sets up the Qt application, the installation and the main program in that order, then runs the
 * event loop, or returns failure if the program cannot start.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "app/shell/command_line.h"
#include "app/shell/main_app.h"
#include "app/ui/desktop/application.h"
#include "platform/files/installation.h"
#include "platform/memory.h"

int main(int argc, char** argv) {
    using namespace kep;

    HoldFreedMemory();
    // Qt takes its own switches out of the arguments.
    Application application{argc, argv};
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    // Locals are destroyed in reverse, the program first.
    Installation installation{Installation::DefaultHome()};
    CMainApp program{ParseCommandLine(arguments)};
    return program.InitInstance() ? Application::exec() : EXIT_FAILURE;
}
