#pragma once
// The picture puzzles category's lesson table (registry.cpp).
#include "framework/lesson_registry.hpp"

namespace lumeko::lessons::puzzles {
LessonTable table();
}
