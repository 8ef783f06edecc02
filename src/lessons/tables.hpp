#pragma once
// Every category's lesson table, as the boot hands them to the App.
#include "framework/lesson_registry.hpp"

namespace lumeko::lessons {

// The tables of all the categories, and the scenes made like lessons that no
// row lists but that open by their names.
LessonRegistry allTables();

}  // namespace lumeko::lessons
