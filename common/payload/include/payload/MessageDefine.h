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
using emBoxType = _emBoxType;
using emCloseType = _emCloseType;

// Box types: which dialog shows a message, with which buttons.
enum : int32_t {
    BOX_DEFAULT = -1, // the receiving panel's default for the message
    BOX_INFO = 0,
    BOX_INFO_CHECK = 1,
    BOX_CONFIRM_YES_NO = 2,
    BOX_CONFIRM_OK_CANCEL = 3,
    BOX_CONFIRM_SHUTDOWN = 4,
    BOX_CONFIRM_YES_NO_CANCEL = 5,
    BOX_CONFIRM_YES_SKIP_CANCEL = 6,
    BOX_CONFIRM_FIVE_BUTTONS = 7,
    BOX_WARNING_OK = 8,
    BOX_WARNING_SKIP = 9,
    BOX_WARNING_ALL_SKIP = 10,
    BOX_WARNING_RETRY = 11,
    BOX_CONFIRM_YES_CANCEL = 12,
    BOX_ERROR = 13,
    BOX_PROGRESS_CANCEL = 14,
    BOX_PROGRESS = 15,
};

// Close types: the reply that closed a message.
enum : int32_t {
    CLOSE_NO_BUTTON = 0,
    CLOSE_OK = 1,
    CLOSE_YES = 2,
    CLOSE_YES_TO_ALL = 3,
    CLOSE_NO = 4,
    CLOSE_NO_TO_ALL = 5,
    CLOSE_RETRY = 6,
    CLOSE_SKIP = 7,
    CLOSE_SKIP_TO_ALL = 8,
    CLOSE_SHUTDOWN = 9,
    CLOSE_CANCEL = 10,
};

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

namespace MessageDefine {
using tagMessageParam = _tagMessageParam;
using tagCloseParam = _tagCloseParam;
using tagBarParam = _tagBarParam;
} // namespace MessageDefine

// The identifiers of every message a panel shows: the number is what travels between the processes
// (the message id of a message or close record), the name is the key the main panel looks its words up
// under. 11, 106 and 182 carry no name and are never sent.
namespace MessageDef {
enum Message_ID : int32_t {
    ID_1004 = 0,
    ID_1023 = 1,
    ID_2012 = 2,
    ID_2042 = 3,
    ID_2043 = 4,
    ID_2046 = 5,
    ID_2049 = 6,
    ID_3002 = 7,
    ID_3003 = 8,
    ID_3004 = 9,
    ID_3005 = 10,
    ID_3007 = 12,
    ID_3030 = 13,
    ID_3013 = 14,
    ID_3014 = 15,
    ID_3015 = 16,
    ID_0020 = 17,
    ID_0025 = 18,
    ID_0026 = 19,
    ID_0028 = 20,
    ID_2009 = 21,
    ID_0029 = 22,
    ID_0024 = 23,
    ID_2024 = 24,
    ID_2047 = 25,
    ID_2004 = 26,
    ID_2027 = 27,
    ID_2028 = 28,
    ID_2029 = 29,
    ID_2030 = 30,
    ID_2031 = 31,
    ID_2032 = 32,
    ID_2033 = 33,
    ID_2034 = 34,
    ID_2035 = 35,
    ID_2036 = 36,
    ID_2037 = 37,
    ID_0003 = 38,
    ID_0009 = 39,
    ID_0018 = 40,
    ID_1001 = 41,
    ID_1009 = 42,
    ID_1010 = 43,
    ID_2003 = 44,
    ID_2017 = 45,
    ID_2026 = 46,
    ID_2051 = 47,
    ID_2022 = 48,
    ID_0027 = 49,
    ID_1025 = 50,
    ID_0035 = 51,
    ID_0039 = 52,
    ID_1028 = 53,
    ID_0030 = 54,
    ID_0021 = 55,
    ID_2021 = 56,
    ID_1015 = 57,
    ID_2044 = 58,
    ID_3010 = 59,
    ID_3011 = 60,
    ID_0010 = 61,
    ID_0011 = 62,
    ID_0012 = 63,
    ID_1011 = 64,
    ID_1022 = 65,
    ID_1024 = 66,
    ID_2018 = 67,
    ID_2053 = 68,
    ID_2020 = 69,
    ID_20XX = 70,
    ID_3019 = 71,
    ID_0005 = 72,
    ID_0006 = 73,
    ID_0045 = 74,
    ID_1002 = 75,
    ID_1003 = 76,
    ID_1007 = 77,
    ID_1020 = 78,
    ID_0015 = 79,
    ID_1012 = 80,
    ID_2014 = 81,
    ID_2015 = 82,
    ID_2016 = 83,
    ID_2019 = 84,
    ID_2041 = 85,
    ID_2052 = 86,
    ID_3001 = 87,
    ID_2038 = 88,
    ID_3008 = 89,
    ID_3009 = 90,
    ID_0022 = 91,
    ID_0023 = 92,
    ID_1021 = 93,
    ID_2039 = 94,
    ID_3018 = 95,
    ID_2023 = 96,
    ID_2005 = 97,
    ID_2006 = 98,
    ID_0007 = 99,
    ID_0014 = 100,
    ID_0014_1 = 101,
    ID_1006 = 102,
    ID_1013 = 103,
    ID_0034 = 104,
    ID_2025 = 105,
    ID_0016 = 107,
    ID_2011 = 108,
    ID_2013 = 109,
    ID_2040 = 110,
    ID_2050 = 111,
    ID_3012 = 112,
    ID_3016 = 113,
    ID_3017 = 114,
    ID_0031 = 115,
    ID_1008 = 116,
    ID_0019 = 117,
    ID_0047 = 118,
    ID_0048 = 119,
    ID_0049 = 120,
    ID_1018 = 121,
    ID_1019 = 122,
    ID_1031 = 123,
    ID_2048 = 124,
    ID_2058 = 125,
    ID_2059 = 126,
    ID_0001 = 127,
    ID_0002 = 128,
    ID_0017 = 129,
    ID_1005 = 130,
    ID_1016 = 131,
    ID_1017 = 132,
    ID_2001 = 133,
    ID_2002 = 134,
    ID_2007 = 135,
    ID_2045 = 136,
    ID_30XX = 137,
    ID_0004 = 138,
    ID_0008 = 139,
    ID_0013 = 140,
    ID_1014 = 141,
    ID_2008 = 142,
    ID_3020 = 143,
    ID_1026 = 144,
    ID_3050 = 145,
    ID_3051 = 146,
    ID_3052 = 147,
    ID_3053 = 148,
    ID_3054 = 149,
    ID_0033 = 150,
    ID_0032 = 151,
    ID_3022 = 152,
    ID_3023 = 153,
    ID_3024 = 154,
    ID_3021 = 155,
    ID_0037 = 156,
    ID_3026 = 157,
    ID_3027 = 158,
    ID_3028 = 159,
    ID_0038 = 160,
    ID_3031 = 161,
    ID_0040 = 162,
    ID_0041 = 163,
    ID_0042 = 164,
    ID_0043 = 165,
    ID_2060 = 166,
    ID_2061 = 167,
    ID_2062 = 168,
    ID_3025 = 169,
    ID_2054 = 170,
    ID_2055 = 171,
    ID_2056 = 172,
    ID_2057 = 173,
    ID_3029 = 174,
    ID_0044 = 175,
    ID_0046 = 176,
    ID_1029 = 177,
    ID_2063 = 178,
    ID_2064 = 179,
    ID_3032 = 180,
    ID_3033 = 181,
    ID_1032 = 183,
    ID_2067 = 184,
    ID_2068 = 185,
    ID_3035 = 186,
    ID_2066 = 187,
};
// "No message" for a panel's own bookkeeping; never sent.
constexpr Message_ID MSG_NONE = static_cast<Message_ID>(-1);
} // namespace MessageDef
