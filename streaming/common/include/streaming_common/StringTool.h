// Text helpers of the streaming service: narrow and wide strings, numbers, booleans, trimming, case,
// replacing and splitting. Log texts are built narrow and widened with s2ws.
#pragma once

#include <string>
#include <vector>

class StringTool {
public:
    static char convert2char(unsigned char c) { return static_cast<char>(c); }
    static unsigned char convert2byte(char c) { return static_cast<unsigned char>(c); }
    // '0'-'9' give 0-9, 'a'-'z' and 'A'-'Z' give 10-35, anything else -1.
    static int hexchar2int(char c);

    static std::string float2string(float value);   // 4 significant digits, as gcvt writes them
    static std::string double2string(double value); // two decimals
    static std::string int2string(int value);

    // The leading number of the text (0 when there is none); always 0.
    static int string2float(std::string text, double& out);
    // "0" stores 0; any other text stores its leading decimal number unless that is 0 (no number, or
    // another form of zero), which returns -1 and leaves out unchanged.
    static int string2int32(std::string text, int& out);
    // "True"/"TRUE"/"true" and "False"/"FALSE"/"false"; anything else -1, out unchanged.
    static int string2bool(std::string text, bool& out);
    // The text read as hexadecimal digits (0 for an empty text); -1 for any other character.
    static int hexString2wchar(std::string text, wchar_t& out);

    static std::string fill(int count, char c);
    static std::string convert2string(char c);
    static std::string convert2string(unsigned char c);
    static std::string convert2string(char const* text);
    static std::string lower(std::string text);
    static std::string upper(std::string text);

    static bool trimSpace(std::string& text);      // blanks at both ends
    static bool trimWhiteSpace(std::string& text); // blanks, tabs, CR and LF at both ends
    // Every occurrence of from, left to right, without overlap and without rescanning inserted text.
    static void replace(std::string& text, std::string const& from, std::string const& to);
    // The non-empty pieces between any of the separator characters.
    static void splitString(std::string text, std::vector<std::string>& out, std::string separators);

    // UTF-8 whatever the locale says. ws2s writes U+FFFD for a character that has no UTF-8 form;
    // s2ws keeps what precedes the first invalid sequence. Neither cuts long texts.
    static std::string ws2s(std::wstring const& text);
    static std::wstring s2ws(std::string const& text);
};
