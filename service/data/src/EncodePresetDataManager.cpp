#include "EncodePresetDataManager.h"

#include "OldFormValues.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IXMLLoader.h>

#include <algorithm>
#include <limits>
#include <memory>

EncodePresetDataManager::~EncodePresetDataManager() {
    cleanVector();
}

void EncodePresetDataManager::cleanVector() {
    for (EncodePreset* p : mVectorEncode)
        delete p;
    mVectorEncode.clear();
}

bool EncodePresetDataManager::initialize(std::wstring path) {
    if (!mXMLLoader)
        mXMLLoader = IXMLLoader::getInstance();
    if (!mXMLLoader)
        return false;
    mFilePath = CommonFunction::wstringToStringType(path);
    return BSXMLLoadByOldName(mFilePath, *this) == 0;
}

bool EncodePresetDataManager::save(std::string path) {
    return BSXMLWriteByOldName(path, *this) == 0;
}

bool EncodePresetDataManager::save() {
    return save(mFilePath);
}

EncodePreset* EncodePresetDataManager::getEncodeParam(int id) {
    for (EncodePreset* p : mVectorEncode)
        if (p->getEncodeID() == id)
            return p;
    return nullptr;
}

int EncodePresetDataManager::addEncodeParam(EncodePreset* preset) {
    if (!preset)
        return -1;
    std::unique_ptr<EncodePreset> owned(preset);
    // One more than the largest of 0 and every id: ids of deleted presets are not reused while a
    // larger id exists, and negative ids never lead to an id below 1.
    int largest = 0;
    for (const EncodePreset* p : mVectorEncode)
        largest = std::max(largest, p->getEncodeID());
    // No id follows the largest int: the preset is refused rather than given an overflowed id.
    if (largest == std::numeric_limits<int>::max())
        return -1;
    const int id = largest + 1;
    owned->setEncodeID(id);
    mVectorEncode.push_back(owned.get());
    if (!save()) {
        mVectorEncode.pop_back();
        return -1;
    }
    owned.release();
    return id;
}

bool EncodePresetDataManager::deleteEncodeParam(int id) {
    auto it = std::find_if(mVectorEncode.begin(), mVectorEncode.end(),
                           [id](const EncodePreset* p) { return p->getEncodeID() == id; });
    if (it == mVectorEncode.end())
        return false;
    const auto index = it - mVectorEncode.begin();
    EncodePreset* removed = *it;
    mVectorEncode.erase(it);
    if (!save()) {
        mVectorEncode.insert(mVectorEncode.begin() + index, removed);
        return false;
    }
    delete removed;
    return true;
}

LAStreamingDefine::_emVideoCodecType
EncodePresetDataManager::stringIntoemVideoCodecType(const std::string& text) {
    return text == "H.264" ? LAStreamingDefine::VIDEO_CODEC_H264 : LAStreamingDefine::VIDEO_CODEC_UNKNOWN;
}

LAStreamingDefine::_emAudioCodecType
EncodePresetDataManager::stringIntoemAudioCodecType(const std::string& text) {
    return CommonFunction::changeFormatUpperToLower(CommonFunction::stringToWstring(text)) == "aac"
               ? LAStreamingDefine::AUDIO_CODEC_AAC
               : LAStreamingDefine::AUDIO_CODEC_UNKNOWN;
}

bool EncodePresetDataManager::loadEncodeXml(std::string path) {
    if (!mXMLLoader)
        mXMLLoader = IXMLLoader::getInstance();
    if (!mXMLLoader || !mXMLLoader->load(path))
        return false;
    mXMLLoader->selectRootNode();
    if (!mXMLLoader->selectNode("encode"))
        return true;
    getFirstEncodeNode();
    getOtherEncodeNode();
    return true;
}

void EncodePresetDataManager::getFirstEncodeNode() {
    mXMLLoader->selectRootNode();
    if (mXMLLoader->selectNode("encode"))
        appendCurrentNode();
}

void EncodePresetDataManager::getOtherEncodeNode() {
    // The loader stands on the first "encode"; siblings with other names are passed over.
    while (mXMLLoader->getNext("encode"))
        appendCurrentNode();
}

void EncodePresetDataManager::appendCurrentNode() {
    auto info = [this](const char* attribute) { return mXMLLoader->getAttribute("information", attribute); };
    auto preset = std::make_unique<EncodePreset>();
    preset->setEncodeID(oldform::toInt(mXMLLoader->getAttribute("encodeData", "encodeID")));
    preset->setEncodeName(oldform::toText(mXMLLoader->getAttribute("encodeData", "encodeName")));
    preset->setContainer(oldform::toText(info("container")));
    preset->setTotalBitRate(oldform::toInt(info("totalBitRate")));
    preset->setVideoCodeType(stringIntoemVideoCodecType(info("videoCodecType")));
    preset->setVideoBitRate(oldform::toInt(info("videoBitRate")));
    preset->setFrameRate(oldform::toInt(info("frameRate")));
    preset->setFrameSizeWide(oldform::toInt(info("frameSizeWide")));
    preset->setFrameSizeHeight(oldform::toInt(info("frameSizeHeight")));
    preset->setAudioCodecType(stringIntoemAudioCodecType(info("audioCodec")));
    preset->setAudioBitRate(oldform::toInt(info("audioBitRate")));
    preset->setSampleRate(oldform::toInt(info("sampleRate")));
    mVectorEncode.push_back(preset.release());
}
