// Stateless helpers of the streaming service: input names to source types, test-file validators,
// codec names, the recording file name check, the network check before going live, and small
// folder, time and sleep functions.
#pragma once

#include <payload/StreamingServiceDefine.h>

#include <cstdint>
#include <functional>
#include <string>

class INetworkAnalyzer;

// The recording file name: an absolute folder part, a base name and ".flv", ".f4v" or ".mp4"; none of
// them holds : , ; * ? " < > | [ ] or =. Matched case-insensitively against the whole path.
extern const char* const REGEX_VOD_FILENAME_VALIDITY;

class StreamingHelper {
public:
    static uint32_t RESULT2ErrorList(unsigned code) { return code; }
    static int wstring2VideoSourceType(std::wstring name);
    static int wstring2AudioSourceType(std::wstring name);
    static int detectVideoSourceType(std::string& path);
    static int detectAudioSourceType(std::string& path);
    // The extension of the file name from its last "." on, upper case; empty without one.
    static std::string getFileExt(std::string path);
    static std::wstring videoCodec2WString(StreamingServiceDefine::_emVideoCodecType type);
    static std::wstring audioCodec2WString(StreamingServiceDefine::_emAudioCodecType type);

    static bool isValidAvio(std::string);
    static bool isValidF4v(std::string path);
    static bool isValidAac(std::string path);
    static bool isValidPcm(std::string path);
    static bool isValidYuv(std::string path);
    static bool isValidRgb(std::string path);
    static bool isValidWav(std::string path);
    static bool isValidBmp(std::string path);
    static bool fileExists(std::string path);
    // The name check, and the folder must exist and lie inside the data root's VOD folder (the name
    // comes from the remote-control protocol and reaches a process that writes files).
    static bool checkVodFileNameValidity(std::string path);
    // 0, or the status of the failed destination check (0x80010001 ... 0x80010014).
    static uint32_t analyzeNetwork();
    // The analyser analyzeNetwork asks (INetworkAnalyzer::createInstance unless a test puts in another).
    static void setAnalyzerFactory(std::function<INetworkAnalyzer*()> factory);
};

std::string GetModulePath();
std::string GetSystemSettingPath();
std::string GetJ4TempStreamingPath();
long long GetCurrentTimeInMilliseconds();
std::string GetCurrentTimeString();
void SleepMilli(int ms);
int WaitForUserInput(unsigned ms);
long GetMyPid();
void LOG(const char* format, ...);
