// One converted clip of the clip library: "<name>.j4m" in the clip folder with its thumbnail
// "<name>.rgb". Date, time and size are read from the clip file at every getter.
#pragma once

#include <string>

class MPMovieData {
public:
    std::wstring getName() const { return mName; }
    void setName(std::wstring v) { mName = std::move(v); }
    std::wstring getThumbName() const { return mThumbName; }
    void setThumbName(std::wstring v) { mThumbName = std::move(v); }
    std::wstring getFilePath() const { return mFilePath; }
    void setFilePath(std::wstring v) { mFilePath = std::move(v); }

    void setYear(int v) { mYear = v; }
    void setMonth(int v) { mMonth = v; }
    void setDay(int v) { mDay = v; }
    void setSize(int v) { mSize = v; }
    void setHour(int v) { mHour = v; }
    void setMinute(int v) { mMinute = v; }
    void setSecond(int v) { mSecond = v; }
    // Refreshed from the clip file; the last known value when it cannot be read (-1 before any).
    int getYear();
    int getMonth();
    int getDay();
    int getHour();
    int getMinute();
    int getSecond();
    // Thousands of bytes of the clip file; 0 when its size cannot be read.
    int getSize();

    // folder + "/" + name + ".j4m"
    std::wstring getClipPath() const;

private:
    void refreshStamp();

    std::wstring mName;
    std::wstring mThumbName;
    int mYear = -1;
    int mMonth = -1;
    int mDay = -1;
    int mSize = -1;
    std::wstring mFilePath;
    int mHour = -1;
    int mMinute = -1;
    int mSecond = -1;
};
