/*
 * Joins relative asset paths to one process-wide root folder, "." until set.
 */
#include "platform/display/assets.hpp"

namespace lk {

namespace {
std::string& rootRef() {
    static std::string r = ".";
    return r;
}
}  // namespace

void Assets::setRoot(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    // An empty dir falls back to the current directory; "art//" has become "art" by now.
    rootRef() = dir.empty() ? "." : std::move(dir);
}

const std::string& Assets::root() {
    return rootRef();
}

std::string Assets::resolve(const std::string& relative) {
    if (!relative.empty() && relative.front() == '/') return relative;
    return rootRef() + "/" + relative;
}

}  // namespace lk
