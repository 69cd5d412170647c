// Every GL test of the renderer runs with its own Xvfb and a context current on the test thread.
#include <xvfb/GlContext.h>

namespace {
const auto* const kGlEnvironment = ::testing::AddGlobalTestEnvironment(new xvfb::GlEnvironment);
}
