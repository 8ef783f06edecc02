#pragma once
// The shapes-and-colours category's lesson table (registry.cpp).
#include "framework/lesson_registry.hpp"

namespace lumeko::lessons::shapes_colors {
LessonTable table();
}
