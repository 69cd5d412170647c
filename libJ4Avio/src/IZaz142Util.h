#pragma once

#include <J4Avio/debug/IZaz142Util.h>

class CZaz142Util;
extern "C" CZaz142Util* CreateZaz142UtilInstance();
