// One line per USB record for comparing listings: "name|type|mountable|part".
#pragma once

#include "j4sys_usb.h"

#include <string>

inline std::string describe(const j4sys_usb& u) {
    return std::string(u.name) + "|" + u.type + "|" + std::to_string(u.mountable) + "|" +
           std::to_string(u.part);
}
