// The receiver of the input-method server's results (40), registered the first time the soft
// keyboard shows; it lives with the keyboard window, which takes its results.
#pragma once

#include <subpanelsoftkeyboard/IMECallBackController.h>
