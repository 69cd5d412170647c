// Brings the back-end up in its fixed order and takes it down again.
#pragma once

class SystemManager {
public:
    // The start-up sequence: true when every step succeeded; the first failure ends it.
    bool systemInit();
    // Opens the device controllers in order: true when all opened.
    bool initHardware();
    // The shut-down sequence. After a termination signal it returns true and leaves the power on;
    // otherwise it returns the result of the power-off request.
    bool systemUninit(bool signalCaught);
};
