#pragma once
// Alerts draw text; the font cache lives for the process, so a test program
// that draws them closes it before the leak checker looks.
#include <gtest/gtest.h>

#include <memory>

#include "platform/backend/raster.hpp"

namespace lk::units {

struct CloseFontsAtExit : ::testing::Environment {
    void TearDown() override { lk::detail::closeFonts(); }
};
// Registered once however many of a program's files include this; gtest
// takes ownership of the environment.
inline const auto* const kCloseFonts =
    ::testing::AddGlobalTestEnvironment(std::make_unique<CloseFontsAtExit>().release());

}  // namespace lk::units
