// The system-wide setting list ("SystemSetting.xml"): seven list paths and six video inputs.
#pragma once

#include <string>

class ISystemSettingListManager {
public:
    virtual ~ISystemSettingListManager() = default;
    virtual bool initialize(std::wstring path) = 0;
    virtual bool save() = 0;
    virtual std::wstring getCameraSettingPath() = 0;
    virtual std::wstring getEffectsListPath() = 0;
    virtual std::wstring getInputSettingPath() = 0;
    virtual std::wstring getLogosListPath() = 0;
    virtual std::wstring getTitlesListPath() = 0;
    virtual std::wstring getTransListPath() = 0;
    virtual std::wstring getStreamingListPath() = 0;
    // Index 0-5 addresses video inputs 1-6; any other index reads "error" and is refused by the setters.
    virtual std::string getInputPort(int index) = 0;
    virtual bool setInputPort(int index, std::string port) = 0;
    virtual std::wstring getInputName(int index) = 0;
    virtual bool setInputName(int index, std::wstring name) = 0;
};
