#pragma once
// The letters category's lesson table. Its families come in two groups, each
// with its own list of rows (registry_first.cpp, registry_second.cpp);
// registry.cpp joins them.
#include "framework/lesson_registry.hpp"

namespace lumeko::lessons::letters {
LessonTable table();
void addFirstShare(LessonTable& table);
void addSecondShare(LessonTable& table);
}  // namespace lumeko::lessons::letters
