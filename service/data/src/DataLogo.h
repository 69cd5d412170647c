// The record of one logo: its name, position and size and the paths (relative to the logos folder)
// of its three prepared pictures. Stored in the logo folder as DataLogoB.xml; the older
// "DataLogo.xml" is read when the B file cannot be.
#pragma once

#include "BSXML.h"
#include <svcdata/INextSceneLinks.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class IPathManagerEx;

class DataLogo : public ILogoLibraryEntry {
public:
    DataLogo();
    ~DataLogo() override = default;
    DataLogo(const DataLogo&) = delete;
    DataLogo& operator=(const DataLogo&) = delete;

    // Sets the folder and reads the record from it. True when the B file or the older file was read
    // (the older file counts as read although its reader reports false, so that no B file is written
    // at load time).
    virtual bool load(std::wstring folder);
    // Writes DataLogoB.xml into the folder.
    virtual bool save();
    virtual std::wstring getName() { return mName; }
    virtual std::wstring getPath() { return mPath; }
    // Date of the full-size picture's last modification, local time; 0 when it cannot be read.
    virtual int getYear();
    virtual int getMonth();
    virtual int getDay();
    virtual std::wstring getImagePath() { return mImagePath; }
    virtual std::wstring getThumbnailPath() { return mThumbnailPath; }
    std::wstring getMiddlePath() override { return mMiddleImagePath; }
    // Size of the logo folder in units of 1000 bytes.
    virtual int getImageSize();
    virtual float getPosX() { return mPosX; }
    virtual float getPosY() { return mPosY; }
    virtual int getWidth() { return mWidth; }
    virtual int getHeight() { return mHeight; }
    virtual void setImagePath(std::wstring path) { mImagePath = std::move(path); }
    virtual void setMiddlePath(std::wstring path) { mMiddleImagePath = std::move(path); }
    virtual void setThumbnailPath(std::wstring path) { mThumbnailPath = std::move(path); }
    virtual void setName(std::wstring name) { mName = std::move(name); }
    virtual void setPosX(float x) { mPosX = x; }
    virtual void setPosY(float y) { mPosY = y; }
    virtual void setWidth(int width) { mWidth = width; }
    virtual void setHeight(int height) { mHeight = height; }

    void setPath(std::wstring path) { mPath = std::move(path); }
    int getHour();
    int getMinute();
    int getSecond();

    // Older-form reader. Reports false even when it read the file (the record still counts as
    // loaded: see load).
    bool loadOld(std::string path);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<DataLogo>(version);
        ar& BOOST_SERIALIZATION_NVP(mName);
        ar& BOOST_SERIALIZATION_NVP(mPosX);
        ar& BOOST_SERIALIZATION_NVP(mPosY);
        ar& BOOST_SERIALIZATION_NVP(mWidth);
        ar& BOOST_SERIALIZATION_NVP(mHeight);
        ar& BOOST_SERIALIZATION_NVP(mImagePath);
        ar& BOOST_SERIALIZATION_NVP(mThumbnailPath);
        ar& BOOST_SERIALIZATION_NVP(mMiddleImagePath);
    }

private:
    // One field of the full-size picture's modification time (0 hour ... 5 day); 0 when unreadable.
    int timeField(int index);

    std::wstring mPath;
    std::wstring mName;
    float mPosX = 0.0f;
    float mPosY = 0.0f;
    int mWidth = 0;
    int mHeight = 0;
    std::wstring mImagePath;
    std::wstring mThumbnailPath;
    std::wstring mMiddleImagePath;
    IPathManagerEx* mPathManager = nullptr;
    bool mOldFormRead = false;
};

inline bool BSXMLReadOldForm(DataLogo& logo, const std::string& oldPath) {
    return logo.loadOld(oldPath);
}
