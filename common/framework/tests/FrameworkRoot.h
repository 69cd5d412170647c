// Test fixture of the framework's tests: a fresh temporary system root per test, the system utility
// library initialised on it, and every singleton of the framework torn down afterwards.
#pragma once

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <fixtures/TempRoot.h>
#include <j4sys.h>

#include <cstdio>
#include <string>

class FrameworkRoot : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
    }
    void TearDown() override {
        UNINIT_LOGGING();
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        j4sys_fault_write_after(-1);
        j4sys_exit();
    }

    // Output and exit status of a shell command line built by the test itself.
    static std::string run(const std::string& command, int* status = nullptr) {
        std::string out;
        FILE* p = popen(command.c_str(), "r");
        if (!p)
            return out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        int st = pclose(p);
        if (status)
            *status = st;
        return out;
    }
    static std::string quote(const std::string& s) {
        std::string q = "'";
        for (char c : s)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    }
};
