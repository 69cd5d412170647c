// The version text of the data: attribute "version" of element "Version" in "Version.xml". There is
// no B file; save writes the one attribute back into the existing document.
#pragma once

#include <svcdata/IVersionListManager.h>

#include <string>

class IXMLLoader;

class VersionListManager : public IVersionListManager {
public:
    VersionListManager();
    ~VersionListManager() override = default;
    VersionListManager(const VersionListManager&) = delete;
    VersionListManager& operator=(const VersionListManager&) = delete;

    // False when the file cannot be read (the text keeps its value).
    bool initialize(std::wstring path) override;
    // Never creates the file or the element; false when either is missing or the write fails.
    bool save() override;

    std::wstring getVersion() const { return mVersion; }
    bool setVersion(std::wstring version) {
        mVersion = std::move(version);
        return true;
    }

private:
    IXMLLoader* mXMLLoader;
    std::wstring mVersion;
    std::string mFilePath;
};
