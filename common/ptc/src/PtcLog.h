// Log lines of the call framework (module "PTC").
#pragma once

namespace PTC {
void ptcLog(int level, int code, const char* format, ...) __attribute__((format(printf, 3, 4)));
}
