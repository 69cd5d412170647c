// The PTZ cameras' stored settings: one CameraSetting per camera in file order, stored in
// CameraSettingB.xml; the older "CameraSetting.xml" (cameras "camera1" to "camera7") is read once
// when the B file cannot be read.
#pragma once

#include "BSXML.h"
#include "CameraSetting.h"
#include <svcdata/ICameraSettingListManager.h>

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include <string>
#include <vector>

class IXMLLoader;

class CameraSettingListManager : public ICameraSettingListManager {
public:
    static constexpr int kOlderFormCameras = 7;

    CameraSettingListManager() = default;
    ~CameraSettingListManager() override;
    CameraSettingListManager(const CameraSettingListManager&) = delete;
    CameraSettingListManager& operator=(const CameraSettingListManager&) = delete;

    bool initialize(std::wstring path) override;
    bool save() override;
    int getCount() override { return static_cast<int>(mSettingList.size()); }
    CameraSetting* getCameraSetting(int id) override;

    // Older-form reader: false only when the file cannot be read; absent cameras are left out.
    bool loadOld(std::string path);
    bool load(std::wstring path);
    // Second half of one camera's reading: false (nothing read) when the camera element is absent.
    bool loadSubAttribute(CameraSetting* setting, std::string element);

    void cleanList();

    template <class Ar> void serialize(Ar& ar, unsigned version) {
        BSXMLCheckVersion<CameraSettingListManager>(version);
        BSXMLOwnedContainer(ar, "mSettingList", mSettingList);
    }

private:
    std::vector<CameraSetting*> mSettingList;
    IXMLLoader* mXMLLoader = nullptr;
    std::string mFilePath;
};

inline bool BSXMLReadOldForm(CameraSettingListManager& list, const std::string& oldPath) {
    return list.loadOld(oldPath);
}
inline void BSXMLReleaseOwned(CameraSettingListManager& list) {
    list.cleanList();
}
