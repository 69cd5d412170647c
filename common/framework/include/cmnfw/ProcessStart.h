// What every entry point does first, before it creates any thread.
#pragma once

// Selects the environment's locale for character classification only (LC_CTYPE), falling back to
// "C.UTF-8" when the environment's codeset is not UTF-8. No other category is taken from the
// environment, so numbers are always written with ".". Returns true when the codeset is UTF-8.
bool initProcessLocale();
