// Fixture of the data registry's tests: a temporary root whose installation prefix holds the staged
// factory data sets, and every singleton the registry touches torn down after each test.
#pragma once

#include "DataListManager.h"
#include "DataTestSupport.h"
#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <cmnfw/LastError.h>
#include <j4sys.h>
#include <j4sys_card.h>
#include <svccommon/SystemUtility.h>
#include <svcdata/DataListStartReport.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

class RegistryRoot : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        std::memset(&j4sys_avio_status, 0, sizeof j4sys_avio_status);
    }
    void TearDown() override {
        CommonFunction::setCopyFaultAfter(-1);
        IDataListManager::cleanUp();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        LastError::getInstance()->setLastError(SystemSetupDef::LAST_ERROR_NONE);
        SystemUtility::cleanUp();
        std::memset(&j4sys_avio_status, 0, sizeof j4sys_avio_status);
        j4sys_exit();
    }

    // The factory sets as the build staged them, copied under the test's installation prefix.
    void stageFactory() {
        namespace fs = std::filesystem;
        fs::create_directories(sets());
        for (const char* d : {"DefaultData_ZJ", "DefaultData_CN"})
            fs::copy(std::string(ORVANTA_FACTORY_STAGE) + "/" + d, sets() + "/" + d,
                     fs::copy_options::recursive);
    }
    // A card status file with all four boards alive, whose switcher board gives the destination
    // code "CN".
    void cardSaysCN() {
        std::string text = "J4Avio driver status\n";
        for (const char* board : {"7500 21", "7501 01", "7502 41", "7503 01"})
            text += std::string("VendorID=1d6f DeviceID=") + std::string(board, 4) +
                    "\nConfig : 0\nAlive  : " + (board + 5) + "\n";
        datatest::writeFile(tempRoot.sys("/proc/driver/J4Avio/status").string(), text);
    }

    std::string sets() const { return tempRoot.prefix().string() + "/share/orvanta/root"; }
    std::string factory(const std::string& dest = "ZJ") const { return sets() + "/DefaultData_" + dest; }
    std::string dataRoot() const { return tempRoot.data().string(); }
    std::string user() const { return dataRoot() + "/defaultuser"; }
    std::string resources() const { return user() + "/resources"; }
    std::string project() const { return resources() + "/Projects/CurrentProject"; }
    std::string backup() const { return user() + "/tmp/ProjectsBackup"; }

    static DataListManager* registry() { return DataListManager::getInstance(); }
    // Shuts the registry down (taking the backup) and clears the singletons a restart starts without.
    static void shutDown() {
        IDataListManager::cleanUp();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
    }

    struct Entry {
        std::string bytes;
        unsigned mode = 0;
        long long mtime = 0;
        bool operator==(const Entry& o) const {
            return bytes == o.bytes && mode == o.mode && mtime == o.mtime;
        }
    };
    using Snapshot = std::map<std::string, Entry>;
    // Every file and folder below dir (relative names), with content, mode and modification time.
    static Snapshot snapshot(const std::string& dir) {
        namespace fs = std::filesystem;
        Snapshot s;
        std::error_code ec;
        if (!fs::exists(dir, ec))
            return s;
        for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator();
             ++it) {
            struct stat st;
            ::lstat(it->path().c_str(), &st);
            Entry e;
            e.mode = st.st_mode;
            e.mtime = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
            if (S_ISREG(st.st_mode))
                e.bytes = datatest::readFile(it->path().string());
            s[fs::relative(it->path(), dir).string()] = e;
        }
        return s;
    }
    static unsigned modeOf(const std::string& path) {
        struct stat st;
        return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
    }
    // diff -r between two trees: the empty string when they are the same.
    static std::string diffR(const std::string& a, const std::string& b) {
        int status = 0;
        std::string out = datatest::run("diff -r '" + a + "' '" + b + "' 2>&1", &status);
        return status == 0 ? std::string() : (out.empty() ? std::string("diff failed") : out);
    }
    // diff -r, except for files only the second tree has (written after the first was copied).
    static std::string diffRMissingOrChanged(const std::string& a, const std::string& b) {
        std::string out =
            datatest::run("diff -r '" + a + "' '" + b + "' 2>&1 | grep -v '^Only in " + b + "'");
        return out;
    }
    static std::string xp(const std::string& file, const std::string& expr) {
        std::string out = datatest::xpath(file, expr);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }
};
