// The fake panes are header-only; this file gives them their meta-object code.
#include "FakePanes.h"
