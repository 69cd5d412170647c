// The stored settings of the PTZ cameras ("CameraSetting.xml"), one entry per camera.
#pragma once

#include <string>

class CameraSetting;

class ICameraSettingListManager {
public:
    virtual ~ICameraSettingListManager() = default;
    virtual bool initialize(std::wstring path) = 0;
    virtual bool save() = 0;
    virtual int getCount() = 0;
    // The first entry with that camera id, or null; the list keeps ownership.
    virtual CameraSetting* getCameraSetting(int id) = 0;
};
