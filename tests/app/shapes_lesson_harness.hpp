#pragma once
// The shapes-and-colours lessons' harness is the category harness of the
// fixtures, set to that category.
#include "fixtures/category_harness.hpp"
