#pragma once
// The body parts category's lesson table. Its families come in two groups
// (the figure lessons and the close-up lessons), each with its own list of
// rows (registry_first.cpp, registry_second.cpp); registry.cpp joins them.
#include "framework/lesson_registry.hpp"

namespace lumeko::lessons::body_parts {
LessonTable table();
void addFirstShare(LessonTable& table);
void addSecondShare(LessonTable& table);
}  // namespace lumeko::lessons::body_parts
