#include "EmPacketLog.h"

#include "EmLog.h"

#include <cstdio>
#include <sys/time.h>

namespace avsim {

J4_RESULT EmulationSysLogMcsStruct(const char* subject, const _MCSCommonProtocol* packet, int size,
                                   unsigned counter) {
    if (size > EM_PACKET_LOG_MAX_SIZE)
        return EM_PACKET_REFUSED;
    if (!packet || size < 0)
        return J4_ERR_INVALID_ARGUMENT;
    // 8 + subject + "Vd" and ten digits + ",999999us," + "9999," + 308 x 3 + "; " + 319 x 3 < 2048
    char line[2048];
    timeval now{};
    gettimeofday(&now, nullptr);
    int pos = snprintf(line, sizeof line, "Em 201: %.32sVd%04u,%06dus,%04d,", subject, counter,
                       static_cast<int>(now.tv_usec), size);
    const auto* raw = reinterpret_cast<const unsigned char*>(packet);
    for (int i = 11; i < size; ++i)
        pos += snprintf(line + pos, sizeof line - static_cast<size_t>(pos), "%02X ", raw[i - 2]);
    pos += snprintf(line + pos, sizeof line - static_cast<size_t>(pos), "; ");
    for (int i = 0; i < size; ++i)
        pos += snprintf(line + pos, sizeof line - static_cast<size_t>(pos), "%02X ", raw[i]);
    emLogText(line);
    return J4_SUCCESS;
}

} // namespace avsim
