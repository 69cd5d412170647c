// The value types moved to the kit's face; this name stays for the kit's own sources.
#pragma once

#include <wtqx/MXFValueTypes.h>
