#pragma once

#include <J4Avio/debug/IZaz142Base.h>
#include <j4avio_seam/DriverIoctl.h>

// Creates one driver object (not yet bound to a board).
IZaz142Base* CreateZaz142DrvInterface();
