// The sub panel shell's diagnostic lines: module "[Class][method]", code 200, level 6.
#pragma once

#include <cmnfw/ILogManager.h>

#include <syslog.h>

#define SUB_SHELL_LOG(module, ...) LOG_EVENT(LOG_INFO, module, 200, __VA_ARGS__)
