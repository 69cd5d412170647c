// What libJ4MxfRec exports; everything else stays inside the library.
#pragma once

#define MXFREC_API __attribute__((visibility("default")))
