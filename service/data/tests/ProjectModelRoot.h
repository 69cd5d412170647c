// Fixture of the project-model tests: a temporary data root with a "PathInfo.xml" that places the
// projects and title libraries, and the shared singletons torn down after each test.
#pragma once

#include "DataTestSupport.h"
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/IXMLLoader.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

class ProjectModelRoot : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        datatest::writeFile(base() + "/PathInfo.xml",
                            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<PathInfo>\n"
                            "  <Projects path=\"resources/Projects\"/>\n"
                            "  <TitleImage path=\"resources/TitleImages\"/>\n"
                            "  <TitleResource path=\"resources/TitleResources\"/>\n"
                            "</PathInfo>\n");
        std::filesystem::create_directories(resources());
    }
    void TearDown() override {
        IPathManagerEx::clearUp();
        IXMLLoader::cleanUp();
        j4sys_exit();
    }

    std::string base() const { return tempRoot.data().string() + "/defaultuser"; }
    std::string projects() const { return base() + "/resources/Projects"; }
    std::string working() const { return projects() + "/CurrentProject"; }
    std::string resources() const { return working() + "/ProjectResource"; }
    static std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }
    // xmllint's XPath result without the line end it prints.
    static std::string xp(const std::string& file, const std::string& expr) {
        std::string out = datatest::xpath(file, expr);
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
            out.pop_back();
        return out;
    }
    // A number the archive wrote (it uses the exponent form XPath 1.0 cannot read).
    static double xpNum(const std::string& file, const std::string& expr) {
        const std::string text = xp(file, "string(" + expr + ")");
        return text.empty() ? -12345.0 : std::strtod(text.c_str(), nullptr);
    }
};
