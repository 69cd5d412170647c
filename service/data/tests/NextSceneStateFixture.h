// Fixture of the live-state tests against in-memory lists: a library folder and the fake links.
#pragma once

#include "DataTestSupport.h"
#include "NextSceneFakes.h"
#include "NextSceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using KeyDefine::FG1;
using KeyDefine::FG2;
using KeyDefine::LOGO1;
using KeyDefine::LOGO2;
using KeyDefine::TITLE1;
using KeyDefine::TITLE2;

class NextSceneState : public testing_support::TempRoot {
protected:
    void SetUp() override {
        base = tempRoot.data() / "lib";
        links.paths.base = base.wstring();
        std::filesystem::create_directories(base / "images");
        std::filesystem::create_directories(base / "logos");
    }
    // A title picture of the title-image library whose middle picture exists (or not).
    void titleImage(livetest::FakeLinks& l, const std::wstring& path, bool fileThere, float clip = 0,
                    float gain = 0, float density = 100) {
        livetest::FakeTitleEntry& e = l.images.entries[path];
        e.middle = L"mid_" + path;
        e.clip = clip;
        e.gain = gain;
        e.density = density;
        if (fileThere)
            datatest::writeFile((base / "images" / ("mid_" + std::filesystem::path(path).string())).string(),
                                "x");
    }
    void logoFile(livetest::FakeLinks& l, const std::wstring& path, bool fileThere) {
        l.logoLibrary.entries[path].middle = L"m_" + path;
        if (fileThere)
            datatest::writeFile((base / "logos" / ("m_" + std::filesystem::path(path).string())).string(),
                                "x");
    }

    std::filesystem::path base;
    livetest::FakeLinks links;
};
