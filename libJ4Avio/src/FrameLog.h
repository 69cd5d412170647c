// The frame-log records live in the library's public debug face.
#pragma once

#include <J4Avio/debug/FrameLog.h>
