// The records between the soft keyboard and the input-method server: a key into the engine and the
// engine's result with its two candidate lists in the server's serialized form.
#pragma once

#include <string>

namespace IMEDefine {

struct _ime_key_event {
    int iKey = 0;
    int iState = 0;
};

// The lists are copies of the received bytes (the byte counts and string counts travel beside them).
struct _controlresult {
    std::wstring wstrComposition;
    std::string firstList;
    int iFirstSize = 0;
    int iFirstCount = 0;
    std::string secondList;
    int iSecondSize = 0;
    int iSecondCount = 0;
    int iResult = 0;
    int iValue = 0;
};

} // namespace IMEDefine
