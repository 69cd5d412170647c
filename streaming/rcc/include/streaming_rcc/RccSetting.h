// The remote-control server's named settings (the state of the three lines, the URL, the inputs, the
// encoder parameters, the protocol, the port and the session limit) and their line file: the name,
// blanks up to column 15, the value. LastData.sav and the files of SAVE and LOAD have this form.
//
// Safeguards: every value is read and written under one mutex (session threads, the command thread
// and the service share the set); files are written whole through writeFileAtomic with mode 0600,
// since the URL carries the stream key.
#pragma once

#include <list>
#include <mutex>
#include <string>

class IRccSetting {
public:
    virtual void setAttribute(const char* name, std::string value) = 0;
    virtual std::string getAttribute(const char* name) = 0;

protected:
    ~IRccSetting() = default;
};

class RccSetting : public IRccSetting {
public:
    struct AttrItem {
        AttrItem(const char* n, const char* v) : name(n), value(v) {}
        std::string name;
        std::string value;
    };

    RccSetting();
    virtual ~RccSetting() = default;

    void setAttribute(const char* name, std::string value) override;
    std::string getAttribute(const char* name) override;

    bool save(std::string path);
    bool load(std::string path);
    bool loadstring(std::string text);
    // The whole file text of the current values.
    std::string toText();

private:
    std::mutex mLock;
    std::list<AttrItem> mAttributes;
};

class RccSettingImExporter {
public:
    static RccSettingImExporter* getInstance();
    // Leaves the instance in place: the remote-control threads run until the process ends.
    static void cleanUp();

    RccSetting* getSetting() { return &mSetting; }
    bool load(std::string path) { return mSetting.load(path); }
    bool save(std::string path) { return mSetting.save(path); }
    bool loadstring(std::string text) { return mSetting.loadstring(text); }

private:
    RccSettingImExporter() = default;
    RccSetting mSetting;
    static RccSettingImExporter* mpInstance;
    static std::mutex mInstanceMutex;
};

// <data root>/defaultuser/tmp/Streaming/LastData.sav (empty when the data root cannot be resolved).
std::string rccLastDataPath();
