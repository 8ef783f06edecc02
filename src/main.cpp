// lumeko: the app in a window. What it runs is decided in one place
// (src/boot/boot.cpp), shared with the headless runner.
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "boot/boot.hpp"
#include "platform/engine.hpp"

namespace {

const char* kUsage = R"(usage: lumeko [options]
  --assets DIR      asset folder (default: the generated pack beside the binary)
  --platform NAME   linux (default), tvos, ios, android, WinPhone
  --env NAME        simulator (default) or device
  --model NAME      device model (default Linux)
  --documents DIR   documents folder (default: $XDG_DATA_HOME/lumeko)
  --seed N          seed of the random generator (default: from the clock)
)";

// Folder part of the path the program was started with: "/opt/app/lumeko" gives "/opt/app", a bare
// "lumeko" or a null argv0 gives ".". For "/lumeko" the result is empty, and the "/assets" added
// in main still makes an absolute path.
std::string exeDir(const char* argv0) {
    std::string p = argv0 ? argv0 : "";
    auto slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv) {
    lk::EngineOptions eo;
    eo.backend = lk::BackendMode::Window;
    // Set before the options are read, so that --seed replaces it.
    unsigned seed = unsigned(std::time(nullptr));
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the current option and moves i past it, so the loop does not
        // read the value as an option. With none left it ends the program with status 2, the
        // status an unknown option gives too.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n" << kUsage;
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--assets") {
            eo.assetDir = value();
        } else if (a == "--platform") {
            eo.system.platform = value();
        } else if (a == "--env") {
            eo.system.environment = value();
        } else if (a == "--model") {
            eo.system.model = value();
        } else if (a == "--documents") {
            eo.documentsDir = value();
        } else if (a == "--seed") {
            seed = unsigned(std::strtoul(value().c_str(), nullptr, 10));
        } else if (a == "-h" || a == "--help") {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "unknown option " << a << "\n" << kUsage;
            return 2;
        }
    }
    // Defaults fill in only what the options left empty.
    if (eo.assetDir.empty()) eo.assetDir = exeDir(argv[0]) + "/assets";
    if (eo.documentsDir.empty()) eo.documentsDir = lk::defaultDocumentsDir();

    lk::Engine engine(eo);
    if (!engine.backend()) {
        std::cerr << "no display: try lumeko-headless --autoplay\n";
        return 1;
    }
    auto app = lumeko::bootApp(engine, {.seed = seed});
    engine.run();
    // The app goes first, while the engine it was booted with still exists.
    app.reset();
    return 0;
}
