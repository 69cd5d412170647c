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

// The message identifiers every panel and the back-end share, named by the message number the
// operator sees (two are unused; "20XX", "30XX", "0014_1" and "CHECKSCENE" are numbers of their own).
namespace MessageDef {
enum Message_ID : int32_t {
    MSG_NONE = -1,
    MSG_1004 = 0,
    MSG_1023 = 1,
    MSG_2012 = 2,
    MSG_2042 = 3,
    MSG_2043 = 4,
    MSG_2046 = 5,
    MSG_2049 = 6,
    MSG_3002 = 7,
    MSG_3003 = 8,
    MSG_3004 = 9,
    MSG_3005 = 10,
    MSG_3006 = 11,
    MSG_3007 = 12,
    MSG_3030 = 13,
    MSG_3013 = 14,
    MSG_3014 = 15,
    MSG_3015 = 16,
    MSG_0020 = 17,
    MSG_0025 = 18,
    MSG_0026 = 19,
    MSG_0028 = 20,
    MSG_2009 = 21,
    MSG_0029 = 22,
    MSG_0024 = 23,
    MSG_2024 = 24,
    MSG_2047 = 25,
    MSG_2004 = 26,
    MSG_2027 = 27,
    MSG_2028 = 28,
    MSG_2029 = 29,
    MSG_2030 = 30,
    MSG_2031 = 31,
    MSG_2032 = 32,
    MSG_2033 = 33,
    MSG_2034 = 34,
    MSG_2035 = 35,
    MSG_2036 = 36,
    MSG_2037 = 37,
    MSG_0003 = 38,
    MSG_0009 = 39,
    MSG_0018 = 40,
    MSG_1001 = 41,
    MSG_1009 = 42,
    MSG_1010 = 43,
    MSG_2003 = 44,
    MSG_2017 = 45,
    MSG_2026 = 46,
    MSG_2051 = 47,
    MSG_2022 = 48,
    MSG_0027 = 49,
    MSG_1025 = 50,
    MSG_0035 = 51,
    MSG_0039 = 52,
    MSG_1028 = 53,
    MSG_0030 = 54,
    MSG_0021 = 55,
    MSG_2021 = 56,
    MSG_1015 = 57,
    MSG_2044 = 58,
    MSG_3010 = 59,
    MSG_3011 = 60,
    MSG_0010 = 61,
    MSG_0011 = 62,
    MSG_0012 = 63,
    MSG_1011 = 64,
    MSG_1022 = 65,
    MSG_1024 = 66,
    MSG_2018 = 67,
    MSG_2053 = 68,
    MSG_2020 = 69,
    MSG_20XX = 70,
    MSG_3019 = 71,
    MSG_0005 = 72,
    MSG_0006 = 73,
    MSG_UNUSED_74 = 74,
    MSG_1002 = 75,
    MSG_1003 = 76,
    MSG_1007 = 77,
    MSG_1020 = 78,
    MSG_0015 = 79,
    MSG_1012 = 80,
    MSG_2014 = 81,
    MSG_2015 = 82,
    MSG_2016 = 83,
    MSG_2019 = 84,
    MSG_2041 = 85,
    MSG_2052 = 86,
    MSG_3001 = 87,
    MSG_2038 = 88,
    MSG_3008 = 89,
    MSG_3009 = 90,
    MSG_0022 = 91,
    MSG_0023 = 92,
    MSG_1021 = 93,
    MSG_2039 = 94,
    MSG_3018 = 95,
    MSG_2023 = 96,
    MSG_2005 = 97,
    MSG_2006 = 98,
    MSG_0007 = 99,
    MSG_0014 = 100,
    MSG_0014_1 = 101,
    MSG_1006 = 102,
    MSG_1013 = 103,
    MSG_0034 = 104,
    MSG_2025 = 105,
    MSG_CHECKSCENE = 106,
    MSG_0016 = 107,
    MSG_2011 = 108,
    MSG_2013 = 109,
    MSG_2040 = 110,
    MSG_2050 = 111,
    MSG_3012 = 112,
    MSG_3016 = 113,
    MSG_3017 = 114,
    MSG_0031 = 115,
    MSG_1008 = 116,
    MSG_0019 = 117,
    MSG_0047 = 118,
    MSG_0048 = 119,
    MSG_0049 = 120,
    MSG_1018 = 121,
    MSG_1019 = 122,
    MSG_1031 = 123,
    MSG_2048 = 124,
    MSG_2058 = 125,
    MSG_2059 = 126,
    MSG_0001 = 127,
    MSG_0002 = 128,
    MSG_0017 = 129,
    MSG_1005 = 130,
    MSG_1016 = 131,
    MSG_1017 = 132,
    MSG_2001 = 133,
    MSG_2002 = 134,
    MSG_2007 = 135,
    MSG_2045 = 136,
    MSG_30XX = 137,
    MSG_0004 = 138,
    MSG_0008 = 139,
    MSG_0013 = 140,
    MSG_1014 = 141,
    MSG_2008 = 142,
    MSG_3020 = 143,
    MSG_1026 = 144,
    MSG_3050 = 145,
    MSG_3051 = 146,
    MSG_3052 = 147,
    MSG_3053 = 148,
    MSG_3054 = 149,
    MSG_0033 = 150,
    MSG_0032 = 151,
    MSG_3022 = 152,
    MSG_3023 = 153,
    MSG_3024 = 154,
    MSG_3021 = 155,
    MSG_0037 = 156,
    MSG_3026 = 157,
    MSG_3027 = 158,
    MSG_3028 = 159,
    MSG_0038 = 160,
    MSG_3031 = 161,
    MSG_0040 = 162,
    MSG_0041 = 163,
    MSG_0042 = 164,
    MSG_0043 = 165,
    MSG_2060 = 166,
    MSG_2061 = 167,
    MSG_2062 = 168,
    MSG_3025 = 169,
    MSG_2054 = 170,
    MSG_2055 = 171,
    MSG_2056 = 172,
    MSG_2057 = 173,
    MSG_3029 = 174,
    MSG_0044 = 175,
    MSG_UNUSED_176 = 176,
    MSG_1029 = 177,
    MSG_2063 = 178,
    MSG_2064 = 179,
    MSG_3032 = 180,
    MSG_3033 = 181,
    MSG_1030 = 182,
    MSG_1032 = 183,
    MSG_2067 = 184,
    MSG_2068 = 185,
    MSG_3035 = 186,
    MSG_2066 = 187,
};
} // namespace MessageDef
