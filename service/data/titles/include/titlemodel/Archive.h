// One title in memory: its file, display name and order, preview pictures, background and key
// parameters, and its text objects. Shared by the back-end and the titler.
//
// Picture names are file names relative to the title file's folder, or absolute paths (a background
// given by an absolute path is a preset background). The archive owns its text objects: getText
// hands out the pointers, setText takes ownership of the given ones and destroys nothing (release
// the old ones first, or hand them back).
#pragma once

#include <titlemodel/TText.h>
#include <titlemodel/TitleDefines.h>

#include <QString>

#include <string>
#include <vector>

class Archive {
public:
    Archive() = default;
    Archive(const Archive& other);
    Archive& operator=(const Archive& other);
    ~Archive();

    std::string getName() const { return mName; }
    void setName(std::string name) { mName = std::move(name); }
    std::string getPath() const { return mPath; }
    void setPath(std::string path) { mPath = std::move(path); }
    std::string getOrder() const { return mOrder; }
    void setOrder(std::string order) { mOrder = std::move(order); }
    std::string getVersion() const { return mVersion; }
    void setVersion(std::string version) { mVersion = std::move(version); }
    std::string getCategory() const { return mCategory; }
    void setCategory(std::string category) { mCategory = std::move(category); }
    std::string getThumbnailSmall() const { return mThumbnailSmall; }
    void setThumbnailSmall(std::string name) { mThumbnailSmall = std::move(name); }
    std::string getThumbnailBlack() const { return mThumbnailBlack; }
    void setThumbnailBlack(std::string name) { mThumbnailBlack = std::move(name); }
    std::string getThumbnailBig() const { return mThumbnailBig; }
    void setThumbnailBig(std::string name) { mThumbnailBig = std::move(name); }
    std::string getThumbnailMiddle() const { return mThumbnailMiddle; }
    void setThumbnailMiddle(std::string name) { mThumbnailMiddle = std::move(name); }
    std::string getBgResource() const { return mBgResource; }
    void setBgResource(std::string name) { mBgResource = std::move(name); }
    std::string getBgResourceBig() const { return mBgResourceBig; }
    void setBgResourceBig(std::string name) { mBgResourceBig = std::move(name); }
    std::string getClip() const { return mClip; }
    void setClip(std::string clip) { mClip = std::move(clip); }
    std::string getGain() const { return mGain; }
    void setGain(std::string gain) { mGain = std::move(gain); }
    std::string getDensity() const { return mDensity; }
    void setDensity(std::string density) { mDensity = std::move(density); }
    float getBgPointX() const { return mBgPointX; }
    void setBgPointX(float x) { mBgPointX = x; }
    float getBgPointY() const { return mBgPointY; }
    void setBgPointY(float y) { mBgPointY = y; }
    float getBgPointZ() const { return mBgPointZ; }
    void setBgPointZ(float z) { mBgPointZ = z; }
    std::vector<TText*> getText() const { return mTexts; }
    void setText(const std::vector<TText*>& texts) { mTexts = texts; }
    void releaseVectorText();

    // A preset background: the background name is an absolute path.
    bool isPreset() const;
    // Full paths of the pictures; a null string for an empty name.
    QString getFullPathOfThumbnailSmall() const;
    QString getFullPathOfBgResource() const;
    // Resolved with the test of the normal background: a preset title's big background is returned
    // as stored.
    QString getFullPathOfBgResourceBig() const;

private:
    void copyFrom(const Archive& other);
    QString inFolder(const std::string& name) const;

    std::string mName;
    std::string mPath;
    std::string mOrder = "-1";
    std::string mVersion;
    std::string mCategory;
    std::string mThumbnailSmall;
    std::string mThumbnailBlack;
    std::string mThumbnailBig;
    std::string mThumbnailMiddle;
    std::string mBgResource;
    std::string mBgResourceBig;
    std::string mClip = DEFAULT_CLIP;
    std::string mGain = DEFAULT_GAIN;
    std::string mDensity = DEFAULT_DENSITY;
    float mBgPointX = 0.0f;
    float mBgPointY = 0.0f;
    float mBgPointZ = -1.0f;
    std::vector<TText*> mTexts;
};
