// Fixture of the title tests: a temporary data root whose "PathInfo.xml" places the title resources
// and the system settings, the shared singletons torn down after each test, and small file helpers.
#pragma once

#include <titlemodel/ArchiveManager.h>

#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <sys/wait.h>

class TitleTestRoot : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        write(base() + "/PathInfo.xml", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PathInfo>\n"
                                        "  <SystemSetting path=\"resources/SystemSetting\"/>\n"
                                        "  <TitleResource path=\"resources/TitleResources\"/>\n"
                                        "</PathInfo>\n");
        std::filesystem::create_directories(titles());
        std::filesystem::create_directories(settings());
    }
    void TearDown() override {
        j4sys_fault_write_after(-1);
        IArchiveManager::cleanUp();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        j4sys_exit();
    }

    std::string base() const { return tempRoot.data().string() + "/defaultuser"; }
    std::string titles() const { return base() + "/resources/TitleResources"; }
    std::string settings() const { return base() + "/resources/SystemSetting"; }

    static std::string read(const std::string& path) {
        return testing_support::TempRootGuard::readFile(path);
    }
    static void write(const std::string& path, const std::string& text) {
        testing_support::TempRootGuard::writeFile(path, text);
    }
    static bool exists(const std::string& path) { return std::filesystem::exists(path); }

    // Runs a command line; its standard output, and the exit status in status.
    static std::string run(const std::string& cmd, int* status = nullptr) {
        std::string out;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p)
            return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        const int st = pclose(p);
        if (status)
            *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return out;
    }
    static bool xmllintAccepts(const std::string& path) {
        int status = -1;
        run(std::string(XMLLINT) + " --noout '" + path + "' 2>&1", &status);
        return status == 0;
    }
    // Every file below the root with its bytes: compared before and after an operation.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(tempRoot.root()))
            out[e.path().string()] = e.is_regular_file() ? read(e.path().string()) : std::string("<dir>");
        return out;
    }
};
