// The log message the back-end's print log hands to its listeners.
#pragma once

#include <string>

namespace MessageDefine {

struct _tagLogMessage {
    std::wstring wstrModule;
    int iCode = 0;
    std::wstring wstrText;
};

} // namespace MessageDefine
