// The one private X server and Qt application of the effect view tests (one per test program).
#include <xvfb/QtEnvironment.h>

#include <gtest/gtest.h>

namespace {
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);
}
