// The records and the controller of the in-process probe interface.
#pragma once

#include <cstdint>

namespace ProbeLocal {
// A command record of fixed size, like the hardware records of the in-process receivers.
struct _tagCommand {
    int32_t iType;
    uint8_t body[3000];
};
} // namespace ProbeLocal

class IPtcProbeController {
public:
    virtual ~IPtcProbeController() = default;
    virtual int marker() = 0;
};
