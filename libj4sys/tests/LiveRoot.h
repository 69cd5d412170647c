// A fixture tree standing in for the live kernel state (/proc/mounts, /sys/block, /dev and
// /dev/disk/by-id) under a test's own root, reached by the library through J4SYS_LIVE_ROOT.
#pragma once

#include "j4sys.h"
#include <fixtures/TempRoot.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class LiveRoot : public testing_support::TempRoot {
protected:
    void SetUp() override {
        const char* old = getenv("J4SYS_LIVE_ROOT");
        hadLive_ = old != nullptr;
        oldLive_ = old ? old : "";
        live_ = tempRoot.root() / "live";
        std::filesystem::create_directories(live_ / "proc");
        std::filesystem::create_directories(live_ / "dev/disk/by-id");
        std::filesystem::create_directories(live_ / "sys/block");
        setenv("J4SYS_LIVE_ROOT", live_.c_str(), 1);
        j4sys_exit();
        ASSERT_EQ(0, j4sys_init());
    }
    void TearDown() override {
        j4sys_exit();
        if (hadLive_)
            setenv("J4SYS_LIVE_ROOT", oldLive_.c_str(), 1);
        else
            unsetenv("J4SYS_LIVE_ROOT");
    }

    // <live> + an absolute path
    std::string live(const std::string& abs) const { return live_.string() + abs; }

    void writeMounts(const std::vector<std::string>& lines) const {
        std::string text;
        for (const auto& l : lines)
            text += l + "\n";
        testing_support::TempRootGuard::writeFile(live_ / "proc/mounts", text);
    }
    // A device node stand-in: a regular file <live>/dev/<name>, optionally holding an image.
    std::string addDevice(const std::string& name, const std::string& content = "") const {
        testing_support::TempRootGuard::writeFile(live_ / "dev" / name, content);
        return live("/dev/" + name);
    }
    // A device-manager style relative link /dev/disk/by-id/<link> -> ../../<dev>.
    std::string addById(const std::string& link, const std::string& dev) const {
        std::filesystem::create_symlink("../../" + dev, live_ / "dev/disk/by-id" / link);
        return live("/dev/disk/by-id/" + link);
    }
    void setSysSize(const std::string& rel, const std::string& content) const {
        testing_support::TempRootGuard::writeFile(live_ / "sys" / rel, content);
    }

    std::filesystem::path live_;

private:
    bool hadLive_ = false;
    std::string oldLive_;
};
