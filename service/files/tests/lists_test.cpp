// The category lists on fixture libraries in a temporary data root: each list built from its library
// with its log codes, in id order, read in batches, and read back by Python's msgpack.
#include <fixtures/files/LibraryFixtures.h>

#include <j4sys_capture/LogCapture.h>
#include <payload/FileManagerDefine.h>
#include <svcdata/IProjectDataListManager.h>
#include <svcdata/IRecordingDataManager.h>
#include <svcdata/LibraryItemReaders.h>

#include <cstdio>

namespace filestest {
namespace {

// Collects a command's standard output only. The exit status is dropped and a popen that fails
// gives an empty string, so callers judge the result by the text they find in it.
std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    while (p && fgets(buf, sizeof buf, p))
        out += buf;
    if (p)
        pclose(p);
    return out;
}

// Fixture that sends the list requests by a short kind name. The service is called inside
// onWorker, and the panel's replies are then read on the test's own thread.
class Lists : public LibraryRoot {
public:
    // ---- the service ----
    std::vector<FileInfo> batch(Panel& p, const std::string& kind, int pos, int num) {
        // The reply is recognised by the count of batch replies growing by exactly one, so the
        // count has to be taken before the request goes out.
        size_t before = p.batchReplies().size();
        onWorker([&] {
            _tagFilesTransNum r;
            r.clientID = p.clientID;
            r.transPos = pos;
            r.transNum = num;
            if (kind == "title")
                service->getTitleList(r);
            if (kind == "logo")
                service->getLogoList(r);
            if (kind == "recording")
                service->getRecodingList(r);
            if (kind == "streaming")
                service->getStreamingList(r);
            if (kind == "project")
                service->getProjectList(r);
            if (kind == "font")
                service->getFontList(r);
            if (kind == "movie")
                service->getMovieList(r);
            if (kind == "template")
                service->getTitlerTemplateList(r);
        });
        // Read with no wait, so this counts on the request being answered by the time onWorker
        // returns.
        auto replies = p.batchReplies();
        // No reply, or more than one, gives an empty list and leaves last as it was. An empty
        // result alone therefore doesn't tell silence from an empty batch; callers look at last
        // for that.
        if (replies.size() != before + 1)
            return {};
        last = replies.back().param;
        return last.fileList;
    }
    // Builds one category's list for the panel. A kind that matches no branch sends nothing, here
    // as in batch, so a new category needs a branch in both.
    void initialize(Panel& p, const std::string& kind) {
        onWorker([&] {
            if (kind == "title")
                service->initializeTitleList(p.clientID);
            if (kind == "logo")
                service->initializeLogoList(p.clientID);
            if (kind == "recording")
                service->initializeRecodingList(p.clientID);
            if (kind == "streaming")
                service->initializeStreamingList(p.clientID);
            if (kind == "project")
                service->initializeProjectList(p.clientID);
            if (kind == "font")
                service->initializeFontList(p.clientID);
            if (kind == "movie")
                service->initializeMovieList(p.clientID);
            if (kind == "template")
                service->initializeTitlerTemplateList(p.clientID);
        });
    }
    // The packed reply as Python reads it.
    std::string decode(const std::string& kind, const std::string& bytes) {
        const std::string file = (tempRoot.root() / "tmp" / "record.bin").string();
        // The stream is a temporary: it closes at the end of this statement, so the bytes are on
        // disk before Python opens the file. Each call overwrites the same record.bin.
        std::ofstream(file, std::ios::binary) << bytes;
        return run(std::string(PYTHON3) + " " + DECODER + " " + kind + " " + file);
    }
    // R is deduced from both the packing function and the record, so a record can't be handed to
    // another type's packer.
    template <typename R> static std::string packed(void (*pack)(simplebuffer*, const R&), const R& r) {
        simplebuffer b;
        CSimpleBuffer::simplebuffer_init(&b, nullptr, 0);
        pack(&b, r);
        // Built from pointer and size because packed bytes can hold zeros, and copied out before
        // the buffer is destroyed.
        std::string out(reinterpret_cast<const char*>(b.data), b.size);
        CSimpleBuffer::simplebuffer_destroy(&b);
        return out;
    }

    // The whole reply behind the latest successful batch, kept for its num, remainNum and
    // transPos. A batch call that returns early doesn't touch it.
    _tagFileParam last;
};

// One category's row: what to put in the library, what the log and the list must then show, and
// the checks that only this category needs.
struct CategoryCase {
    const char* name;
    const char* kind;
    const char* initEnter; // the log line of the initialise entry ("" when it logs none)
    const char* getEnter;
    // Runs before the libraries are reloaded, so what it writes is there when the list is built.
    std::function<void(Lists&)> write;
    // Empty means two records whose order by name isn't fixed. An empty string inside it stands
    // for a record that is counted but whose name isn't checked: the Title row has four entries
    // and checks two names.
    std::vector<std::wstring> names; // in list order
    std::function<void(Lists&, const std::vector<FileInfo>&)> check;
};

// Takes the getter, not a path, and calls it when a check runs. The folder is thus the one in
// force during the test, not the one at the time the table was built.
std::wstring under(std::wstring (IPathManagerEx::*getter)(), const std::wstring& rest) {
    return (IPathManagerEx::getInstance()->*getter)() + L"/" + rest;
}

// A static inside the function, so the table is built once, on first use, whatever the order in
// which the program's other statics are set up.
const std::vector<CategoryCase>& cases() {
    static const std::vector<CategoryCase> c = {
        {"Logo",
         "logo",
         "FileManager 113:",
         "FileManager 115:",
         [](Lists& t) {
             t.logo("Alpha");
             t.logo("Beta");
         },
         {},
         [](Lists&, const std::vector<FileInfo>& r) {
             ASSERT_EQ(2u, r.size());
             // Alpha may have either id, so it is picked by name. If neither record is Alpha, this
             // falls to r[1] and the next check fails.
             const FileInfo& alpha = r[0].wstrName == L"Alpha" ? r[0] : r[1];
             EXPECT_EQ(L"Alpha", alpha.wstrName);
             EXPECT_EQ(under(&IPathManagerEx::getLogosPath, L"Alpha/Alpha.png"), alpha.wstrFilePath);
             EXPECT_EQ(under(&IPathManagerEx::getLogosPath, L"Alpha/Thumbnail.png"), alpha.wstrThumbnailPath);
         }},
        {"Title",
         "title",
         "FileManager 101:",
         "FileManager 103:",
         [](Lists& t) {
             t.titlerTitle("news", "a.xml");
             t.titlerTitle("news", "b.xml");
             t.titleImage("Pic");
         },
         // title images, folders and titler titles take ids from ranges in that order
         {L"Pic", L"news", L"", L""},
         [](Lists&, const std::vector<FileInfo>& r) {
             EXPECT_EQ(-1, r[0].iParentID);
             EXPECT_FALSE(r[0].bIsFolder);
             EXPECT_EQ(under(&IPathManagerEx::getTitleImagesPath, L"Pic/Pic.png"), r[0].wstrFilePath);
             EXPECT_EQ(under(&IPathManagerEx::getTitleImagesPath, L"Pic/Alpha.png"), r[0].wstrThumbnailPath);
             EXPECT_TRUE(r[1].bIsFolder);
             EXPECT_TRUE(r[1].wstrFilePath.empty() && r[1].wstrThumbnailPath.empty());
             // Both titler titles hang under the one "news" folder: their parent id is the
             // folder's own id, while the image above has parent -1.
             EXPECT_EQ(r[1].iID, r[2].iParentID);
             EXPECT_EQ(r[1].iID, r[3].iParentID);
             EXPECT_FALSE(r[2].bIsFolder);
             EXPECT_EQ(under(&IPathManagerEx::getTitleResourcesPath, L"news/a.xml.big.png"),
                       r[2].wstrFilePath);
         }},
        {"Recording",
         "recording",
         "FileManager 117:",
         "FileManager 119:",
         [](Lists& t) {
             t.clip(&IPathManagerEx::getMXFsPath, "take1", ".mxf");
             t.clip(&IPathManagerEx::getMXFsPath, "take2", ".mxf", 3000, true); // being changed: left out
             t.clip(&IPathManagerEx::getMXFsPath, "Live", ".mxf", 3000, true);  // recording now: listed
             // The name differs from the clip's in case alone (LIVE against Live), so Live.mxf is
             // listed only if the two are matched without regard to case. Of the three clips, two
             // remain.
             IDataListManager::getInstance()->getRecordingDataManager()->setRecordingName(L"LIVE");
         },
         {L"Live.mxf", L"take1.mxf"},
         [](Lists&, const std::vector<FileInfo>& r) {
             EXPECT_EQ(under(&IPathManagerEx::getMXFsPath, L"take1/take1.mxf"), r[1].wstrFilePath);
         }},
        {"Streaming",
         "streaming",
         "FileManager 121:",
         "FileManager 123:",
         [](Lists& t) { t.clip(&IPathManagerEx::getVODsPath, "vod1", ".f4v"); },
         {L"vod1.f4v"},
         [](Lists&, const std::vector<FileInfo>& r) {
             EXPECT_EQ(1280, r[0].iWidth);
             EXPECT_EQ(720, r[0].iHeight);
             EXPECT_EQ(under(&IPathManagerEx::getVODsPath, L"vod1/vod1.f4v"), r[0].wstrFilePath);
         }},
        {"Font",
         "font",
         "",
         "FileManager 129:",
         [](Lists& t) {
             t.font("Anton.ttf");
             t.font("Bree.otf");
         },
         {},
         [](Lists&, const std::vector<FileInfo>& r) {
             ASSERT_EQ(2u, r.size());
             // A font has no separate thumbnail file: both paths are the same.
             for (const auto& f : r)
                 EXPECT_EQ(f.wstrFilePath, f.wstrThumbnailPath);
         }},
        {"Movie",
         "movie",
         "FileManager 105:",
         "FileManager 107:",
         [](Lists& t) { t.movie("clip"); },
         {L"clip"},
         [](Lists&, const std::vector<FileInfo>& r) {
             // Movies lie straight in their folder, clip and thumbnail told apart by extension,
             // unlike logos, which have a folder each.
             EXPECT_EQ(under(&IPathManagerEx::getMPMoviesPath, L"clip.j4m"), r[0].wstrFilePath);
             EXPECT_EQ(under(&IPathManagerEx::getMPMoviesPath, L"clip.rgb"), r[0].wstrThumbnailPath);
         }},
        {"TitlerTemplate",
         "template",
         "FileManager 110:",
         "FileManager 111:",
         [](Lists& t) {
             t.titlerTemplate("T1");
             t.titlerTemplate("T2");
         },
         {},
         [](Lists&, const std::vector<FileInfo>& r) {
             ASSERT_EQ(2u, r.size());
             // Matches the file name only, since the first record may be T1 or T2 and the path
             // differs with it.
             EXPECT_NE(std::wstring::npos, r[0].wstrFilePath.find(L"Titler_source_1920.png"));
         }},
    };
    return c;
}

class CategoryLists : public Lists, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(CategoryLists, BuiltFromTheLibraryInIdOrderAndReadInBatches) {
    const CategoryCase& c = GetParam();
    c.write(*this);
    reloadLibraries();
    Panel& p = addPanel();
    // Has to exist before the list is built, or the line logged on entry would be missed.
    LogCapture log;
    initialize(p, c.kind);
    const int expected = c.names.empty() ? 2 : static_cast<int>(c.names.size());
    // The kind string is also the key under which the panel keeps the announced total, so it must
    // match in both uses.
    EXPECT_EQ(expected, p.totalReplies()[c.kind]);
    if (*c.initEnter) {
        EXPECT_TRUE(log.contains(c.initEnter));
    }
    // 100 is more than any row writes, so one batch takes the whole list and nothing remains.
    std::vector<FileInfo> all = batch(p, c.kind, 0, 100);
    EXPECT_TRUE(log.contains(c.getEnter));
    // Fatal on purpose: the loops and checks below index all by position and rely on this size.
    ASSERT_EQ(static_cast<size_t>(expected), all.size());
    EXPECT_EQ(0, last.remainNum);
    // Strictly less, so a repeated id fails as well as a wrong order.
    for (size_t i = 1; i < all.size(); ++i)
        EXPECT_LT(all[i - 1].iID, all[i].iID);
    for (size_t i = 0; i < c.names.size(); ++i)
        if (!c.names[i].empty()) {
            EXPECT_EQ(c.names[i], all[i].wstrName) << i;
        }
    // A fatal assertion inside the check leaves only that function; the batch checks below still
    // run.
    c.check(*this, all);

    // One record at a time: the same records, the remainder counting down.
    for (int pos = 0; pos < expected; ++pos) {
        auto one = batch(p, c.kind, pos, 1);
        ASSERT_EQ(1u, one.size());
        EXPECT_EQ(all[pos].iID, one[0].iID);
        // With two records, position 0 leaves 1 and position 1 leaves 0.
        EXPECT_EQ(expected - pos - 1, last.remainNum);
    }
    // At and past the end: an empty batch, never silence.
    for (int pos : {expected, expected + 1, expected + 50}) {
        auto none = batch(p, c.kind, pos, 5);
        EXPECT_TRUE(none.empty());
        EXPECT_EQ(0, last.num);
        EXPECT_EQ(0, last.remainNum);
        // Tells a fresh empty reply from none at all. With two records the loop above ends at
        // position 1, so without an answer to position 2, last.transPos would still be 1.
        EXPECT_EQ(pos, last.transPos);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, CategoryLists, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<CategoryCase>& i) {
                             // Becomes the end of the test's name, so each row's name must be
                             // unique and made of letters, digits or underscores.
                             return std::string(i.param.name);
                         });

TEST_F(Lists, ProjectsAreListedByNameWithoutPaths) {
    ASSERT_TRUE(registry()->getProjectDataInstance()->saveProject(L"Show", ""));
    auto* projects = registry()->getProjectDataInstance()->getProjectList();
    ASSERT_NE(nullptr, projects);
    ASSERT_FALSE(projects->empty());
    Panel& p = addPanel();
    LogCapture log;
    initialize(p, "project");
    EXPECT_TRUE(log.contains("FileManager 125:"));
    auto all = batch(p, "project", 0, 100);
    ASSERT_EQ(projects->size(), all.size());
    size_t i = 0;
    // Walks the manager's projects and the batch side by side: the n-th entry of one must have the
    // id of the n-th record of the other. The size check above keeps all[i] in range.
    for (auto& entry : *projects) {
        EXPECT_EQ(entry.first, all[i].iID);
        EXPECT_TRUE(all[i].wstrFilePath.empty());
        EXPECT_EQ(0, all[i].iSize);
        EXPECT_EQ(registry()->getProjectDataInstance()->getYear(entry.first), all[i].iYear);
        ++i;
    }
}

TEST_F(Lists, AnUnregisteredClientIsRefusedAndTheListKept) {
    logo("Alpha");
    reloadLibraries();
    Panel& p = addPanel();
    initialize(p, "logo");
    // Added after the list was built. A refused request leaves one record in the list, while a
    // rebuild would make it two.
    logo("Beta");
    reloadLibraries();
    LogCapture log;
    onWorker([&] { service->initializeLogoList(p.clientID + 7); });
    EXPECT_TRUE(log.contains("FileManager 407:"));
    EXPECT_EQ(1u, service->list(INFO_TYPE_LOGO).size());
    size_t replies = p.batchReplies().size();
    // Asks for up to 10 records from position 0 for the same unregistered id; the only panel must
    // receive nothing.
    onWorker([&] { service->getLogoList({p.clientID + 7, 0, 10}); });
    EXPECT_TRUE(log.contains("FileManager 408:"));
    EXPECT_EQ(replies, p.batchReplies().size());
}

TEST_F(Lists, PythonReadsTheListFormThumbnailBeforePath) {
    titlerTitle("news", "a.xml");
    titleImage("Pic");
    reloadLibraries();
    Panel& p = addPanel();
    initialize(p, "title");
    auto all = batch(p, "title", 0, 10);
    // The image, the "news" folder and the titler title in it.
    ASSERT_EQ(3u, all.size());
    // Packs last, the complete reply, since the counts around the list are checked too.
    std::string out = decode("batch", packed(&ptc_pack_FileManagerDefine__tagFileParam_wire, last));
    // Empty output would pass this check as well; the searches for expected text below are what
    // show that the record was read.
    EXPECT_EQ(std::string::npos, out.find("error")) << out;
    EXPECT_NE(std::string::npos, out.find("\"isFolder\": true")) << out;
    // One search text spans both fields, so swapped values fail even though both paths are
    // present.
    EXPECT_NE(
        std::string::npos,
        out.find("\"thumbnail\": \"" + narrow(under(&IPathManagerEx::getTitleImagesPath, L"Pic/Alpha.png")) +
                 "\", \"path\": \"" + narrow(under(&IPathManagerEx::getTitleImagesPath, L"Pic/Pic.png"))))
        << out;
    EXPECT_NE(std::string::npos, out.find("\"num\": 3, \"remain\": 0")) << out;
}

// The notice is filled in by hand and packed directly; no request to the service is involved.
TEST_F(Lists, PythonReadsTheImportNoticeFormPathBeforeThumbnail) {
    _tagImportNotify n;
    n.fileType = INFO_TYPE_TITLE;
    n.percent = 0.5f;
    // A whole number held as a double: Python prints it with ".0", which the last check looks for,
    // while an integer would print without it.
    n.remainDiskSize = 123456.0;
    n.usedDiskPercent = 0.25f;
    n.path = L"/media/usb/Pic.png";
    n.fileInfo.iID = 7;
    n.fileInfo.wstrName = L"Pic";
    n.fileInfo.wstrFilePath = L"/p/Pic.png";
    n.fileInfo.wstrThumbnailPath = L"/p/Alpha.png";
    n.fileInfo.bIsFolder = true;
    std::string out = decode("import", packed(&ptc_pack_FileManagerDefine__tagImportNotify_wire, n));
    EXPECT_EQ(std::string::npos, out.find("error")) << out;
    // The printed keys stand in the same order as for the list form, so the two different paths
    // show whether each value reached its own field.
    EXPECT_NE(std::string::npos, out.find("\"thumbnail\": \"/p/Alpha.png\", \"path\": \"/p/Pic.png\""))
        << out;
    EXPECT_NE(std::string::npos, out.find("\"isFolder\": true")) << out;
    EXPECT_NE(std::string::npos, out.find("\"remain\": 123456.0")) << out;
}

} // namespace
} // namespace filestest

namespace filestest {
namespace {

// The project rename of the rename request: the list record and the project list follow; a name
// that is not one plain component, or an id the list does not hold, changes nothing.
TEST_F(Lists, ProjectRenameReachesTheListAndTheProjectList) {
    ASSERT_TRUE(registry()->getProjectDataInstance()->saveProject(L"Show", ""));
    Panel& p = addPanel();
    initialize(p, "project");
    int id = -1;
    // The service's list is read on the worker, as is done again at the end.
    onWorker([&] {
        // A match on the start of the name, so a listed name that goes on after "Show" is found
        // too. With several matches the last one wins; with none, id stays -1 and the test stops.
        for (auto& e : service->list(INFO_TYPE_PROJECT))
            if (e.second->wstrName.rfind(L"Show", 0) == 0)
                id = e.first;
    });
    ASSERT_GE(id, 0);
    auto rename = [&](int which, const std::wstring& name) {
        onWorker([&] {
            _tagReNameParam r;
            r.clientID = p.clientID;
            r.reNameType = INFO_TYPE_PROJECT;
            r.reNameInfo.ID = which;
            r.reNameInfo.name = name;
            service->setName(r);
        });
    };
    // Reads the name from the project data and not from the service's list, so the two sides of a
    // rename are checked separately.
    auto stored = [&](int which) {
        for (const auto& item : LibraryItemReaders::readProjects(registry()->getProjectDataInstance()))
            if (item.id == which)
                return item.name;
        // Spelled out as a std::wstring because the return statements of a lambda without a
        // declared return type must agree on one type.
        return std::wstring(L"<none>");
    };
    // The comparison is with the name as stored, which needn't be exactly the one given to
    // saveProject.
    const std::wstring before = stored(id);
    // In turn: an empty name, the parent folder, a name with a path separator, and one with a
    // control character.
    for (const wchar_t* hostile : {L"", L"..", L"a/b", L"x\x01"}) {
        rename(id, hostile);
        EXPECT_EQ(before, stored(id));
    }
    rename(id + 1000, L"Other");
    // The rename must not create a project under the unknown id either.
    EXPECT_EQ(L"<none>", stored(id + 1000));
    rename(id, L"Evening");
    EXPECT_EQ(L"Evening", stored(id));
    // Looks the record up by the old id, so the rename must have kept it; at throws if it is gone.
    onWorker([&] { EXPECT_EQ(L"Evening", service->list(INFO_TYPE_PROJECT).at(id)->wstrName); });
}

} // namespace
} // namespace filestest
