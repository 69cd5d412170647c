// The emulation's log: "Em nnn:" lines at information level through the host's j4sys_syslog (the one
// symbol the library takes from its host; without it the lines go to the system log directly).
#pragma once

#include <cstddef>

namespace avsim {

void emLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line as it stands, whatever its length (the packet log's lines reach 2 KiB).
void emLogText(const char* line);

// Builds the format of an error line: "Em 3" + code (at most 8 characters) + ": " + function (at most
// 32) + " " + format (at most 128). The result is the format of the line, whose argument follows.
const char* EmLogMakeFuncErrorFmt(char* buffer, std::size_t size, const char* code, const char* function,
                                  const char* format);

} // namespace avsim
