// Clip records: description, derived paths and the clip file's stamps.
#include "ClipRecord.h"

#include "OldFormValues.h"
#include "RecordingData.h"
#include "VODData.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IXMLLoader.h>
#include <ptclogrelay/PrintLog.h>
#include <svcdata/ClipThumbnails.h>

#include <sys/stat.h>

const char ClipRecord::kDescriptionName[] = "VODinfo.xml";
const char ClipRecord::kThumbnailName[] = "thumbnail.bmp";

const ClipKind RecordingData::kKind = {".mxf", 0, true, false, true};
const ClipKind VODData::kKind = {".f4v", -1, false, true, false};

namespace {
std::string mb(const std::wstring& text) {
    return CommonFunction::wstringToStringType(text);
}
std::wstring wide(const std::string& text) {
    return CommonFunction::stringToWstring(text);
}
} // namespace

ClipRecord::ClipRecord(const ClipKind& kind)
    : mKind(&kind), mYear(kind.dateDefault), mMonth(kind.dateDefault), mDay(kind.dateDefault),
      mSize(kind.dateDefault) {}

bool ClipRecord::initializeWith(std::wstring descriptionPath,
                                const std::function<bool(const std::string&)>& load) {
    if (!mXMLLoader)
        mXMLLoader = IXMLLoader::getInstance();
    if (!mXMLLoader)
        return false;
    mXmlPath = descriptionPath;
    const bool loaded = load(mb(descriptionPath));
    // The paths come from the folder even when its description cannot be read: the record of such a
    // folder still names its own files, never the file-system root.
    setDataFolderPath(descriptionPath);
    setF4VName();
    setF4VSize();
    setF4VDate();
    if (mKind->timeOnInitialize)
        setF4VTime();
    setThumbnailPath();
    return loaded;
}

bool RecordingData::initialize(std::wstring descriptionPath, BSXMLStart start) {
    return initializeWith(std::move(descriptionPath), [this, start](const std::string& path) {
        return BSXMLLoadByOldName(path, *this, start) == 0;
    });
}

bool VODData::initialize(std::wstring descriptionPath, BSXMLStart start) {
    return initializeWith(std::move(descriptionPath), [this, start](const std::string& path) {
        return BSXMLLoadByOldName(path, *this, start) == 0;
    });
}

bool ClipRecord::loadOld(std::string path) {
    return loadVODXml(wide(path));
}

bool ClipRecord::checkLoadVODXml(std::string path) {
    if (!mXMLLoader)
        mXMLLoader = IXMLLoader::getInstance();
    if (!mXMLLoader || !mXMLLoader->load(path))
        return false;
    if (!mKind->needsAllElements)
        return true;
    for (const char* element : {"streaming", "property", "video", "audio"}) {
        mXMLLoader->selectRootNode();
        if (!mXMLLoader->selectNode(element))
            return false;
    }
    return true;
}

bool ClipRecord::loadVODXml(std::wstring path) {
    if (!checkLoadVODXml(mb(path)))
        return false;
    IXMLLoader& x = *mXMLLoader;
    x.selectRootNode();
    misEdit = oldform::toBool(x.getAttribute("streaming", "isEdit"));
    mContainer = oldform::toText(x.getAttribute("property", "Container"));
    mTotalBitRate = oldform::toInt(x.getAttribute("property", "TotalBitRate"));
    memVideoCodecType = static_cast<LAStreamingDefine::_emVideoCodecType>(
        stringIntoemVideoCodecType(x.getAttribute("video", "Codec")));
    miVideoBitRate = oldform::toInt(x.getAttribute("video", "BitRate"));
    miFrameRate = oldform::toInt(x.getAttribute("video", "FrameRate"));
    miFrameSizeWide = oldform::toInt(x.getAttribute("video", "FrameSizeWidth"));
    miFrameSizeHeight = oldform::toInt(x.getAttribute("video", "FrameSizeHeight"));
    memAudioCodec = static_cast<LAStreamingDefine::_emAudioCodecType>(
        stringIntoemAudioCodecType(x.getAttribute("audio", "Codec")));
    miAudioBitRate = oldform::toInt(x.getAttribute("audio", "BitRate"));
    miSampleRate = oldform::toInt(x.getAttribute("audio", "SampleRate"));
    return true;
}

int ClipRecord::stringIntoemVideoCodecType(std::string text) {
    return text == "H.264" ? LAStreamingDefine::VIDEO_CODEC_H264 : LAStreamingDefine::VIDEO_CODEC_UNKNOWN;
}

int ClipRecord::stringIntoemAudioCodecType(std::string text) {
    return CommonFunction::changeFormatUpperToLower(wide(text)) == "aac"
               ? LAStreamingDefine::AUDIO_CODEC_AAC
               : LAStreamingDefine::AUDIO_CODEC_UNKNOWN;
}

std::wstring ClipRecord::getF4VPath() const {
    if (mFolderPath.empty() || mF4VName.empty())
        return std::wstring();
    return mFolderPath + L"/" + mF4VName;
}

void ClipRecord::setDataFolderPath(std::wstring descriptionPath) {
    const std::string path = mb(descriptionPath);
    const std::string marker = std::string("/") + kDescriptionName;
    const std::string::size_type at = path.find(marker);
    if (at == std::string::npos)
        return;
    mFolderPath = wide(path.substr(0, at) + path.substr(at + marker.size()));
}

void ClipRecord::setF4VName() {
    const std::string folder = mb(mFolderPath);
    const std::string::size_type slash = folder.rfind('/');
    if (slash == std::string::npos)
        return;
    mF4VName = wide(folder.substr(slash + 1) + mKind->extension);
}

void ClipRecord::setThumbnailPath() {
    mThumbnailPath = ClipThumbnails::inClipFolder(mFolderPath);
}

void ClipRecord::setF4VSize() {
    const std::wstring file = getF4VPath();
    mSize = file.empty() ? 0 : static_cast<int>(CommonFunction::getFolderSize(file) / 1024);
    if (mKind->logsPathOnSize) {
        if (IPrintLog* log = IPrintLog::getInstance())
            log->writeLog(L"PATH", 11, mFolderPath);
    }
}

void ClipRecord::setF4VDate() {
    const std::wstring file = getF4VPath();
    int32_t h, mi, s, y, mo, d;
    if (file.empty() || !CommonFunction::fileModificationTime(mb(file), h, mi, s, y, mo, d))
        return;
    mYear = y;
    mMonth = mo;
    mDay = d;
}

void ClipRecord::setF4VTime() {
    const std::wstring file = getF4VPath();
    int32_t h, mi, s, y, mo, d;
    if (file.empty() || !CommonFunction::fileModificationTime(mb(file), h, mi, s, y, mo, d))
        return;
    mHour = h;
    mMinute = mi;
    mSecond = s;
}

int ClipRecord::getYear() {
    setF4VDate();
    return mYear;
}
int ClipRecord::getMonth() {
    setF4VDate();
    return mMonth;
}
int ClipRecord::getDay() {
    setF4VDate();
    return mDay;
}
int ClipRecord::getHour() {
    setF4VTime();
    return mHour;
}
int ClipRecord::getMinute() {
    setF4VTime();
    return mMinute;
}
int ClipRecord::getSecond() {
    setF4VTime();
    return mSecond;
}
int ClipRecord::getSize() {
    setF4VSize();
    return mSize;
}

bool ClipRecord::clipFileMarked() const {
    const std::wstring file = getF4VPath();
    struct stat st;
    return !file.empty() && lstat((mb(file) + "~").c_str(), &st) == 0;
}
