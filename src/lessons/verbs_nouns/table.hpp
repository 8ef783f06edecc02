#pragma once
// The verbs-and-nouns category's lesson table (registry.cpp).
#include "framework/lesson_registry.hpp"

namespace lumeko::lessons::verbs_nouns {
LessonTable table();
}
