// One Qt application for the titler's unit tests (off screen: they paint into pixmaps and look at
// pixels, no window is shown) and a temporary system root per test.
#pragma once

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace titlertest {

// Qt's runtime folder, private to the test process and removed when it ends.
inline void privateRuntimeDir() {
    static std::string dir;
    const char* tmp = getenv("TMPDIR");
    dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/titler-runtime.XXXXXX";
    if (!mkdtemp(dir.data()))
        return;
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
}

// Made once and kept to the end of the process: singletons made on its thread outlive every test.
inline QApplication* app() {
    static QApplication* instance = nullptr;
    if (!instance) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        privateRuntimeDir();
        static int argc = 1;
        static char name[] = "titler_tests";
        static char* argv[] = {name, nullptr};
        instance = new QApplication(argc, argv);
    }
    return instance;
}

class TitlerTest : public ::testing::Test {
protected:
    void SetUp() override { app(); }
    testing_support::TempRootGuard mRoot;
};

} // namespace titlertest
