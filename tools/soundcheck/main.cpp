// lumeko-soundcheck LOG.jsonl...: what a child would hear wrong over the
// plays of a headless run's log (see sound_check.hpp). Prints each finding
// and the counts per kind; exits 1 when it found any.
#include <iostream>

#include <nlohmann/json.hpp>

#include "sound_check.hpp"

int main(int argc, char** argv) {
    using namespace lumeko::soundcheck;
    if (argc < 2) {
        std::cerr << "usage: lumeko-soundcheck LOG.jsonl...\n";
        return 2;
    }
    int total = 0;
    for (int i = 1; i < argc; ++i) {
        const Report r = check(readLog(argv[i]));
        for (const auto& f : r.findings)
            std::cout << argv[i] << ": " << f.kind << " at " << long(f.t) << " in " << f.scene
                      << ": " << f.what << "\n";
        std::cout << argv[i] << ": " << r.plays.size() << " sounds; cut " << r.count("cut")
                  << ", overlap " << r.count("overlap") << ", crossing " << r.count("crossing")
                  << ", silence " << r.count("silence") << "\n";
        total += int(r.findings.size());
    }
    return total == 0 ? 0 : 1;
}
