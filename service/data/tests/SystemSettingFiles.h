// A system-setting folder under the test root, with hand-written older files and readers of the B
// files written there.
#pragma once

#include "DataTestSupport.h"

#include <cmnfw/IXMLLoader.h>

#include <filesystem>
#include <string>

class SystemSettingFiles : public testing_support::TempRoot {
protected:
    ~SystemSettingFiles() override {
        // The shared loader may still hold a document of this test's root.
        IXMLLoader::cleanUp();
    }
    std::filesystem::path dir() const {
        return tempRoot.data() / "defaultuser" / "resources" / "SystemSetting";
    }
    std::string path(const std::string& name) const { return (dir() / name).string(); }
    std::wstring wpath(const std::string& name) const { return (dir() / name).wstring(); }
    // Writes an older file: the declaration and a root element around body.
    void writeOld(const std::string& name, const std::string& body) {
        datatest::writeFile(path(name),
                            "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<root>" + body + "</root>\n");
    }
    bool exists(const std::string& name) const { return datatest::exists(path(name)); }
    std::string xpath(const std::string& name, const std::string& expr) const {
        return datatest::xpath(path(name), expr);
    }
};
