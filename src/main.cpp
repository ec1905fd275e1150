// The `kestrun` program: parses the command line and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "host/GameHost.h"
#include "host/LaunchOptions.h"
#ifdef KESTRUN_HAVE_PLATFORM
#include "platform/DesktopFrontEnd.h"
#endif

// Turns the arguments after the program name into options and leaves early with status 2 on a
// parse error, or 0 after printing the help or the version, help first. Otherwise RunGame's result
// is the exit status, and a platform front end, if built in, is installed before it.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const Kestrun::LaunchParse parsed = Kestrun::ParseLaunchOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "kestrun: %s\n\n%s", parsed.error.c_str(), Kestrun::LaunchUsage().c_str());
        return 2;
    }
    if (parsed.options.showHelp) {
        std::fputs(Kestrun::LaunchUsage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.showVersion) {
        std::printf("kestrun %s\n", KESTRUN_VERSION);
        return 0;
    }
#ifdef KESTRUN_HAVE_PLATFORM
    platform::InstallDesktopFrontEnd();
#endif
    return Kestrun::RunGame(parsed.options, argc > 0 ? argv[0] : nullptr);
}
