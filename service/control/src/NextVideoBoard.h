// What the next-video service's source files share about the board: the switch device controller and
// the two sides of the switcher (address 0 the programme, 1 the preview).
#pragma once

#include <svchardware/SwitchDeviceController.h>

namespace nextvideo {

constexpr int kAddressPGM = 0;
constexpr int kAddressNext = 1;

inline ISwitchDeviceController* switcher() {
    return ISwitchDeviceController::getInstance();
}

inline int address(bool pgm) {
    return pgm ? kAddressPGM : kAddressNext;
}

} // namespace nextvideo
