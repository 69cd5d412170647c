// Symbols that users of libWTQX-Linux-x64 see: everything else in the kit is built hidden, so only
// what carries this mark crosses the library boundary (with one copy of its typeinfo).
#pragma once

#define WTQX_API __attribute__((visibility("default")))
