// The card library's log: every line has the form "AVIO %03d:..." and goes through the host's
// j4sys_syslog (the one symbol the library takes from its host; without it the line goes to the
// system log directly).
#pragma once

#include <syslog.h>

#include <string>

namespace j4avio {

void avioLog(int priority, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Bounded formatting with the vsnprintf contract, used throughout the library.
int sprintf_s(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// One formatted text line (at most 255 characters; a NUL among the arguments ends it).
std::string line(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace j4avio
