// GStreamer for the plug-in tests: initialised once per test program with the build tree's plug-ins and
// a registry file in the run's temporary folder (removed at the end).
#pragma once

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace gsttest {

class GstEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        registry_ = (std::filesystem::temp_directory_path() / ("gstreg-" + std::to_string(getpid()) + ".bin")).string();
        setenv("GST_REGISTRY", registry_.c_str(), 1);
        setenv("GST_REGISTRY_FORK", "no", 1);
        setenv("GST_PLUGIN_PATH", GSTPLUGINS_PLUGIN_DIR, 1);
        gst_init(nullptr, nullptr);
    }
    void TearDown() override {
        std::error_code ec;
        std::filesystem::remove(registry_, ec);
    }

private:
    std::string registry_;
};

} // namespace gsttest
