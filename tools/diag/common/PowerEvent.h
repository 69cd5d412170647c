// The flag file that ends the touch line test, the display patterns and the button diagnostic: an
// outside component creates it when the power button is pressed. It lies under the system root
// ($QV_ROOT/var/tmp/power_event), so tests and the emulated run never look at the host's /var/tmp.
#pragma once

#include <string>

namespace diag {

// Initialises the system library's roots once; the flag's path after that.
std::string power_event_path();
bool power_event();

} // namespace diag
