#pragma once
// The counting category's lesson table (registry.cpp), and the one counting
// scene that no row of the chooser lists but that opens by its name.
#include "framework/lesson_registry.hpp"

namespace lumeko::lessons::counting {
LessonTable table();
void addUnlisted(LessonRegistry& registry);
}  // namespace lumeko::lessons::counting
