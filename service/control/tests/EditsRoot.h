// Fixture of the NEXT edit tests: the control fixture with one registered panel, a service whose
// inner steps the tests may call, readable pictures for the title-image and titler libraries, and a
// test clock for the process-wide rate limiter of continuous controls.
#pragma once

#include "ControlRoot.h"

#include <svccontrol/GPUSceneData.h>

#include <titlemodel/Archive.h>
#include <titlemodel/IArchiveManager.h>

#include <iostream>

namespace controltest {

using Lines = std::vector<std::string>;

// The service with the steps of a scene recall and the availability checks reachable from tests.
class EditsController : public NextVideoController {
public:
    using NextVideoController::checkInputAvailable;
    using NextVideoController::checkTitleAvailable;
    using NextVideoController::judgeToSetSSMsgToCamera;
    using NextVideoController::NextVideoController;
    using NextVideoController::sendSwitcherFGPropAll;
    using NextVideoController::stillWithoutBankAsColour;
    const GPUSceneData* gpuScene() const { return mGPUScene; }
    void dropSystemSetup() { mSetup = nullptr; }
};

// A 1 x 1 PNG picture: a file every image reader accepts.
inline void writePng(const std::string& path) {
    static const unsigned char png[] = {
        0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00,
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00,
        0x00, 0x00, 0x0A, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x01,
        0x0D, 0x0A, 0x2D, 0xB4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
}

class EditsRoot : public ControlRoot {
public:
    RecordingPanel* p = nullptr;

    void SetUp() override {
        ControlRoot::SetUp();
        if (HasFatalFailure())
            return;
        controller.reset(new EditsController(
            NextVideoController::Parts{registry(), FrameMemoryManager::GetInstance(), nullptr}));
        p = &addPanel();
        CommonFunction::setFilterClock(&EditsRoot::testClock);
        // The limiter's window is process-wide: every test starts a second after the previous one.
        advanceMs(1000);
    }
    void TearDown() override {
        CommonFunction::setFilterClock(nullptr);
        IArchiveManager::cleanUp();
        ControlRoot::TearDown();
    }
    EditsController& edits() { return static_cast<EditsController&>(*controller); }

    // The rate limiter's clock, moved by the tests.
    static long long sNowUs;
    static void testClock(long& seconds, long& microseconds) {
        seconds = static_cast<long>(sNowUs / 1000000);
        microseconds = static_cast<long>(sNowUs % 1000000);
    }
    static void advanceMs(int ms) { sNowUs += 1000LL * ms; }

    static std::string narrow(const std::wstring& w) { return CommonFunction::wstringToStringType(w); }
    static std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

    // A title image of the library with readable full and middle pictures, and a still input on it.
    std::string titleImagesFolder() { return narrow(IPathManagerEx::getInstance()->getTitleImagesPath()); }
    int addPictureInput(const std::string& name) {
        const std::string folder = titleImagesFolder() + "/" + name;
        std::filesystem::create_directories(folder);
        writeText(folder + "/DataTitle.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root><property name=\"" + name +
                      "\" clip=\"0\" gain=\"0\" density=\"100\"/><images imagePath=\"" + name +
                      "/Full.png\" middleImagePath=\"" + name + "/GPURender.png\"/></root>\n");
        writePng(folder + "/Full.png");
        writePng(folder + "/GPURender.png");
        registry()->getTitleImageInstance()->initialize();
        return addInput(SceneCommonDefine::COMMON_INPUT_TITLE_IMAGE, -1, wide(name), wide(name));
    }

    // A titler title: archive "<folder>/<name>.xml" below the title resources folder with its four
    // pictures; returns the library path (relative to that folder).
    std::string titlerRoot() { return narrow(IPathManagerEx::getInstance()->getTitleResourcesPath()); }
    std::string addTitlerTitle(const std::string& folder, const std::string& name) {
        const std::string dir = titlerRoot() + "/" + folder;
        std::filesystem::create_directories(dir);
        Archive a;
        a.setPath(dir + "/" + name + ".xml");
        a.setVersion("2");
        a.setThumbnailBig(name + "_g.png");
        a.setThumbnailMiddle(name + "_m.png");
        a.setThumbnailSmall(name + "_s.png");
        a.setThumbnailBlack(name + "_k.png");
        a.setClip("10");
        a.setGain("20");
        a.setDensity("90");
        EXPECT_EQ(1, IArchiveManager::getInstance()->saveArchive(dir + "/" + name + ".xml", &a));
        for (const char* k : {"_g", "_m", "_s", "_k"})
            writePng(dir + "/" + name + k + ".png");
        return folder + "/" + name + ".xml";
    }
    std::string titlerPicture(const std::string& libraryPath, const std::string& kind) {
        const std::string base = libraryPath.substr(0, libraryPath.size() - 4);
        return titlerRoot() + "/" + base + kind + ".png";
    }

    static void print(const Lines& lines) {
        for (const auto& l : lines)
            std::cout << "    \"" << l << "\",\n";
    }
};

inline long long EditsRoot::sNowUs = 1000000000LL;

} // namespace controltest
