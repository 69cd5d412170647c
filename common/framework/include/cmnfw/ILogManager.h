// Logging of every process: events to the system log, operator actions to "/var/log/j4_ope.log" and
// debug operation lines to "/var/log/j4_ope_debug.log" (both under QV_ROOT).
// A process names itself once with INIT_LOGGING; until then every LOG_* call does nothing.
#pragma once

#include <cstdarg>
#include <string>

class ILogManager {
public:
    virtual void logEvent(const std::wstring& module, int code, const std::wstring& text, int level) = 0;
    virtual void logEvent(const std::string& module, int code, const std::string& text, int level) = 0;
    virtual void logEvent(int level, const char* module, int code, const char* format, va_list args) = 0;
    virtual void logUserOperate(const std::wstring& module, int code, const std::wstring& text) = 0;
    virtual void logUserOperate(const char* module, int code, const char* format, va_list args) = 0;
    virtual void logDebugOperate(const std::wstring& module, int code, const std::wstring& text) = 0;
    virtual void logDebugCamera(const char* module, int code, const char* format, va_list args) = 0;
    virtual ~ILogManager() = default;

    static ILogManager* getInstance();
    static void clearUp();
};

// Module names of the back-end's hardware and system code.
inline constexpr wchar_t Module_AVIO[] = L"HwCnt";
inline constexpr wchar_t Module_VSYNC[] = L"Vsync";
inline constexpr wchar_t Module_CAMERA[] = L"Camera";
inline constexpr wchar_t Module_AUDIO[] = L"Audio";
inline constexpr wchar_t Module_SWITCH[] = L"Switch";
inline constexpr wchar_t Module_Utility[] = L"Utility";
inline constexpr wchar_t Module_FrameMemory[] = L"FrameMemory";
inline constexpr wchar_t Module_Initialize[] = L"Initialize";
inline constexpr wchar_t Module_unInitialize[] = L"unInitialize";
inline constexpr wchar_t Module_Version1[] = L"Version1";
inline constexpr wchar_t Module_Version[] = L"Version";

// Levels in use: 3 error, 4 warning, 6 information (syslog priorities).
void INIT_LOGGING(const std::wstring& name);
void UNINIT_LOGGING();

void LOG_EVENT(const std::wstring& module, int code, const std::wstring& text, int level);
void LOG_EVENT(const std::string& module, int code, const std::string& text, int level);
void LOG_EVENT(int level, const char* module, int code, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
void LOG_USER_OPERATE(const std::wstring& module, int code, const std::wstring& text);
void LOG_USER_OPERATE(const char* module, int code, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void LOG_DEBUG_OPERATE(const std::wstring& module, int code, const std::wstring& text);
void LOG_DEBUG_CAMERA(const char* module, int code, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
