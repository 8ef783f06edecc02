// Contact sheets: every picture of a built pack with its name and size, for looking.
#pragma once

#include <string>

namespace assetgen {

class Painter;

// Writes sheet-NN.png files into outDir; only, when given, keeps paths containing it.
int makeSheets(const std::string& pack, const std::string& outDir, Painter& painter,
               const std::string& only);

}  // namespace assetgen
