// Torn B files, one table over every class stored as a B file: each file cut at nine fractions of
// its length and at every byte of its last 64, with and without its older file. A load never aborts;
// it either falls back to the older file or fails; it never succeeds with empty or default data in
// place of a torn file; and the torn file is left byte-identical or moved aside whole.
#include "CurrentStatusListManager.h"
#include "DataLogo.h"
#include "DataTestSupport.h"
#include "DataTitle.h"
#include "MediaPlayerManager.h"
#include "MiscProjData.h"
#include "NextSceneFakes.h"
#include "NextSceneManager.h"
#include "ProjectAuxListManager.h"
#include "ProjectCameraSsListManager.h"
#include "ProjectChromakeyListManager.h"
#include "ProjectDataListManager.h"
#include "ProjectEffectListManager.h"
#include "ProjectEffectPattern.h"
#include "ProjectEffectPatternListManager.h"
#include "ProjectFixtureFiles.h"
#include "ProjectInputListManager.h"
#include "ProjectLogoListManager.h"
#include "ProjectModelRoot.h"
#include "ProjectSceneListManager.h"
#include "ProjectTitleListManager.h"
#include "ProjectTransListManager.h"
#include "RecordingData.h"
#include "VODData.h"

#include <cmnfw/AtomicFile.h>
#include <cmnfw/LastError.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;
using datatest::readFile;
using datatest::writeFile;

namespace {

// What a load produced: the object as a B file of its own (written to a scratch file), so that a
// load is compared by everything it stores.
template <class T> std::string imageOf(T& obj, const std::string& scratch) {
    std::string out;
    if (BSXMLWrite(scratch, obj) == 0)
        out = readFile(scratch);
    fs::remove(scratch);
    return out;
}

struct Subject {
    std::string name;
    std::string bFile;   // inside the subject's folder
    std::string oldFile; // empty: the class has no older form
    // Writes the files a first start finds (the older file, or a B file written by the class).
    std::function<void(const std::string& dir)> prepare;
    // Loads from dir into a fresh object; image gets what was loaded (on success).
    std::function<bool(const std::string& dir, const std::string& scratch, std::string& image)> load;
    // The image of an object that read nothing.
    std::function<std::string(const std::string& scratch)> defaults;
};

void PrintTo(const Subject& s, std::ostream* os) {
    *os << s.name;
}

// A subject whose class is itself the stored object.
template <class T>
Subject stored(
    std::string name, std::string bFile, std::string oldFile, std::function<void(const std::string&)> prepare,
    std::function<bool(T&, const std::string&)> load,
    std::function<std::unique_ptr<T>()> make = [] { return std::make_unique<T>(); }) {
    Subject s;
    s.name = std::move(name);
    s.bFile = std::move(bFile);
    s.oldFile = std::move(oldFile);
    s.prepare = std::move(prepare);
    s.load = [load, make](const std::string& dir, const std::string& scratch, std::string& image) {
        std::unique_ptr<T> obj = make();
        const bool ok = load(*obj, dir);
        image = ok ? imageOf(*obj, scratch) : std::string();
        return ok;
    };
    s.defaults = [make](const std::string& scratch) {
        std::unique_ptr<T> obj = make();
        return imageOf(*obj, scratch);
    };
    return s;
}

std::wstring wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

const char kXmlHead[] = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

std::function<void(const std::string&)> older(const std::string& file, const std::string& body) {
    return [file, body](const std::string& dir) { writeFile(dir + "/" + file, kXmlHead + body); };
}

// The project files of one tag, as the resource-manager tests write them, for the list classes.
std::function<void(const std::string&)> projectFile(const std::string& file) {
    return [file](const std::string& dir) {
        const std::string project = dir + "/project";
        writeProjectFiles(project, "Tag");
        fs::copy_file(project + "/ProjectResource/" + file, dir + "/" + file);
        fs::remove_all(project);
    };
}

livetest::FakeLinks& nextLinks() {
    static livetest::FakeLinks links;
    return links;
}

std::vector<Subject> subjects() {
    std::vector<Subject> out;
    out.push_back(stored<ProjectSceneListManager>(
        "SceneList", "SceneListB.xml", "SceneList.xml",
        older("SceneList.xml",
              "<root>\n  <Scene>\n    <SceneAttribute ID=\"3\" name=\"Opening\" input=\"2\"/>\n"
              "    <Trans isExist=\"true\" ID=\"9\"/>\n  </Scene>\n"
              "  <Scene>\n    <SceneAttribute ID=\"5\" name=\"Closing\"/>\n  </Scene>\n"
              "  <SceneOrder order=\"3,5,#\"/>\n</root>\n"),
        [](ProjectSceneListManager& l, const std::string& dir) {
            return l.loadSceneList(wide(dir + "/SceneList.xml"));
        }));
    out.push_back(stored<ProjectTransListManager>(
        "Transitions", "TransB.xml", "Trans.xml",
        older("Trans.xml", "<root>\n  <trans ID=\"2\" path=\"mix.png\" name=\"Mix\" detail=\"fade\"/>\n"
                           "  <trans ID=\"4\" name=\"Wipe\"/>\n</root>\n"),
        [](ProjectTransListManager& l, const std::string& dir) { return l.load(dir + "/Trans.xml"); }));
    out.push_back(stored<ProjectEffectListManager>(
        "EffectList", "EffectListB.xml", "EffectList.xml", projectFile("EffectList.xml"),
        [](ProjectEffectListManager& l, const std::string& dir) { return l.load(dir + "/EffectList.xml"); }));
    out.push_back(stored<ProjectAuxListManager>(
        "AuxList", "AuxListB.xml", "AuxList.xml", projectFile("AuxList.xml"),
        [](ProjectAuxListManager& l, const std::string& dir) { return l.load(dir + "/AuxList.xml"); }));
    out.push_back(stored<ProjectInputListManager>(
        "InputList", "InputListB.xml", "InputList.xml", projectFile("InputList.xml"),
        [](ProjectInputListManager& l, const std::string& dir) { return l.load(dir + "/InputList.xml"); }));
    out.push_back(stored<ProjectLogoListManager>("LogoList", "Logo1ListB.xml", "Logo1List.xml",
                                                 projectFile("Logo1List.xml"),
                                                 [](ProjectLogoListManager& l, const std::string& dir) {
                                                     return l.initialize(wide(dir + "/Logo1List.xml"));
                                                 }));
    out.push_back(stored<ProjectTitleListManager>("TitleList", "Title1ListB.xml", "Title1List.xml",
                                                  projectFile("Title1List.xml"),
                                                  [](ProjectTitleListManager& l, const std::string& dir) {
                                                      return l.initialize(wide(dir + "/Title1List.xml"));
                                                  }));
    out.push_back(stored<ProjectChromakeyListManager>(
        "ChromakeySettings", "ChromakeySettingB.xml", "ChromakeySetting.xml",
        projectFile("ChromakeySetting.xml"), [](ProjectChromakeyListManager& l, const std::string& dir) {
            return l.load(wide(dir + "/ChromakeySetting.xml"));
        }));
    out.push_back(stored<ProjectDataListManager>(
        "ProjectList", "ProjectListB.xml", "ProjectList.xml",
        older("ProjectList.xml",
              "<root>\n  <DefaultProject path=\"Default\" inputSceneTab=\"scene\"/>\n"
              "  <CurrentProject ID=\"2\" path=\"Show\"/>\n"
              "  <project ID=\"2\" name=\"Show.j4pj\" path=\"Show\" createDate=\"20240101\" "
              "lastdate=\"20240102\" inputSceneTab=\"input\"/>\n</root>\n"),
        [](ProjectDataListManager& l, const std::string& dir) {
            return l.initialize(wide(dir + "/ProjectList.xml"));
        }));
    out.push_back(stored<ProjectCameraSsListManager>(
        "CameraSnapshots", "CameraSsListB.xml", "CameraSsList.xml",
        older("CameraSsList.xml", "<root>\n  <cameraSs uuid=\"1\" id=\"3\" name=\"Podium\" isEmpty=\"false\" "
                                  "whiteBalance=\"OUTDOOR\"/>\n</root>\n"),
        [](ProjectCameraSsListManager& l, const std::string& dir) {
            return l.initialize(dir + "/CameraSsList.xml");
        }));
    out.push_back(stored<CurrentStatusListManager>(
        "CurrentStatus", "CurrentStatusB.xml", "CurrentStatus.xml",
        older("CurrentStatus.xml",
              "<root><defaultProject id=\"5\"/><mainPanel><input selected=\"1003\"/></mainPanel>"
              "<streaming><streamingData URL=\"rtmp://127.0.0.1/live\" "
              "streamingKey=\"KEY42\"/></streaming></root>\n"),
        [](CurrentStatusListManager& m, const std::string& dir) {
            return m.initialize(wide(dir + "/CurrentStatus.xml"));
        }));
    out.push_back(stored<NextSceneManager>(
        "NextAndPgm", "NextB.xml", "",
        [](const std::string& dir) {
            NextSceneManager m(&nextLinks());
            m.setBGSnapShot(7);
            m.setIsBGSnapShotExist(true);
            m.setBsxmlPath(dir + "/NextB.xml");
            ASSERT_TRUE(m.saveBsxml());
        },
        [](NextSceneManager& m, const std::string& dir) {
            m.setBsxmlPath(dir + "/NextB.xml");
            return m.loadBsxml();
        },
        [] { return std::make_unique<NextSceneManager>(&nextLinks()); }));
    out.push_back(stored<DataTitle>(
        "TitleRecord", "DataTitleB.xml", "DataTitle.xml",
        older("DataTitle.xml",
              "<root>\n  <property name=\"Caption\" detail=\"two lines\" clip=\"5\" gain=\"6\" "
              "density=\"70\"/>\n  <images imagePath=\"Caption/Hardware.png\" "
              "thumbnailPath=\"Caption/Thumbnail.png\"/>\n</root>\n"),
        [](DataTitle& t, const std::string& dir) { return t.loadTitleXml(wide(dir)); }));
    out.push_back(stored<MiscProjData>(
        "MiscProjData", "MiscProjDataB.xml", "",
        [](const std::string& dir) {
            MiscProjData d;
            d.setAux(103);
            ASSERT_TRUE(d.saveBsxml(dir));
        },
        [](MiscProjData& d, const std::string& dir) { return d.loadBsxml(dir); }));

    out.push_back(stored<MediaPlayerManager>(
        "MediaPlayerList", "MediaPlayerB.xml", "MediaPlayer.xml",
        older("MediaPlayer.xml", "<root>\n  <Movie id=\"2\" name=\"Show\" path=\"/m/Show.mxf\" type=\"3\" "
                                 "volume=\"194\" isPlay=\"true\" position=\"40\" duration=\"900\"/>\n"
                                 "  <Movie id=\"5\" name=\"Still\" path=\"/m/s.png\"/>\n</root>\n"),
        [](MediaPlayerManager& m, const std::string& dir) {
            return m.initialize(wide(dir + "/MediaPlayer.xml"));
        }));
    const std::string clipDescription =
        "<root>\n  <streaming isEdit=\"true\"/>\n  <property Container=\"f4v\" TotalBitRate=\"2128\"/>\n"
        "  <video Codec=\"H.264\" BitRate=\"2000\" FrameRate=\"30\" FrameSizeWidth=\"1920\" "
        "FrameSizeHeight=\"1080\"/>\n  <audio Codec=\"aac\" BitRate=\"128\" "
        "SampleRate=\"48000\"/>\n</root>\n";
    out.push_back(stored<RecordingData>(
        "RecordedClip", "VODinfoB.xml", "VODinfo.xml", older("VODinfo.xml", clipDescription),
        [](RecordingData& r, const std::string& dir) { return r.initialize(wide(dir + "/VODinfo.xml")); }));
    out.push_back(stored<VODData>(
        "VODClip", "VODinfoB.xml", "VODinfo.xml", older("VODinfo.xml", clipDescription),
        [](VODData& r, const std::string& dir) { return r.initialize(wide(dir + "/VODinfo.xml")); }));

    // A logo record: its older file is never migrated at load (the older reader reports false), so
    // the table meets it without one; the fallback to the older file has tests of its own.
    out.push_back(stored<DataLogo>(
        "LogoRecord", "DataLogoB.xml", "",
        [](const std::string& dir) {
            DataLogo logo;
            logo.setPath(wide(dir));
            logo.setName(L"Crest");
            logo.setPosX(13.325f);
            logo.setWidth(320);
            logo.setImagePath(L"Crest/Hardware.png");
            ASSERT_TRUE(logo.save());
        },
        [](DataLogo& logo, const std::string& dir) { return logo.load(wide(dir)); }));
    // Effect patterns: one file per pattern; the list's load is the one that reads them.
    Subject patterns;
    patterns.name = "EffectPatterns";
    patterns.bFile = "patterns/EffectPattern_03B.xml";
    patterns.prepare = [](const std::string& dir) {
        ProjectEffectPatternListManager list;
        ASSERT_TRUE(list.load(wide(dir + "/patterns"), true));
        ProjectEffectPattern* p = list.getEffect(3);
        ASSERT_NE(p, nullptr);
        SceneCommonDefine::tagFGProp prop;
        prop.eFGNo = KeyDefine::FG2;
        prop.ePropID = KeyDefine::AN_TFORM_SIZE;
        prop.fValue = 61.25f;
        p->setFGProp(prop);
        ASSERT_TRUE(p->save());
    };
    patterns.load = [](const std::string& dir, const std::string& scratch, std::string& image) {
        ProjectEffectPatternListManager list;
        const bool ok = list.load(wide(dir + "/patterns"), true);
        ProjectEffectPattern* p = list.getEffect(3);
        image = ok && p ? imageOf(*p, scratch) : std::string();
        return ok;
    };
    patterns.defaults = [](const std::string& scratch) {
        ProjectEffectPattern p;
        p.setDefaultValue(3);
        return imageOf(p, scratch);
    };
    out.push_back(patterns);
    return out;
}

// Cut lengths: nine fractions of the file and every length that drops one to 64 bytes of its end.
std::vector<size_t> cutsOf(size_t size) {
    std::set<size_t> cuts;
    for (int k = 1; k <= 9; ++k)
        cuts.insert(size * k / 10);
    for (size_t n = 1; n <= 64 && n <= size; ++n)
        cuts.insert(size - n);
    return std::vector<size_t>(cuts.begin(), cuts.end());
}

bool onlySpace(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The files in dir whose name starts with base + ".failed-".
std::vector<fs::path> movedAside(const fs::path& dir, const std::string& base) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(base + ".failed-", 0) == 0)
            out.push_back(e.path());
    return out;
}

void copyTree(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

} // namespace

class TornBFile : public ProjectModelRoot, public ::testing::WithParamInterface<Subject> {
protected:
    fs::path work() const { return tempRoot.data() / "torn"; }
    // The subject's stored files as the system writes them, in a folder of their own.
    void preparePristine(const Subject& s) const {
        fs::create_directories(pristine);
        s.prepare(pristine.string());
    }

    const fs::path pristine = work() / "pristine";
    const fs::path dir = work() / "case";
    const std::string scratch = (work() / "image.xml").string();
};

TEST_P(TornBFile, FallsBackToTheOlderFileOrFailsAndKeepsTheTornFile) {
    const Subject& s = GetParam();
    preparePristine(s);
    ASSERT_FALSE(HasFatalFailure());

    // A first load (the older file's migration, where there is one) gives the full B file and what
    // every later successful load must give.
    std::string expected;
    ASSERT_TRUE(s.load(pristine.string(), scratch, expected));
    ASSERT_FALSE(expected.empty());
    ASSERT_NE(expected, s.defaults(scratch)) << "the stored object must differ from the defaults";
    const fs::path bPath = pristine / s.bFile;
    const std::string full = readFile(bPath.string());
    ASSERT_TRUE(datatest::xmllintAccepts(bPath.string()));
    const std::string base = bPath.filename().string();
    const bool hasOlder = !s.oldFile.empty();
    const std::string olderText = hasOlder ? readFile((pristine / s.oldFile).string()) : std::string();

    for (bool withOlder : {false, true}) {
        if (withOlder && !hasOlder)
            continue;
        for (size_t cut : cutsOf(full.size())) {
            SCOPED_TRACE(s.bFile + " cut to " + std::to_string(cut) + " of " + std::to_string(full.size()) +
                         (withOlder ? " with" : " without") + " the older file");
            copyTree(pristine, dir);
            if (hasOlder && !withOlder)
                fs::remove(dir / s.oldFile);
            const std::string torn = full.substr(0, cut);
            const fs::path b = dir / s.bFile;
            writeFile(b.string(), torn);
            const bool whole = onlySpace(full.substr(cut));

            LastError::getInstance()->setLastError(SystemSetupDef::LAST_ERROR_NONE);
            LogCapture log;
            std::string image;
            const bool ok = s.load(dir.string(), scratch, image);
            // The operator's values went back to the older file's: said, and the panels are told.
            const bool told =
                log.contains(b.string() + " could not be read: the older " +
                             fs::path(s.oldFile).filename().string() + " was used in its place");
            const bool restored =
                LastError::getInstance()->getLastError() == SystemSetupDef::LAST_ERROR_RESTORED_FROM_BACKUP;
            const std::vector<fs::path> aside = movedAside(b.parent_path(), base);
            if (whole) {
                // Only trailing white space is gone: the document is complete.
                EXPECT_TRUE(ok);
                EXPECT_EQ(expected, image);
                EXPECT_TRUE(aside.empty());
                EXPECT_FALSE(told || restored);
            } else if (withOlder) {
                // Back to the older file; the torn B file is moved aside whole, a full one replaces it.
                ASSERT_TRUE(ok);
                EXPECT_EQ(expected, image);
                ASSERT_EQ(1u, aside.size());
                EXPECT_EQ(torn, readFile(aside[0].string()));
                EXPECT_TRUE(datatest::xmllintAccepts(b.string()));
                EXPECT_EQ(olderText, readFile((dir / s.oldFile).string()));
                EXPECT_TRUE(told);
                EXPECT_TRUE(restored);
            } else {
                // Nothing to fall back to: a failed load, and the torn file exactly as it was.
                EXPECT_FALSE(ok);
                EXPECT_TRUE(aside.empty());
                EXPECT_EQ(torn, readFile(b.string()));
                EXPECT_FALSE(told);
                if (hasOlder) {
                    EXPECT_FALSE(fs::exists(dir / s.oldFile)) << "an empty older file was created";
                }
            }
            if (HasFailure())
                return;
        }
    }
}

// What lies at a B file's name need not be a file at all, or may be larger than any B file: a folder,
// a link to /dev/zero (endless), a pipe no one writes (a blocking open would wait for ever), and the
// whole document padded past the bound of what the system writes. Each is a failed read, at once: the
// older file is used and the entry moved aside whole, or without one the load fails and the entry
// stays as it was.
TEST_P(TornBFile, WhatIsNotAFileOfItsSizeIsAFailedRead) {
    const Subject& s = GetParam();
    preparePristine(s);
    ASSERT_FALSE(HasFatalFailure());
    std::string expected;
    ASSERT_TRUE(s.load(pristine.string(), scratch, expected));
    const std::string full = readFile((pristine / s.bFile).string());
    const std::string base = fs::path(s.bFile).filename().string();
    const std::string padded = full + std::string(kStoredDocumentLimit + 1 - full.size(), ' ');
    std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> entries = {
        {"a padded document", [&](const fs::path& b) { writeFile(b.string(), padded); }},
        {"a folder", [](const fs::path& b) { fs::create_directory(b); }},
        {"a link to /dev/zero", [](const fs::path& b) { fs::create_symlink("/dev/zero", b); }},
        {"a pipe", [](const fs::path& b) { ASSERT_EQ(0, mkfifo(b.c_str(), 0644)); }},
    };
    // A collection's count far past the items the document holds: read as stated, room for 2^31 items
    // took the memory of the back-end until the kernel ended it. Refused before the archive is read.
    const size_t count = full.find("<count>");
    if (count != std::string::npos) {
        const size_t end = full.find("</count>", count);
        const std::string huge = full.substr(0, count) + "<count>2147483648" + full.substr(end);
        entries.push_back({"a document whose count is past its items",
                           [huge](const fs::path& b) { writeFile(b.string(), huge); }});
    }
    for (bool withOlder : {false, true}) {
        if (withOlder && s.oldFile.empty())
            continue;
        for (const auto& [what, make] : entries) {
            SCOPED_TRACE(s.bFile + " is " + what + (withOlder ? ", with" : ", without") + " the older file");
            copyTree(pristine, dir);
            if (!withOlder && !s.oldFile.empty())
                fs::remove(dir / s.oldFile);
            const fs::path b = dir / s.bFile;
            fs::remove(b);
            make(b);
            const fs::file_status made = fs::symlink_status(b);
            std::string image;
            LogCapture log;
            const bool ok = s.load(dir.string(), scratch, image);
            if (what == "a document whose count is past its items") {
                EXPECT_TRUE(
                    log.contains(b.string() + ": a count of 2147483648 is far more than the document's"));
            }
            const std::vector<fs::path> aside = movedAside(b.parent_path(), base);
            if (withOlder) {
                ASSERT_TRUE(ok);
                EXPECT_EQ(expected, image);
                ASSERT_EQ(1u, aside.size());
                EXPECT_EQ(made.type(), fs::symlink_status(aside[0]).type());
                EXPECT_TRUE(datatest::xmllintAccepts(b.string()));
            } else {
                EXPECT_FALSE(ok);
                EXPECT_TRUE(aside.empty());
                EXPECT_EQ(made.type(), fs::symlink_status(b).type());
            }
            if (HasFailure())
                return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryBFileClass, TornBFile, ::testing::ValuesIn(subjects()),
                         [](const ::testing::TestParamInfo<Subject>& info) { return info.param.name; });
