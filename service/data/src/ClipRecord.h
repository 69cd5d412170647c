// The record of one recorded or VOD clip folder: the clip's encoding parameters from its description
// "VODinfo.xml" (archived in VODinfoB.xml), the paths derived from the folder, and the clip file's
// date, time and size, read again at every getter.
//
// RecordingData and VODData are this record with their own class names (the archive's object
// element) and the differences of ClipKind.
#pragma once

#include "BSXML.h"
#include <payload/LAStreamingDefine.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <functional>
#include <string>

class IXMLLoader;

// How the two kinds of clip differ.
struct ClipKind {
    const char* extension; // of the clip file: ".mxf" or ".f4v"
    int dateDefault;       // year, month, day and size before the first refresh
    bool needsAllElements; // the description must have all four elements to be read
    bool timeOnInitialize; // initialize refreshes the time of day as well
    bool logsPathOnSize;   // each size refresh hands the folder to the print log
};

class ClipRecord {
public:
    static const char kDescriptionName[]; // "VODinfo.xml"
    static const char kThumbnailName[];   // "thumbnail.bmp"

    explicit ClipRecord(const ClipKind& kind);
    ClipRecord(const ClipRecord&) = delete;
    ClipRecord& operator=(const ClipRecord&) = delete;

    // Reads the older description (the persistence core calls it when VODinfoB.xml cannot be read).
    bool loadOld(std::string path);
    bool save() { return true; }
    bool checkLoadVODXml(std::string path);
    bool loadVODXml(std::wstring path);

    bool getIsEdit() const { return misEdit; }
    void setIsEdit(bool v) { misEdit = v; }
    std::wstring getContainer() const { return mContainer; }
    void setContainer(std::wstring v) { mContainer = std::move(v); }
    int getTotalBitRate() const { return mTotalBitRate; }
    void setTotalBitRate(int v) { mTotalBitRate = v; }
    LAStreamingDefine::_emVideoCodecType getVideoCodeType() const { return memVideoCodecType; }
    void setVideoCodeType(LAStreamingDefine::_emVideoCodecType v) { memVideoCodecType = v; }
    int getVideoBitRate() const { return miVideoBitRate; }
    void setVideoBitRate(int v) { miVideoBitRate = v; }
    int getFrameRate() const { return miFrameRate; }
    void setFrameRate(int v) { miFrameRate = v; }
    int getFrameSizeWide() const { return miFrameSizeWide; }
    void setFrameSizeWide(int v) { miFrameSizeWide = v; }
    int getFrameSizeHeight() const { return miFrameSizeHeight; }
    void setFrameSizeHeight(int v) { miFrameSizeHeight = v; }
    LAStreamingDefine::_emAudioCodecType getAudioCodecType() const { return memAudioCodec; }
    void setAudioCodecType(LAStreamingDefine::_emAudioCodecType v) { memAudioCodec = v; }
    int getAudioBitRate() const { return miAudioBitRate; }
    void setAudioBitRate(int v) { miAudioBitRate = v; }
    int getSampleRate() const { return miSampleRate; }
    void setSampleRate(int v) { miSampleRate = v; }

    std::wstring getFolderPath() const { return mFolderPath; }
    void setFolderPath(std::wstring v) { mFolderPath = std::move(v); }
    std::wstring getXmlPath() const { return mXmlPath; }
    void setXmlPath(std::wstring v) { mXmlPath = std::move(v); }
    std::wstring getThumbnailPath() const { return mThumbnailPath; }
    void setThumbnailPath(std::wstring v) { mThumbnailPath = std::move(v); }
    std::wstring getF4VName() const { return mF4VName; }
    void setF4VName(std::wstring v) { mF4VName = std::move(v); }

    void setYear(int v) { mYear = v; }
    void setMonth(int v) { mMonth = v; }
    void setDay(int v) { mDay = v; }
    void setSize(int v) { mSize = v; }
    void setHour(int v) { mHour = v; }
    void setMinute(int v) { mMinute = v; }
    void setSecond(int v) { mSecond = v; }
    int getYear();
    int getMonth();
    int getDay();
    int getHour();
    int getMinute();
    int getSecond();
    int getSize();

    // The clip file's full path; empty for a record without a folder.
    std::wstring getF4VPath() const;

    // Folder path: descriptionPath less its first "/VODinfo.xml" (unchanged when there is none).
    void setDataFolderPath(std::wstring descriptionPath);
    // Clip file name: the folder's last component and the kind's extension (unchanged when the
    // folder path has no "/").
    void setF4VName();
    // folder + "/thumbnail.bmp"; empty for a record without a folder.
    void setThumbnailPath();
    void setF4VSize();
    void setF4VDate();
    void setF4VTime();

    static int stringIntoemVideoCodecType(std::string text);
    static int stringIntoemAudioCodecType(std::string text);

    const ClipKind& kind() const { return *mKind; }

protected:
    // The shared part of initialize: load is the class's B-file load on the multibyte path.
    bool initializeWith(std::wstring descriptionPath, const std::function<bool(const std::string&)>& load);
    // Whether the clip file (or anything under its name + "~") exists.
    bool clipFileMarked() const;

    template <class Ar> void serializeFields(Ar& ar) {
        ar& BOOST_SERIALIZATION_NVP(misEdit);
        ar& BOOST_SERIALIZATION_NVP(mContainer);
        ar& BOOST_SERIALIZATION_NVP(mTotalBitRate);
        ar& BOOST_SERIALIZATION_NVP(memVideoCodecType);
        ar& BOOST_SERIALIZATION_NVP(miVideoBitRate);
        ar& BOOST_SERIALIZATION_NVP(miFrameRate);
        ar& BOOST_SERIALIZATION_NVP(miFrameSizeWide);
        ar& BOOST_SERIALIZATION_NVP(miFrameSizeHeight);
        ar& BOOST_SERIALIZATION_NVP(memAudioCodec);
        ar& BOOST_SERIALIZATION_NVP(miAudioBitRate);
        ar& BOOST_SERIALIZATION_NVP(miSampleRate);
    }

private:
    const ClipKind* mKind;
    bool misEdit = false;
    std::wstring mContainer;
    int mTotalBitRate = 0;
    LAStreamingDefine::_emVideoCodecType memVideoCodecType = LAStreamingDefine::VIDEO_CODEC_UNKNOWN;
    int miVideoBitRate = 0;
    int miFrameRate = 0;
    int miFrameSizeWide = 0;
    int miFrameSizeHeight = 0;
    LAStreamingDefine::_emAudioCodecType memAudioCodec = LAStreamingDefine::AUDIO_CODEC_UNKNOWN;
    int miAudioBitRate = 0;
    int miSampleRate = 0;
    int mYear;
    int mMonth;
    int mDay;
    int mSize;
    IXMLLoader* mXMLLoader = nullptr;
    std::wstring mFolderPath;
    std::wstring mXmlPath;
    std::wstring mThumbnailPath;
    std::wstring mF4VName;
    int mHour = -1;
    int mMinute = -1;
    int mSecond = -1;
};
