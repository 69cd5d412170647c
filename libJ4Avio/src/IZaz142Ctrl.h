#pragma once

#include "CEncTrans.h"
#include "CNathDecCtrl.h"
#include "CSignalMng.h"

#include <J4Avio/debug/IZaz142Ctrl.h>

class CApiMgr;
// Creates one command channel (the argument is not used).
IZaz142Ctrl* CreateCtrlInstance(CApiMgr* unused);
