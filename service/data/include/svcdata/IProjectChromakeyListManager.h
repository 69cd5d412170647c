// The current project's chroma-key settings: keying values per chroma key (index 0 or 1) and crop,
// border and resizer values per foreground (index 0, 1 or 2). Other indexes read as false/0 and
// are not stored.
#pragma once

#include <payload/SceneCommonDefineLists.h>

#include <string>

class IProjectChromakeyListManager {
public:
    virtual ~IProjectChromakeyListManager() = default;
    virtual bool load(std::wstring path) = 0;
    virtual bool save() = 0;
    virtual bool getMode(int key) = 0;
    virtual bool getColorCancel(int key) = 0;
    virtual bool getOnlyView(int key) = 0;
    virtual float getClip(int key) = 0;
    virtual float getGain(int key) = 0;
    virtual float getHue(int key) = 0;
    virtual float getDensity(int key) = 0;
    virtual float getCcClip(int key) = 0;
    virtual float getCcGain(int key) = 0;
    virtual float getCcLum(int key) = 0;
    virtual float getCcSat(int key) = 0;
    virtual float getCcHue(int key) = 0;
    virtual float getYbLum(int key) = 0;
    virtual float getYbClip(int key) = 0;
    virtual float getYbGain(int key) = 0;
    virtual void setMode(int key, SceneCommonDefine::enChromaKeyMode mode) = 0;
    virtual void setColorCancel(int key, bool on) = 0;
    virtual void setOnlyView(int key, bool on) = 0;
    virtual void setClip(int key, float v) = 0;
    virtual void setGain(int key, float v) = 0;
    virtual void setHue(int key, float v) = 0;
    virtual void setDensity(int key, float v) = 0;
    virtual void setChromakeyAutoInfo(int key, const SceneCommonDefine::tagChromakeyAutoInfo& info) = 0;
    virtual bool getIsCropOn(int fg) = 0;
    virtual bool getIsBorderOn(int fg) = 0;
    virtual float getHundleLeft(int fg) = 0;
    virtual float getHundleRight(int fg) = 0;
    virtual float getHundleTop(int fg) = 0;
    virtual float getHundleButtom(int fg) = 0;
    virtual SceneCommonDefine::enChromaKeyCropResetType getResetType(int fg) = 0;
    virtual void setIsCropOn(int fg, bool on) = 0;
    virtual void setIsBorderOn(int fg, bool on) = 0;
    virtual void setHundleLeft(int fg, float v) = 0;
    virtual void setHundleRight(int fg, float v) = 0;
    virtual void setHundleTop(int fg, float v) = 0;
    virtual void setHundleButtom(int fg, float v) = 0;
    virtual void setResetType(int fg, SceneCommonDefine::enChromaKeyCropResetType type) = 0;
    virtual bool getIsResizer(int fg) = 0;
    virtual float getSize(int fg) = 0;
    virtual float getHundleX(int fg) = 0;
    virtual float getHundleY(int fg) = 0;
    virtual void setIsResizer(int fg, bool on) = 0;
    virtual void setSize(int fg, float v) = 0;
    virtual void setHundleX(int fg, float v) = 0;
    virtual void setHundleY(int fg, float v) = 0;
};
