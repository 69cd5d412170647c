// Audio records and enumerations shared by the back-end and the panels.
#pragma once

#include <cstdint>

namespace LAAudioDefine {

// What the audio monitor listens to.
enum _emMONITOR_OBJECT : int32_t { MONITOR_PGM = 0, MONITOR_MIX = 1, MONITOR_PFL = 2 };

} // namespace LAAudioDefine
