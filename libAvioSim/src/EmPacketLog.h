// The packet log of the control resource: one "Em 201" line per outgoing audio, video or camera
// packet, with the vsync count, the microseconds of the current second, the body and the whole packet.
#pragma once

#include <J4Avio/J4AvioDef.h>

namespace avsim {

// Longest packet the log takes: 308 body bytes (319 in all). Longer ones are refused.
constexpr int EM_PACKET_LOG_MAX_SIZE = 319;
constexpr J4_RESULT EM_PACKET_REFUSED = static_cast<J4_RESULT>(0xFFFFFFFF);

// size is the whole packet length (header, body, checksum, end byte). 0 when logged, 0xFFFFFFFF when
// the packet is too long for the log (nothing is logged).
J4_RESULT EmulationSysLogMcsStruct(const char* subject, const _MCSCommonProtocol* packet, int size,
                                   unsigned counter);

} // namespace avsim
