// One font of the font library. The size, date and time getters read the file again at each call.
#pragma once

#include <cstdint>
#include <string>

class FontData {
public:
    void setName(std::wstring name) { mName = std::move(name); }
    std::wstring getName() const { return mName; }
    void setFilePath(std::wstring path) { mFilePath = std::move(path); }
    std::wstring getFilePath() const { return mFilePath; }
    void setYear(int32_t v) { mYear = v; }
    void setMonth(int32_t v) { mMonth = v; }
    void setDay(int32_t v) { mDay = v; }
    void setSize(int32_t v) { mSize = v; }
    void setHour(int32_t v) { mHour = v; }
    void setMinute(int32_t v) { mMinute = v; }
    void setSecond(int32_t v) { mSecond = v; }
    // Units of 1000 bytes; 0 when the file cannot be read.
    int32_t getSize();
    // Last modification in local time; the previous values (-1 before the first read) when the
    // file cannot be read.
    int32_t getYear();
    int32_t getMonth();
    int32_t getDay();
    int32_t getHour();
    int32_t getMinute();
    int32_t getSecond();

    void setSizeInfo();
    void setDateInfo();
    void setTimeInfo();

private:
    std::wstring mName;
    int32_t mYear = -1;
    int32_t mMonth = -1;
    int32_t mDay = -1;
    int32_t mSize = -1;
    std::wstring mFilePath;
    int32_t mHour = -1;
    int32_t mMinute = -1;
    int32_t mSecond = -1;
};
