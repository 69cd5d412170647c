// The records of the back-end's message centre and print log: message boxes, their closing, the
// progress bar, the window on top, and the print log's messages.
#pragma once

#include <cstdint>
#include <string>

namespace MessageDefine {

// Which panel shows its window on top. The message centre starts with the main panel.
enum _emTopWindow : int32_t { TOP_WINDOW_TITLER = 1, TOP_WINDOW_MAIN_PANEL = 2 };

// Kinds of message box and of closing one: their values belong to the panels' message catalogue;
// the back-end only passes them on (-1 as a box type: the receiving panel's default for the message).
using _emBoxType = int32_t;
using _emCloseType = int32_t;

struct _tagLogMessage {
    std::wstring wstrModule;
    int iCode = 0;
    std::wstring wstrText;
};

struct _tagTopWindowParam {
    int clientID = 0;
    _emTopWindow topWindow = TOP_WINDOW_MAIN_PANEL;
};

struct _tagMessageParam {
    int clientID = 0;
    _emTopWindow topWindow = TOP_WINDOW_MAIN_PANEL;
    _emBoxType boxType = -1;
    std::wstring extraText;
    std::wstring text;
    int messageID = 0;
};

struct _tagCloseParam {
    int clientID = 0;
    _emCloseType closeType = 0;
    int messageID = 0;
};

struct _tagBarParam {
    int clientID = 0;
    bool isShow = false;
};

} // namespace MessageDefine
