// The intelligibility check: a speech recogniser limited to the pack's single
// words listens to each word's voice and must hear the word itself.
#pragma once

#include <string>

#include "manifest.hpp"

namespace assetgen {

// Prints the figure and the words missed; 0 when at least 85 % are recognised.
int checkVoices(const Manifest& m, const std::string& pack, const std::string& modelDir);

}  // namespace assetgen
