#pragma once
// The read-only asset folder. Pictures, fonts and masks are named by paths
// relative to it ("image/play/ball.png"); the launcher sets it from
// `--assets DIR`.
#include <string>

namespace lk {

class Assets {
  public:
    static void setRoot(std::string dir);
    static const std::string& root();
    // The file system path of an asset. Absolute paths are kept as they are.
    static std::string resolve(const std::string& relative);
};

}  // namespace lk
