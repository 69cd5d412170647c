// The system-wide setting list: seven list paths and the six video inputs, stored in
// SystemSettingB.xml; the older "SystemSetting.xml" is read once when the B file cannot be read.
#pragma once

#include "BSXML.h"
#include <svcdata/ISystemSettingListManager.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

class IXMLLoader;

// One video input: its port text, kept exactly as read, and its display name.
struct _tagInputInformation {
    std::string strInputPort;
    std::wstring wstrInputName;
};

class SystemSettingListManager : public ISystemSettingListManager {
public:
    static constexpr int kInputCount = 6;

    SystemSettingListManager() = default;
    ~SystemSettingListManager() override = default;
    SystemSettingListManager(const SystemSettingListManager&) = delete;
    SystemSettingListManager& operator=(const SystemSettingListManager&) = delete;

    bool initialize(std::wstring path) override;
    bool save() override;
    std::wstring getCameraSettingPath() override { return mCameraSettingPath; }
    std::wstring getEffectsListPath() override { return mEffectsListPath; }
    std::wstring getInputSettingPath() override { return mInputSettingPath; }
    std::wstring getLogosListPath() override { return mLogosListPath; }
    std::wstring getTitlesListPath() override { return mTitlesListPath; }
    std::wstring getTransListPath() override { return mTransListPath; }
    std::wstring getStreamingListPath() override { return mStreamingListPath; }
    std::string getInputPort(int index) override;
    bool setInputPort(int index, std::string port) override;
    std::wstring getInputName(int index) override;
    bool setInputName(int index, std::wstring name) override;

    // Older-form reader: false when the file cannot be read or has no "SystemSetup" element (the
    // paths read before that stay).
    bool loadOld(std::string path);
    bool load(std::wstring path);

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<SystemSettingListManager>(version);
        ar& BOOST_SERIALIZATION_NVP(mCameraSettingPath);
        ar& BOOST_SERIALIZATION_NVP(mEffectsListPath);
        ar& BOOST_SERIALIZATION_NVP(mInputSettingPath);
        ar& BOOST_SERIALIZATION_NVP(mLogosListPath);
        ar& BOOST_SERIALIZATION_NVP(mTitlesListPath);
        ar& BOOST_SERIALIZATION_NVP(mTransListPath);
        ar& BOOST_SERIALIZATION_NVP(mStreamingListPath);
        ar& BOOST_SERIALIZATION_NVP(mArrayTagInput);
    }

private:
    static bool validIndex(int index) { return static_cast<unsigned>(index) < kInputCount; }

    std::wstring mCameraSettingPath;
    std::wstring mEffectsListPath;
    std::wstring mInputSettingPath;
    std::wstring mLogosListPath;
    std::wstring mTitlesListPath;
    std::wstring mTransListPath;
    std::wstring mStreamingListPath;
    _tagInputInformation mArrayTagInput[kInputCount];
    IXMLLoader* mXMLLoader = nullptr;
    std::string mFilePath;
};

inline bool BSXMLReadOldForm(SystemSettingListManager& list, const std::string& oldPath) {
    return list.loadOld(oldPath);
}

namespace boost {
namespace serialization {

template <class Ar> void serialize(Ar& ar, _tagInputInformation& r, unsigned version) {
    BSXMLCheckVersion<_tagInputInformation>(version);
    ar& make_nvp("strInputPort", r.strInputPort);
    ar& make_nvp("wstrInputName", r.wstrInputName);
}

} // namespace serialization
} // namespace boost
