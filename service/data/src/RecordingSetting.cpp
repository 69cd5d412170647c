#include "RecordingSetting.h"

#include "OldFormValues.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IXMLLoader.h>

using namespace RecordingDefine;

RecordingSetting::RecordingSetting() : mXmlLoader(IXMLLoader::getInstance()) {}

bool RecordingSetting::initialize(std::wstring path) {
    if (!mXmlLoader)
        return false;
    mFilePath = std::move(path);
    return BSXMLLoadByOldName(CommonFunction::wstringToStringType(mFilePath), *this) == 0;
}

bool RecordingSetting::save() {
    return BSXMLWriteByOldName(CommonFunction::wstringToStringType(mFilePath), *this) == 0;
}

std::string RecordingSetting::timeStructToString(_tagTImeStruct time) {
    // A "0" before every number below 10, negative ones included: two digits for 0 to 99.
    auto part = [](int v) { return (v < 10 ? "0" : "") + CommonFunction::intToStringType(v); };
    return part(time.hour) + ":" + part(time.min) + ":" + part(time.sec);
}

bool RecordingSetting::loadOld(std::string path) {
    if (!mXmlLoader)
        return false;
    IXMLLoader& x = *mXmlLoader;
    if (!x.load(path))
        return false;
    x.selectRootNode();
    mVideoSource = stringToVideoSourceType(x.getAttribute("VideoSource", "videoSourceType"));
    mAudioSource = stringToAudioSourceType(x.getAttribute("AudioSource", "audioSourceType"));
    mBitRate = stringToBitRate(x.getAttribute("BitRate", "bitRateValue"));
    mRemainingTime = oldform::toInt(x.getAttribute("RemainingTime", "remainingTimeValue"));
    mFileName = oldform::toText(x.getAttribute("FileName", "fileNameValue"));
    mFileTail = oldform::toText(x.getAttribute("FileName", "currentTail"));
    mTimeCodeMode = stringToTimeCodeMode(x.getAttribute("TimeCodeMode", "timeCodeModeType"));
    mTagTimeCode.hour = oldform::toInt(x.getAttribute("TimeCodeMode", "hour"));
    mTagTimeCode.min = oldform::toInt(x.getAttribute("TimeCodeMode", "minute"));
    mTagTimeCode.sec = oldform::toInt(x.getAttribute("TimeCodeMode", "second"));
    mDisplayMode = stringToDisplayMode(x.getAttribute("DisplayMode", "displayModeType"));
    mTagDisplayTime.hour = oldform::toInt(x.getAttribute("DisplayMode", "hour"));
    mTagDisplayTime.min = oldform::toInt(x.getAttribute("DisplayMode", "minute"));
    mTagDisplayTime.sec = oldform::toInt(x.getAttribute("DisplayMode", "second"));
    return true;
}

SystemSetupDef::emSystemVideoSourceType RecordingSetting::stringToVideoSourceType(const std::string& text) {
    if (text == "PGM")
        return static_cast<SystemSetupDef::emSystemVideoSourceType>(0);
    if (text == "AUX")
        return static_cast<SystemSetupDef::emSystemVideoSourceType>(1);
    return static_cast<SystemSetupDef::emSystemVideoSourceType>(-1);
}

SystemSetupDef::emSystemAudioSourceType RecordingSetting::stringToAudioSourceType(const std::string& text) {
    if (text == "PGM")
        return static_cast<SystemSetupDef::emSystemAudioSourceType>(0);
    if (text == "MIX")
        return static_cast<SystemSetupDef::emSystemAudioSourceType>(1);
    return static_cast<SystemSetupDef::emSystemAudioSourceType>(-1);
}

_emBitRate RecordingSetting::stringToBitRate(const std::string& text) {
    return text == "35Mbps(HQ Mode)" ? BITRATE_35M_HQ : BITRATE_NORMAL;
}

_emTImeCodeMode RecordingSetting::stringToTimeCodeMode(const std::string& text) {
    if (text == "systemTimeCodes")
        return TIMECODE_SYSTEM;
    if (text == "startTimePreset")
        return TIMECODE_START_PRESET;
    return TIMECODE_NONE;
}

_emDisplayMode RecordingSetting::stringToDisplayMode(const std::string& text) {
    if (text == "timeCode")
        return DISPLAY_TIMECODE;
    if (text == "duration")
        return DISPLAY_DURATION;
    return DISPLAY_NONE;
}
