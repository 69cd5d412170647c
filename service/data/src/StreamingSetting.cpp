#include "StreamingSetting.h"

#include "OldFormValues.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IXMLLoader.h>

using namespace LAStreamingDefine;

bool StreamingSetting::initialize(std::wstring path) {
    mFilePath = std::move(path);
    if (!mXmlLoader)
        mXmlLoader = IXMLLoader::getInstance();
    return BSXMLLoadByOldName(CommonFunction::wstringToStringType(mFilePath), *this) == 0;
}

bool StreamingSetting::save() {
    return BSXMLWriteByOldName(CommonFunction::wstringToStringType(mFilePath), *this) == 0;
}

bool StreamingSetting::loadOld(std::string) {
    if (!mXmlLoader)
        mXmlLoader = IXMLLoader::getInstance();
    if (!mXmlLoader)
        return false;
    IXMLLoader& x = *mXmlLoader;
    if (!x.load(CommonFunction::wstringToStringType(mFilePath)))
        return false;
    x.selectRootNode();
    const std::string e = "StreamingSetting";
    mStreamingURL = oldform::toText(x.getAttribute(e, "URL"));
    mStreamingKey = oldform::toText(x.getAttribute(e, "streamingKey"));
    mIsFull = oldform::toBool(x.getAttribute(e, "isFull"));
    mVODFileName = oldform::toText(x.getAttribute(e, "VODFileName"));
    mVideoSource = stringToVideoSourceType(x.getAttribute(e, "videoSource"));
    mAudioSource = stringToAudioSourceType(x.getAttribute(e, "audioSource"));
    mEncodePresets = oldform::toInt(x.getAttribute(e, "encodePreset"));
    mAddKey = oldform::toText(x.getAttribute(e, "addKey"));
    mFileTail = oldform::toText(x.getAttribute(e, "currentTail"));
    return true;
}

_emVideoSourceType StreamingSetting::stringToVideoSourceType(const std::string& text) {
    if (text == "PGM")
        return VIDEO_SOURCE_PGM;
    if (text == "AUX")
        return VIDEO_SOURCE_AUX;
    return VIDEO_SOURCE_UNKNOW;
}

_emAudioSourceType StreamingSetting::stringToAudioSourceType(const std::string& text) {
    if (text == "PGM")
        return AUDIO_SOURCE_PGM;
    if (text == "MIX")
        return AUDIO_SOURCE_MIX;
    return AUDIO_SOURCE_UNKNOW;
}
