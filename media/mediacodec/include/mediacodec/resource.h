// The host callbacks a codec asks for by name when it is created or its settings are checked.
#pragma once

// Returns the callback of that name, or null.
typedef void* (*get_rc_tt)(const char* name);
