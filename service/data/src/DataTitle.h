// The record of one title picture: name and detail, key values, its four pictures, the file it is
// stored in, and the date, time and size shown in the lists. Title images keep it as their
// "DataTitle.xml" and DataTitleB.xml; titler titles are handed out in it without storing it.
#pragma once

#include "BSXML.h"

#include <payload/KeyDefine.h>
#include <svcdata/INextSceneLinks.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class IXMLLoader;

class DataTitle : public ITitleLibraryEntry {
public:
    DataTitle();
    ~DataTitle() override = default;
    DataTitle(const DataTitle&) = default;
    DataTitle& operator=(const DataTitle&) = default;

    bool initialize(std::wstring path);
    // path names the record's folder or its "DataTitle.xml".
    bool loadTitleXml(std::wstring path);
    // Writes the B file and the older file; true when either was written.
    bool save() override;
    bool loadOld(std::string path);
    bool saveOld();

    int getID() const { return mID; }
    void setID(int id) { mID = id; }
    std::wstring getName() const { return mName; }
    void setName(std::wstring name) { mName = std::move(name); }
    std::wstring getDetail() const { return mDetail; }
    void setDetail(std::wstring detail) { mDetail = std::move(detail); }
    float getClip() override { return mClip; }
    void setClip(float v) { mClip = v; }
    float getGain() override { return mGain; }
    void setGain(float v) { mGain = v; }
    float getDensity() override { return mDensity; }
    void setDensity(float v) { mDensity = v; }
    void setProp(KeyDefine::TITLE_PROP_ID_t id, float value) override;
    float getProp(KeyDefine::TITLE_PROP_ID_t id) const;
    void getTitleInfo(KeyDefine::TitleInfo_t& info) const;
    bool getIsLocked() const { return mIsLocked; }
    void setIsLocked(bool locked) { mIsLocked = locked; }

    std::wstring getPath() const { return mPath; }
    void setPath(std::wstring p) { mPath = std::move(p); }
    std::wstring getThumbnailPath() const { return mThumbnailPath; }
    void setThumbnailPath(std::wstring p) { mThumbnailPath = std::move(p); }
    std::wstring getMiddleImagePath() override { return mMiddleImagePath; }
    void setMiddleImagePath(std::wstring p) { mMiddleImagePath = std::move(p); }
    std::wstring getThumbnailAlphaPath() const { return mThumbnailAlphaPath; }
    void setThumbnailAlphaPath(std::wstring p) { mThumbnailAlphaPath = std::move(p); }
    std::wstring getTempImagePath() const { return mTempImagePath; }
    void setTempImagePath(std::wstring p) { mTempImagePath = std::move(p); }
    std::wstring getTempThumbnailPath() const { return mTempThumbnailPath; }
    void setTempThumbnailPath(std::wstring p) { mTempThumbnailPath = std::move(p); }
    std::wstring getTempMiddleImagePath() const { return mTempMiddleImagePath; }
    void setTempMiddleImagePath(std::wstring p) { mTempMiddleImagePath = std::move(p); }
    std::wstring getTempThumbnailAlphaPath() const { return mTempThumbnailAlphaPath; }
    void setTempThumbnailAlphaPath(std::wstring p) { mTempThumbnailAlphaPath = std::move(p); }
    std::wstring getFolderPath() const { return mFolderPath; }
    void setFolderPath(std::wstring p) { mFolderPath = std::move(p); }
    void setXmlPath(std::wstring path);
    std::wstring getXmlPath() const;

    // From the full-size picture's last change when it can be read; else the values held.
    int getYear();
    int getMonth();
    int getDay();
    int getHour();
    int getMinute();
    int getSecond();
    void setYear(int v) { mYear = v; }
    void setMonth(int v) { mMonth = v; }
    void setDay(int v) { mDay = v; }
    void setHour(int v) { mHour = v; }
    void setMinute(int v) { mMinute = v; }
    void setSecond(int v) { mSecond = v; }
    // Thousands of bytes of the four pictures, computed once (setSize(-1) computes it again).
    int getSize();
    void setSize(int size) { mSize = size; }
    // Thousands of bytes below the record's folder.
    int getImageSize();

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<DataTitle>(version);
        ar& BOOST_SERIALIZATION_NVP(mName);
        ar& BOOST_SERIALIZATION_NVP(mDetail);
        ar& BOOST_SERIALIZATION_NVP(mClip);
        ar& BOOST_SERIALIZATION_NVP(mGain);
        ar& BOOST_SERIALIZATION_NVP(mDensity);
        ar& BOOST_SERIALIZATION_NVP(mPath);
        ar& BOOST_SERIALIZATION_NVP(mThumbnailPath);
        ar& BOOST_SERIALIZATION_NVP(mMiddleImagePath);
        ar& BOOST_SERIALIZATION_NVP(mThumbnailAlphaPath);
    }

private:
    bool readDate();

    IXMLLoader* mXMLLoader = nullptr;
    int mID = -1;
    std::wstring mName;
    bool mIsLocked = false;
    std::wstring mDetail;
    float mClip = 0.0f;
    float mGain = 0.0f;
    float mDensity = 100.0f;
    std::wstring mPath;
    std::wstring mThumbnailPath;
    std::wstring mMiddleImagePath;
    std::wstring mThumbnailAlphaPath;
    int mYear = -1;
    int mMonth = -1;
    int mDay = -1;
    int mSize = -1;
    std::string mXmlPath;
    std::wstring mFolderPath;
    std::wstring mTempImagePath;
    std::wstring mTempThumbnailPath;
    std::wstring mTempMiddleImagePath;
    std::wstring mTempThumbnailAlphaPath;
    int mHour = -1;
    int mMinute = -1;
    int mSecond = -1;
};

inline bool BSXMLReadOldForm(DataTitle& title, const std::string& oldPath) {
    return title.loadOld(oldPath);
}
