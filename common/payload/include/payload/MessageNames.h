// The message identifiers by name, for tools that take a name from the operator (the sub panel's
// message tester): every named identifier of MessageDef::Message_ID, none for the unnamed values.
#pragma once

#include <payload/MessageDefine.h>

#include <map>
#include <string>

namespace MessageDef {

// Name ("ID_1029") to identifier; 185 entries.
const std::map<std::string, Message_ID>& messageNameTable();

} // namespace MessageDef
