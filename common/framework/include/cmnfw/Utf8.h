// The converter lives in its own library, so that libraries which must not link the framework (the
// MXF kit) use the same one; the framework's users keep including it from here.
#pragma once

#include <utf8conv/Utf8.h>
