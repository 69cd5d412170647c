// The integer type name of the text tools' signal and slot signatures. The panel connects the tool
// boxes by signature text, so both sides must spell it alike; it is registered as a type name so
// that queued connections with it resolve too.
#pragma once

typedef int int_32;

namespace texttools {
// Registers "int_32" and "QList<int_32>" once; every tool box calls it when it is made.
void registerTypes();
} // namespace texttools
