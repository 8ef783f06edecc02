#pragma once
// The memory category's lesson table (registry.cpp).
#include "framework/lesson_registry.hpp"

namespace lumeko::lessons::memory {
LessonTable table();
}
