#pragma once
// The positions-and-size category's lesson table (registry.cpp).
#include "framework/lesson_registry.hpp"

namespace lumeko::lessons::positions_size {
LessonTable table();
}
