// The AUX output's flags ("AUXSetting.xml"): title and logo layers in it, and its lock.
#pragma once

#include <string>

class IAUXSetting {
public:
    virtual ~IAUXSetting() = default;
    virtual bool initialize(std::wstring path) = 0;
    virtual bool save() = 0;
    virtual bool getIsTitle1On() = 0;
    virtual bool getIsTitle2On() = 0;
    virtual bool getIsLogo1On() = 0;
    virtual bool getIsLogo2On() = 0;
    virtual bool getIsLocked() = 0;
    virtual void setIsTitle1On(bool on) = 0;
    virtual void setIsTitle2On(bool on) = 0;
    virtual void setIsLogo1On(bool on) = 0;
    virtual void setIsLogo2On(bool on) = 0;
    virtual void setIsLocked(bool locked) = 0;
};
