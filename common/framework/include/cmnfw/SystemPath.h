// System files the system writes or configures live under QV_ROOT; live kernel state is read at its
// real place. C++ forms of the library's path functions, without a length limit.
#pragma once

#include <string>

// QV_ROOT + absPath ("/var/log/j4_ope.log" -> "<root>/var/log/j4_ope.log"); empty on error.
std::string sysPath(const std::string& absPath);
// The path of live kernel state (/proc, /sys, /dev); empty on error.
std::string livePath(const std::string& absPath);
