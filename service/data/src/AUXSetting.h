// The AUX output's flags: title layers 1 and 2 and logo layers 1 and 2 in it, and its lock. Stored in
// AUXSettingB.xml; the older "AUXSetting.xml" is read once when the B file cannot be read.
#pragma once

#include "BSXML.h"
#include <svcdata/IAUXSetting.h>

#include <boost/serialization/nvp.hpp>

#include <string>

class IXMLLoader;

class AUXSetting : public IAUXSetting {
public:
    AUXSetting() = default;
    ~AUXSetting() override = default;
    AUXSetting(const AUXSetting&) = delete;
    AUXSetting& operator=(const AUXSetting&) = delete;

    bool initialize(std::wstring path) override;
    bool save() override;
    bool getIsTitle1On() override { return mIsTitle1On; }
    bool getIsTitle2On() override { return mIsTitle2On; }
    bool getIsLogo1On() override { return mIsLogo1On; }
    bool getIsLogo2On() override { return mIsLogo2On; }
    bool getIsLocked() override { return mIsLocked; }
    void setIsTitle1On(bool on) override { mIsTitle1On = on; }
    void setIsTitle2On(bool on) override { mIsTitle2On = on; }
    void setIsLogo1On(bool on) override { mIsLogo1On = on; }
    void setIsLogo2On(bool on) override { mIsLogo2On = on; }
    void setIsLocked(bool locked) override { mIsLocked = locked; }

    // Older-form reader: false only when the file cannot be read.
    bool loadOld(std::string path);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<AUXSetting>(version);
        ar& BOOST_SERIALIZATION_NVP(mIsTitle1On);
        ar& BOOST_SERIALIZATION_NVP(mIsTitle2On);
        ar& BOOST_SERIALIZATION_NVP(mIsLogo1On);
        ar& BOOST_SERIALIZATION_NVP(mIsLogo2On);
        ar& BOOST_SERIALIZATION_NVP(mIsLocked);
    }

private:
    bool mIsTitle1On = false;
    bool mIsTitle2On = false;
    bool mIsLogo1On = false;
    bool mIsLogo2On = false;
    bool mIsLocked = false;
    IXMLLoader* mXMLLoader = nullptr;
    std::wstring mFilePath;
};

inline bool BSXMLReadOldForm(AUXSetting& setting, const std::string& oldPath) {
    return setting.loadOld(oldPath);
}
