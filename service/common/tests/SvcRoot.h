// Fixture of the wrapper's tests: a temporary system root with the library initialised on it, the
// data tree's tmp folder declared, live kernel state redirected to fixture files, and the system
// daemon double answering the commands of the surrogate parent.
#pragma once

#include <cmnfw/CommonFunction.h>
#include <cmnfw/IPathManagerEx.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>
#include <svccommon/SystemUtility.h>
#include <sysdaemons/SysDaemons.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

class SvcRoot : public testing_support::TempRoot {
protected:
    void SetUp() override {
        live = tempRoot.root() / "live";
        std::filesystem::create_directories(live / "proc/sys/kernel");
        testing_support::TempRootGuard::writeFile(live / "proc/sys/kernel/hostname", "orvanta\n");
        testing_support::TempRootGuard::writeFile(live / "proc/mounts", "");
        setenv("J4SYS_LIVE_ROOT", live.c_str(), 1);
        testing_support::TempRootGuard::writeFile(tempRoot.data() / "defaultuser/PathInfo.xml",
                                                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                                  "<PathInfo>\n  <tmp path=\"tmp\"/>\n</PathInfo>\n");
        j4sys_exit();
        ASSERT_EQ(j4sys_init(), 0);
        IPathManagerEx::clearUp();
        SystemUtility::cleanUp();
    }
    void TearDown() override {
        daemons.reset();
        SystemUtility::cleanUp();
        IPathManagerEx::clearUp();
        unsetenv("J4SYS_LIVE_ROOT");
        j4sys_exit();
    }
    testing_support::SysDaemons& startDaemons(const std::string& script = "") {
        daemons = std::make_unique<testing_support::SysDaemons>(script);
        return *daemons;
    }
    std::filesystem::path sys(const std::string& abs) const { return tempRoot.sys(abs); }
    static std::string read(const std::filesystem::path& p) {
        return testing_support::TempRootGuard::readFile(p);
    }
    static void write(const std::filesystem::path& p, const std::string& s) {
        testing_support::TempRootGuard::writeFile(p, s);
    }

    std::filesystem::path live;
    std::unique_ptr<testing_support::SysDaemons> daemons;
};
