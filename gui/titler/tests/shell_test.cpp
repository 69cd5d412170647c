// Tables of the shell's own rules: default fonts, thumbnail paths, frames, system information and
// the edit context.
#include "TitlerTestSupport.h"

#include <titler/DrawBoundingRectangle.h>
#include <titler/EditContextController.h>
#include <titler/MessageBoxController.h>
#include <titler/SystemInfo.h>
#include <titler/TitlerDefines.h>
#include <titler/TitlerTabWidget.h>
#include <titler/TitlerToolFactory.h>
#include <titler/TitlerUtility.h>

#include <cmnfw/CommonFunction.h>
#include <fixtures/FreePort.h>
#include <j4sys.h>
#include <ptc/DropLog.h>
#include <ptc/ModuleId.h>
#include <ptc/SocketRemoteSender.h>

#include <IShowTitlerController.h>
#include <ISystemSetupManager.h>

#include <cmnfw/Clock.h>
#include <cmnfw/ILogManager.h>

#include <QImage>
#include <QSignalSpy>
#include <QTabBar>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>

using titlertest::TitlerTest;

namespace fs = std::filesystem;

// ---- default fonts ---------------------------------------------------------------------------

struct FontCase {
    const char* name;
    // The language code passed as the first argument. The two columns after it are the families
    // expected for script class 0 (alphabet) and script class 1 (native).
    int inputLanguage;
    const char* alphabet;
    const char* native;
};

// Simplified Chinese is the one row whose alphabet family is not KDT. For English and for no
// language both classes give KDT, so the script class makes a difference only in the Chinese,
// Japanese and Korean rows, and in simplified Chinese both classes agree again.
TEST(TitlerFonts, DefaultFamilyByInputLanguageAndScriptClass) {
    const FontCase cases[] = {
        {"simplified Chinese", 9, "DFHeiW5-A", "DFHeiW5-A"},
        {"traditional Chinese", 10, "KDT", "DFHeiW5-A"},
        {"Japanese", 7, "KDT", "KDT Japanese Pro"},
        {"Korean", 8, "KDT", "YDGothic 100 Pro"},
        {"English", 2, "KDT", "KDT"},
        {"none", 0, "KDT", "KDT"},
    };
    for (const FontCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(titlerfonts::defaultFamily(c.inputLanguage, 0), c.alphabet);
        EXPECT_STREQ(titlerfonts::defaultFamily(c.inputLanguage, 1), c.native);
    }
    // The won sign is one character, U+FFE6, counted with the alphabet.
    ASSERT_EQ(strKowon.size(), 1);
    EXPECT_EQ(strKowon.at(0).unicode(), 0xFFE6);
}

// ---- thumbnail paths --------------------------------------------------------------------------

TEST(TitlerUtility, ThumbnailPathsFromTitlePaths) {
    // A title path, the thumbnail's file name and the path expected from the two. The file name
    // replaces the last component of the title path, and a title without a folder yields a path
    // that starts with "./".
    struct Case {
        const char* name;
        std::string title, file, path;
    } cases[] = {
        {"folder", "/data/titles/My.title.xml", "My_small.png", "/data/titles/My_small.png"},
        {"no folder", "t.xml", "My_small.png", "./My_small.png"},
        {"Chinese", "/data/\xe6\xa0\x87\xe9\xa2\x98/\xe4\xb8\xad.xml", "\xe4\xb8\xad_small.png",
         "/data/\xe6\xa0\x87\xe9\xa2\x98/\xe4\xb8\xad_small.png"},
    };
    // Paths are UTF-8 bytes whatever the locale says.
    const std::string saved = setlocale(LC_ALL, nullptr);
    // The old locale was copied into a std::string because a later setlocale may overwrite the
    // buffer its pointer refers to. The checks up to the restoring call are EXPECTs, which do not
    // leave the test, so the "C" locale does not leak into later tests.
    setlocale(LC_ALL, "C");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TitlerUtility::getThumbnailPathFromTitlePath(c.title, c.file).toUtf8().toStdString(),
                  c.path);
    }
    // The name ends at its first dot: "My.title.xml" gives "My", and the suffix makes it "My_240".
    // Cutting only the last extension would give "My.title_240".
    EXPECT_EQ(TitlerUtility::getThumbnailNameFromTitlePath("/data/titles/My.title.xml", "_240"), "My_240");
    EXPECT_EQ(
        TitlerUtility::getThumbnailNameFromTitlePath("/d/\xe4\xb8\xad.xml", "_240").toUtf8().toStdString(),
        "\xe4\xb8\xad_240");
    setlocale(LC_ALL, saved.c_str());
}

// ---- frames -----------------------------------------------------------------------------------

namespace {
// The image table, read here on its own: resource path -> colour.
std::map<std::string, QRgb> tableColours() {
    // Each row is path, width, height and a colour of six hex digits, with a comment after ';'. A
    // row with fewer than four words is skipped, and a repeated path keeps its last colour. The
    // colour is read in pairs, so "333333" becomes qRgb(51, 51, 51).
    std::map<std::string, QRgb> out;
    std::ifstream in(TITLER_IMAGE_TABLE);
    std::string line;
    while (std::getline(in, line)) {
        // Without a ';' find returns npos, and substr then keeps the whole line.
        line = line.substr(0, line.find(';'));
        std::istringstream words(line);
        std::string path, colour;
        int w, h;
        if (words >> path >> w >> h >> colour)
            out[":/" + path] =
                qRgb(std::stoi(colour.substr(0, 2), nullptr, 16), std::stoi(colour.substr(2, 2), nullptr, 16),
                     std::stoi(colour.substr(4, 2), nullptr, 16));
    }
    return out;
}
} // namespace

TEST_F(TitlerTest, FrameSizesByType) {
    // Indexed by type - 1, so the order of the entries is the order of the types 1 to 9. A new
    // frame type needs its size here and a higher bound in the loop below.
    const QSize sizes[] = {{1902, 1064}, {547, 1002}, {389, 121},  {654, 351}, {1088, 742},
                           {802, 568},   {1371, 833}, {1053, 599}, {200, 210}};
    DrawBoundingRectangle frames;
    for (int type = 1; type <= 9; ++type) {
        SCOPED_TRACE(type);
        QPixmap p = frames.paintBoundingRectangle(type);
        ASSERT_FALSE(p.isNull());
        EXPECT_EQ(p.size(), sizes[type - 1]);
    }
    // The numbers on both sides of the valid range, and a negative one, give a null pixmap rather
    // than some default frame.
    for (int type : {0, -1, 10})
        EXPECT_TRUE(frames.paintBoundingRectangle(type).isNull()) << type;
}

TEST_F(TitlerTest, PaneOneBorderIsDrawnInTheTableColours) {
    std::map<std::string, QRgb> colour = tableColours();
    // All nine pieces must be in the table before any pixel is compared. The lookup below uses
    // operator[], which adds a zero colour for a missing key, so a missing row would otherwise
    // show up as a misleading comparison with black.
    ASSERT_EQ(std::count_if(colour.begin(), colour.end(),
                            [](const auto& e) { return e.first.rfind(":/PanelBG/Pane_1_", 0) == 0; }),
              9);
    QImage frame = DrawBoundingRectangle().paintBoundingRectangle(1).toImage();
    // The frame is 1902 x 1064 with a border of 3 pixels. Columns 0 to 2 are left, 3 to 1898
    // centre and 1899 to 1901 right; rows 0 to 2 are upper, 3 to 1060 middle and 1061 to 1063
    // bottom. The points sit on both sides of these limits, so a border one pixel too wide or too
    // narrow hits the wrong piece.
    struct Pixel {
        int x, y;
        const char* piece;
    } pixels[] = {
        {0, 0, "Upper_Left"},        {2, 2, "Upper_Left"},          {3, 0, "Upper_Center"},
        {1898, 2, "Upper_Center"},   {1899, 0, "Upper_Right"},      {1901, 2, "Upper_Right"},
        {0, 3, "Middle_Left"},       {2, 1060, "Middle_Left"},      {3, 3, "Middle_Center"},
        {950, 530, "Middle_Center"}, {1898, 1060, "Middle_Center"}, {1899, 3, "Middle_Right"},
        {0, 1061, "Bottom_Left"},    {3, 1063, "Bottom_Center"},    {1901, 1063, "Bottom_Right"},
    };
    for (const Pixel& p : pixels) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        // The mask drops the alpha byte, so only red, green and blue are compared.
        EXPECT_EQ(frame.pixel(p.x, p.y) & 0xFFFFFF,
                  colour[std::string(":/PanelBG/Pane_1_") + p.piece] & 0xFFFFFF)
            << p.piece;
    }
}

TEST_F(TitlerTest, DialogStyleFrameLeavesNothingUndefined) {
    QImage frame =
        DrawBoundingRectangle().paintBoundingRectangle(7).toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(frame.size(), QSize(1371, 833));
    std::map<std::string, QRgb> colour = tableColours();
    // The keys are case-sensitive and must be spelled as in the table, including the small "b" of
    // bottom_Right below.
    EXPECT_EQ(frame.pixel(0, 0) & 0xFFFFFF, colour[":/dialog_base/dialog_base_Upper_Left"] & 0xFFFFFF);
    EXPECT_EQ(frame.pixel(685, 400) & 0xFFFFFF, colour[":/dialog_base/dialog_base_Middle_Center"] & 0xFFFFFF);
    EXPECT_EQ(frame.pixel(1370, 832) & 0xFFFFFF, colour[":/dialog_base/dialog_base_bottom_Right"] & 0xFFFFFF);
    // The middle of the last row must be opaque. A gap between the bottom corners would leave this
    // pixel with whatever the pixmap held before painting.
    EXPECT_EQ(qAlpha(frame.pixel(685, 832)), 255);
}

TEST_F(TitlerTest, TabWidgetPaintsItsPaneAndADarkBandBehindTheTabs) {
    TitlerTabWidget tabs;
    // addTab hands the page to the tab widget, which deletes it with itself, so the pages need no
    // delete here.
    tabs.addTab(new QWidget, "User");
    tabs.addTab(new QWidget, "Preset");
    tabs.resize(1329, 700);
    // The point given here is where the pane's upper left corner is expected: pixel (11, 60) is
    // compared with the Upper_Left piece below.
    tabs.setPainLine(11, 60);
    tabs.show();
    QImage shot = tabs.grab().toImage();
    // The dark band is 3 pixels shorter than the tab bar. With band above 1, the rows 0 and band -
    // 1 sampled below are two different rows, the first and the last of the band.
    const int band = tabs.tabBar()->height() - 3;
    ASSERT_GT(band, 1);
    // For looking at the result by eye: the variable holds the file name under which the
    // screenshot is saved. Unset, nothing is written.
    if (qEnvironmentVariableIsSet("TITLER_SHOT"))
        shot.save(qEnvironmentVariable("TITLER_SHOT"));
    std::map<std::string, QRgb> colour = tableColours();
    // Right of the tabs the band shows; below it the tab widget's own frame.
    EXPECT_EQ(shot.pixel(1320, 0) & 0xFFFFFF, qRgb(51, 51, 51) & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(1320, band - 1) & 0xFFFFFF, qRgb(51, 51, 51) & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(11, 60) & 0xFFFFFF, colour[":/PanelBG/Pane_2_Upper_Left"] & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(500, 300) & 0xFFFFFF, colour[":/PanelBG/Pane_2_Middle_Center"] & 0xFFFFFF);
}

// ---- system information -----------------------------------------------------------------------

class SystemInfoTest : public TitlerTest {
protected:
    fs::path dir(const std::string& name) {
        fs::path p = mRoot.root() / "t" / name;
        fs::create_directories(p);
        return p;
    }
    // Writes a file of n times the character c, creating its folders and replacing older content.
    // The stream is a temporary, so the file is flushed and closed when the statement ends and its
    // size can be measured at once.
    static void bytes(const fs::path& p, size_t n, char c = 'x') {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << std::string(n, c);
    }
    // Goes through QString, which reads the bytes as UTF-8, so the Chinese folder name converts
    // the same way under any locale.
    static std::wstring w(const fs::path& p) { return QString::fromStdString(p.string()).toStdWString(); }
};

TEST_F(SystemInfoTest, FolderSizesInThousandsOfBytes) {
    SystemInfo* info = SystemInfo::getInstance();
    bytes(mRoot.root() / "t/one", 1999);
    // The sizes are chosen so that the rounding shows. Dividing each file by 1000 on its own would
    // give 1 + 0 + 0 = 1, and leaving out the 4 for each sub-folder would give 2996 / 1000 = 2;
    // only one division of the full sum gives 3.
    fs::path tree = dir("tree");
    bytes(tree / "a", 1500);
    bytes(tree / "sub/b", 999);
    bytes(tree / "sub/deeper/c", 497);
    struct Case {
        const char* name;
        fs::path path;
        long size;
    } cases[] = {
        {"file of 1999 bytes", mRoot.root() / "t/one", 1},
        {"empty folder", dir("empty"), 0},
        {"missing", mRoot.root() / "t/missing", 0},
        // 1500 + 999 + 497 bytes and 4 for each of the two sub-folders, divided once: 3004 / 1000.
        {"tree", tree, 3},
        {"Chinese name", dir("\xe4\xb8\xad"), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(info->getFolderSize(w(c.path)), c.size) << c.name;
    // A path that does not exist counts as no space left, not as an error value.
    EXPECT_EQ(info->getDiskRemainSize(L"/no/such/mount/point"), 0);
    EXPECT_GT(info->getDiskRemainSize(w(tree)), 0);
}

TEST_F(SystemInfoTest, CopiesReportEveryFailure) {
    SystemInfo* info = SystemInfo::getInstance();
    fs::path source = dir("source"), target = dir("target");
    // "x" is in both folders and must end up with the source's content. The new content is shorter
    // than the old, so a copy that did not truncate would leave "nnnoo". "keep" exists only in the
    // target and must survive, and "sub" has to be created by the copy.
    bytes(source / "x", 3, 'n');
    bytes(source / "sub/y", 2, 'y');
    bytes(target / "x", 5, 'o');
    bytes(target / "keep", 1, 'k');
    ASSERT_TRUE(info->copyFolderFiles(source.string(), target.string()));
    EXPECT_EQ(testing_support::TempRootGuard::readFile(target / "x"), "nnn");
    EXPECT_EQ(testing_support::TempRootGuard::readFile(target / "keep"), "k");
    EXPECT_EQ(testing_support::TempRootGuard::readFile(target / "sub/y"), "yy");
    EXPECT_FALSE(info->copyFolderFiles("", target.string()));

    // A copy cut short reports it.
    CommonFunction::setCopyFaultAfter(0);
    EXPECT_FALSE(info->copyFolderFiles(source.string(), dir("cut").string()));
    // The fault setting outlives the call it was made for, so it is switched off before the next
    // copies, one of which must succeed.
    CommonFunction::setCopyFaultAfter(-1);

    EXPECT_TRUE(info->copyFolderFile((source / "x").string(), (target / "x2").string()));
    EXPECT_FALSE(info->copyFolderFile((source / "missing").string(), (target / "x3").string()));
    EXPECT_FALSE(info->copyFolderFile((source / "x").string(), (mRoot.root() / "no/such/folder/x").string()));
    // A copy that fails because its source is missing must not leave an empty target behind.
    EXPECT_FALSE(fs::exists(target / "x3"));

    // A folder that already exists counts as success; the next call creates several missing levels
    // at once.
    EXPECT_TRUE(info->createFolders(w(target)));
    EXPECT_TRUE(info->createFolders(w(target / "a/b/c")));
    EXPECT_TRUE(fs::is_directory(target / "a/b/c"));
}

TEST_F(SystemInfoTest, PrefixIsTheRootFollowedByUsr) {
    SystemInfo* info = SystemInfo::getInstance();
    // The variable is removed before j4sys is taken down and started again, so that the start-up
    // runs without it and the prefix comes from the test's root.
    unsetenv("QV_PREFIX");
    j4sys_exit();
    ASSERT_GE(j4sys_init(), 0);
    EXPECT_EQ(info->getPrefixPath().toStdString(), mRoot.root().string() + "/usr");
    j4sys_exit();
}

// ---- edit context -----------------------------------------------------------------------------

namespace {
// Keeps the values of the latest call and counts the calls. The numbers start at -1, which no
// expected result uses, so a callback that never came cannot pass for a result with 0 titles.
struct RecordingCallBack : ITitlerCallBack {
    void finishTitlerCreateCallback(int target, std::wstring folder,
                                    std::vector<AddSourceDef::_tagName> paths, int size, int count) override {
        ++calls;
        lastTarget = target;
        lastFolder = folder;
        // Without this the names of an earlier result would stay in front of the new ones.
        names.clear();
        for (auto& p : paths)
            names.push_back(p.name);
        lastSize = size;
        lastCount = count;
    }
    int calls = 0, lastTarget = -1, lastSize = -1, lastCount = -1;
    std::wstring lastFolder;
    std::vector<std::wstring> names;
};
} // namespace

TEST_F(TitlerTest, EditContextRecordsNamesOnceAndEndsRequests) {
    EditContextController* context = EditContextController::getInstance();
    QSignalSpy shows(context, &EditContextController::signalShowTitlerParameter);
    auto* callback = new RecordingCallBack;
    context->resultCallBack(callback);

    _SHOW_TITLER_PARAMTER edit;
    edit.type = CALL_TITLER_INPUT;
    context->showTitlerEdit(edit);
    // An edit changes the context's target without emitting the signal; the create further down is
    // what emits it.
    EXPECT_EQ(shows.count(), 0);
    EXPECT_EQ(context->targetCode(), 3);

    // Inserting the same name twice leaves one entry.
    context->insertFilePath(L"a.xml");
    context->insertFilePath(L"a.xml");
    EXPECT_EQ(context->newFileNames().size(), 1u);
    EXPECT_TRUE(context->isMainNeedMsg());
    EXPECT_FALSE(context->isCreateNew());
    // No create is pending after an edit, so sending a result does nothing and the client is not
    // called.
    context->sentITitlerCallBack(L"/f");
    EXPECT_EQ(callback->calls, 0);

    // A create empties the list of names left from the edit, emits the show signal and marks a
    // request as pending until a result ends it.
    context->showTitlerCreate(CALL_TITLER_AUX);
    EXPECT_EQ(shows.count(), 1);
    EXPECT_TRUE(context->newFileNames().empty());
    EXPECT_TRUE(context->isCreateNew());
    context->insertFilePath(L"p.xml");
    EXPECT_TRUE(context->isNewCreateFile(L"p.xml"));
    context->deleteFilePath(L"p.xml");
    EXPECT_FALSE(context->isNewCreateFile(L"p.xml"));
    // The folder does not exist, so the result carries 0 titles, but the client is still called
    // and the pending create ends.
    context->sentITitlerCallBack(mRoot.root().wstring() + L"/none");
    EXPECT_EQ(callback->calls, 1);
    EXPECT_EQ(callback->lastCount, 0);
    EXPECT_EQ(callback->lastTarget, 2);
    EXPECT_FALSE(context->isCreateNew());

    // The packed block: each name a raw with its NUL, back to back.
    _CALLBACK_TITLER_PARAMTER p = EditContextController::packSendData(CALL_TITLER_AUX, L"/f", {L"a", L"bc"});
    // The lead byte is 0xa0 plus the length with the NUL: "a" takes 2 bytes and gives 0xa2, "bc"
    // takes 3 and gives 0xa3, so the block is 3 + 4 = 7 bytes. The literals are split because a
    // hex escape would swallow the following "a" or "b", and the length is given because the text
    // contains NULs.
    EXPECT_EQ(p.files.data, std::string("\xa2"
                                        "a\0"
                                        "\xa3"
                                        "bc\0",
                                        7));
    EXPECT_EQ(p.files.size, 7);
    EXPECT_EQ(p.files.count, 2);
    EditContextController::clearInstance();
}

TEST_F(TitlerTest, MessageIdsAreRecordedOnlyWhileTheTitlerIsOnTop) {
    ShowMessageController* messages = ShowMessageController::getInstance();
    QWidget window;
    // The first window set is kept: the null pointer that follows does not replace it, as the mask
    // signal after show() proves.
    messages->setMessageMainWindow(&window);
    messages->setMessageMainWindow(nullptr);
    QSignalSpy masks(messages, &ShowMessageController::signalsShowMessageMaskWidget);
    messages->showMessageOpacityWidget();
    EXPECT_EQ(masks.count(), 0) << "the window is hidden";
    window.show();
    messages->showMessageOpacityWidget();
    ASSERT_EQ(masks.count(), 1) << "the window set first stays";
    EXPECT_TRUE(masks.at(0).at(0).toBool());

    MessageDefine::_tagMessageParam p;
    p.messageID = 45;
    messages->postMessageNotify(p);
    // -1 stands for no message recorded: the titler has not yet been reported as the top window,
    // so id 45 is ignored.
    EXPECT_EQ(messages->currentMessageID(), -1);
    messages->getTopWindowNotify(MessageDefine::TOP_WINDOW_TITLER);
    EXPECT_TRUE(messages->GetTitlerIsTop());
    messages->postMessageNotify(p);
    EXPECT_EQ(messages->currentMessageID(), 45);
    messages->getTopWindowNotify(MessageDefine::TOP_WINDOW_MAIN_PANEL);
    p.messageID = 46;
    messages->postMessageNotify(p);
    EXPECT_FALSE(messages->GetTitlerIsTop());
    // Losing the top position stops the recording but does not erase it: 46 is ignored and 45
    // stays.
    EXPECT_EQ(messages->currentMessageID(), 45);
    // The singleton was given the address of a local widget, so it is dropped before that widget
    // goes out of scope.
    ShowMessageController::clearInstance();
}

// ---- factory tables ---------------------------------------------------------------------------

TEST_F(TitlerTest, FactoryMakesTheTitlersProxiesAndAdaptersOnly) {
    const long base = fixtures::freeIdentityBase();
    ASSERT_GT(base, 0);
    // Identities are counted from this base, so a free block keeps the test away from other
    // running processes. The factory lives in an inner scope so that it is gone before the base is
    // set back to 1000.
    PTC::setIdentityBase(base);
    {
        TitlerToolFactory factory;
        ASSERT_TRUE(factory.initialize());
        EXPECT_EQ(factory.getRRIdentity(), base + 3);
        std::vector<long> proxies, adapters;
        for (long id = 1; id <= 126; ++id) {
            // Stays null for an id without a proxy, which is how the loop tells the two kinds
            // apart.
            void* stub = nullptr;
            factory.createInstance(id, &stub);
            if (stub) {
                proxies.push_back(id);
            }
        }
        const std::vector<long> expectedProxies = {
            1,  4,  7,  9,  11, 13, 16, 18, 21, 24, 27, 29, 31, 33, 36,  41,  43,  46,  48,  53,  59,
            65, 68, 71, 74, 76, 79, 81, 87, 90, 92, 94, 95, 97, 99, 105, 110, 112, 114, 119, 122, 124};
        EXPECT_EQ(proxies, expectedProxies);
        long expectedId = 0;
        struct Target {
        } target;
        for (long id = 1; id <= 126; ++id) {
            PTC::IAdapterBase* adapter = factory.createAdapter(id, factory.receiver(), &target);
            if (!adapter)
                continue;
            adapters.push_back(id);
            // Adapter ids are numbered from 0 in order of creation, without gaps for the ids that
            // have no adapter. Id 2 gets 0, id 3 gets 1 and id 5 gets 2.
            EXPECT_EQ(adapter->getId(), expectedId++) << id;
        }
        // No id is in both tables, and some are in neither. 118 is one of those: it is reached
        // only through createProxy below.
        const std::vector<long> expectedAdapters = {
            2,  3,  5,  6,  8,  10, 12, 14, 15, 17,  19,  20,  22,  23,  25,  26,  28,  30,  32,  34,  35,
            37, 38, 42, 44, 45, 47, 49, 50, 54, 55,  60,  61,  66,  67,  69,  70,  72,  73,  75,  77,  78,
            80, 82, 83, 88, 89, 91, 93, 96, 98, 100, 101, 106, 111, 113, 115, 116, 120, 121, 123, 125, 126};
        EXPECT_EQ(adapters.size(), 63u);
        EXPECT_EQ(adapters, expectedAdapters);

        // The back channel: 118 only, towards a process of the block other than 1006.
        PTC::IProxyBase* toMainPanel = factory.createProxy(118, 5, base + 1);
        EXPECT_EQ(toMainPanel, nullptr) << "nobody listens at the main panel's identity";
        EXPECT_EQ(factory.createProxy(117, 5, base + 1), nullptr);
        EXPECT_EQ(factory.createProxy(118, 5, base + 6), nullptr);
        EXPECT_EQ(factory.createProxy(118, 5, 2000), nullptr);
    }
    PTC::setIdentityBase(1000);
}

// ---- the start-up wait for the peers ----------------------------------------------------------

namespace {
std::vector<std::string> gLogLines;
// Guards gLogLines. The hook, the counting and the clearing all take it, so a line logged from
// another thread cannot disturb a reader.
std::mutex gLogLock;
void keepLog(int, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gLogLock);
    gLogLines.push_back(line);
}
// Counts the lines that contain the fragment, not its occurrences, so a fragment must be specific
// enough to match one kind of line.
size_t logged(const std::string& fragment) {
    std::lock_guard<std::mutex> lock(gLogLock);
    return std::count_if(gLogLines.begin(), gLogLines.end(),
                         [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}
} // namespace

TEST_F(TitlerTest, AbsentPeersAreReportedAndGivenUpAfterSixtySeconds) {
    const long base = fixtures::freeIdentityBase();
    ASSERT_GT(base, 0);
    PTC::setIdentityBase(base);
    INIT_LOGGING(L"titler_tests");
    j4sys_set_log_hook(&keepLog, nullptr);
    // Time moves only through advance(), so the sixty seconds pass without waiting. The installed
    // clock is a local object and must be uninstalled before the test returns.
    ManualClock clock;
    Clock::install(&clock);
    {
        TitlerToolFactory factory;
        ASSERT_TRUE(factory.initialize());
        void* setup = nullptr;
        void* showTitler = nullptr;
        factory.createInstance(114, &setup);
        factory.createInstance(92, &showTitler);
        // The two stubs are created first, so that there are two peers to wait for when the watch
        // begins.
        factory.watchAwaitedPeers();
        const std::string backEnd = "waiting for port " + std::to_string(base);
        const std::string subPanel = "waiting for port " + std::to_string(base + 2);
        // After 4 s both peers are awaited and nothing is logged. At 5 s each gets one "waiting"
        // line, and at 5 + 55 = 60 s both are given up: the list is empty and each has one
        // "absent" line.
        clock.advance(std::chrono::seconds(4));
        EXPECT_EQ(factory.checkAwaitedPeers().size(), 2u);
        EXPECT_EQ(logged(backEnd), 0u);
        clock.advance(std::chrono::seconds(1));
        EXPECT_EQ(factory.checkAwaitedPeers().size(), 2u);
        EXPECT_EQ(logged(backEnd + " (5 s)"), 1u);
        EXPECT_EQ(logged(subPanel + " (5 s)"), 1u);
        clock.advance(std::chrono::seconds(55));
        EXPECT_TRUE(factory.checkAwaitedPeers().empty());
        EXPECT_EQ(logged("port " + std::to_string(base) + " absent after 60 s"), 1u);
        EXPECT_EQ(logged("port " + std::to_string(base + 2) + " absent after 60 s"), 1u);
        // The stubs came out as void pointers, and deleting through void is undefined. Each is
        // cast to its own interface and deleted while the factory is still alive.
        delete static_cast<ISystemSetupManager*>(setup);
        delete static_cast<IShowTitlerController*>(showTitler);
    }
    Clock::install(nullptr);
    j4sys_set_log_hook(nullptr, nullptr);
    UNINIT_LOGGING();
    PTC::setIdentityBase(1000);
}

// ---- how a create of the main panel ends, as the log tells it -----------------------------------

namespace {
// The drop log's clock for these cases: each case starts two seconds after the last line, so that the
// one-line-a-second bound of each kind never hides a case's line.
PTC::DropLog::TimePoint gCreateLinesNow{};
// The drop log takes its clock as a plain function, so the time has to live in a variable outside
// it.
PTC::DropLog::TimePoint createLinesNow() {
    return gCreateLinesNow;
}

// The log of a create's end, kept for the case: the drop log on the cases' clock, every line in
// gLogLines, and all of it put back at the case's end.
class KeptCreateLines {
public:
    // Picks the later of the last case's time and the real steady clock and adds two seconds. If
    // the last case stood at 101.5 s and the steady clock says 100 s, this case runs at 103.5 s.
    // Old lines are cleared before the hook is set, so only this case's lines are counted.
    KeptCreateLines() {
        // (after any line of the steady clock, which an earlier case of this process may have written)
        gCreateLinesNow =
            std::max(gCreateLinesNow, std::chrono::steady_clock::now()) + std::chrono::seconds(2);
        PTC::DropLog::setClock(&createLinesNow);
        INIT_LOGGING(L"titler_tests");
        {
            std::lock_guard<std::mutex> lock(gLogLock);
            gLogLines.clear();
        }
        j4sys_set_log_hook(&keepLog, nullptr);
    }
    // Undoes the constructor's global settings; the null pointer gives the drop log its usual
    // clock back.
    ~KeptCreateLines() {
        j4sys_set_log_hook(nullptr, nullptr);
        UNINIT_LOGGING();
        PTC::DropLog::setClock(nullptr);
    }
    // A copy's destructor would remove the hook and the clock while the original still needs them.
    KeptCreateLines(const KeptCreateLines&) = delete;
    KeptCreateLines& operator=(const KeptCreateLines&) = delete;
};

struct CreateEndCase {
    const char* name;
    bool registered;                                 // a client registered for the result
    bool create;                                     // a create was asked for
    std::function<void(EditContextController&)> end; // the way it ends
    const char* line;                                // the line of that end; nullptr: no line
    int results;                                     // results the client got
};
// GoogleTest finds this by argument lookup and prints the case's name on a failure instead of the
// raw bytes of the struct.
void PrintTo(const CreateEndCase& c, std::ostream* os) {
    *os << c.name;
}

_SHOW_TITLER_PARAMTER editOf(const std::wstring& path) {
    _SHOW_TITLER_PARAMTER edit;
    edit.type = CALL_TITLER_INPUT;
    edit.path = path;
    return edit;
}

const CreateEndCase kCreateEnds[] = {
    {"ResultSent", true, true, [](EditContextController& c) { c.sentITitlerCallBack(L"/none"); },
     "Titler 204: create result sent: 0 titles", 1},
    {"NoClient", false, true, [](EditContextController& c) { c.sentITitlerCallBack(L"/none"); },
     "Titler 202: create ended with no client registered for its result", 0},
    {"Cancelled", true, true, [](EditContextController& c) { c.setITitlerNoCallBack("cancelled"); },
     "Titler 203: create request ended without a result (cancelled)", 0},
    {"TakenOverByAnEdit", true, true,
     [](EditContextController& c) {
         // The edit itself ends the pending create and writes the 203 line. The result sent
         // afterwards finds nothing pending, so it adds no line and does not reach the client.
         c.showTitlerEdit(editOf(L"/none/a.xml"));
         c.sentITitlerCallBack(L"/none");
     },
     "Titler 203: create request ended without a result (an edit was asked for)", 0},
    {"AnEditWithoutACreate", true, false,
     [](EditContextController& c) {
         // The same two calls with no create before them: nothing was pending, so neither writes a
         // line.
         c.showTitlerEdit(editOf(L"/none/a.xml"));
         c.sentITitlerCallBack(L"/none");
     },
     nullptr, 0},
    {"ACancelWithoutACreate", true, false, [](EditContextController& c) { c.setITitlerNoCallBack("cancelled"); },
     nullptr, 0},
};

class CreateEndTable : public TitlerTest, public ::testing::WithParamInterface<CreateEndCase> {};
} // namespace

TEST_P(CreateEndTable, EachEndOfACreateWritesItsLineAndOnlyThat) {
    const CreateEndCase& c = GetParam();
    // Made before the context and destroyed after it is cleared, so every line the context writes
    // in this case is caught.
    KeptCreateLines lines;
    // A context of this case's own, on this case's title library (an earlier case of the process may
    // have left one made on another).
    EditContextController::clearInstance();
    EditContextController* context = EditContextController::getInstance();
    auto* callback = c.registered ? new RecordingCallBack : nullptr;
    if (callback)
        context->resultCallBack(callback);
    if (c.create)
        context->showTitlerCreate(CALL_TITLER_AUX);
    c.end(*context);
    // Holds for every row, including those that never asked for a create: no way of ending leaves
    // a request pending.
    EXPECT_FALSE(context->isCreateNew());
    if (callback) {
        EXPECT_EQ(callback->calls, c.results);
    }
    // Only the registration's line and the end's own.
    std::vector<std::string> ends;
    {
        std::lock_guard<std::mutex> lock(gLogLock);
        // "Titler 20" selects the codes 200 to 209, and 205, the registration's line, is taken out
        // again. What remains must be exactly the line of the end, or nothing.
        for (const std::string& l : gLogLines)
            if (l.find("Titler 20") != std::string::npos && l.find("Titler 205:") == std::string::npos)
                ends.push_back(l);
    }
    if (c.line) {
        ASSERT_EQ(ends.size(), 1u) << ::testing::PrintToString(ends);
        EXPECT_NE(ends[0].find(c.line), std::string::npos) << ends[0];
    } else {
        // Comparing with an empty vector, rather than testing empty(), makes a failure print the
        // unexpected lines.
        EXPECT_EQ(ends, std::vector<std::string>());
    }
    EditContextController::clearInstance();
}

// The case's name becomes part of the test's name, so it may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Ends, CreateEndTable, ::testing::ValuesIn(kCreateEnds),
                         [](const ::testing::TestParamInfo<CreateEndCase>& i) { return std::string(i.param.name); });

// The result goes through the framework's stub towards the main panel; a connection the main panel's side
// ended is found lost by the framework, which drops the call with a line of its own. The titler's line
// then says the result did not go: a "sent" line there would send the search for a lost result to the
// wrong process.
TEST_F(TitlerTest, ACreateResultTheFrameworkDropsIsToldAsNotSent) {
    const long base = fixtures::freeIdentityBase();
    ASSERT_GT(base, 0);
    PTC::setIdentityBase(base);
    {
        KeptCreateLines lines;
        // The main panel's endpoint: it takes the titler's connection and ends it again.
        const int mainPanel = socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_GE(mainPanel, 0);
        const int on = 1;
        // Lets the bind succeed although an earlier connection on this port may still be in its
        // closing wait.
        setsockopt(mainPanel, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        at.sin_port = htons(static_cast<uint16_t>(base + 1));
        ASSERT_EQ(bind(mainPanel, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
        // Listening has to come before createProxy. The kernel completes the connection from the
        // backlog, so the proxy can connect although accept is called only afterwards on this same
        // thread.
        ASSERT_EQ(listen(mainPanel, 4), 0);

        TitlerToolFactory factory;
        ASSERT_TRUE(factory.initialize());
        PTC::IProxyBase* proxy = factory.createProxy(118, 7, base + 1);
        ASSERT_NE(proxy, nullptr);
        const int taken = accept(mainPanel, nullptr, nullptr);
        ASSERT_GE(taken, 0);
        close(taken);
        // Until the framework has seen the end (the titler's next call to the main panel would see it).
        auto* sender = dynamic_cast<SocketRemoteSender*>(factory.findClientSender(base + 1));
        ASSERT_NE(sender, nullptr);
        // The close reaches the other side with some delay, so the connection is polled every
        // millisecond for about two seconds at most. Sending before the loss is noticed would test
        // a different path.
        for (int i = 0; i < 2000 && sender->checkConnection(); ++i)
            usleep(1000);
        ASSERT_TRUE(sender->isGone());

        EditContextController::clearInstance();
        EditContextController* context = EditContextController::getInstance();
        // The proxy is registered as the client, so the result takes the same way as it would to a
        // real main panel.
        context->resultCallBack(dynamic_cast<ITitlerCallBack*>(proxy));
        context->showTitlerCreate(CALL_TITLER_TITLE1);
        context->sentITitlerCallBack(L"/none");
        // The create is over even though its result did not get through; it is not kept for
        // another attempt.
        EXPECT_FALSE(context->isCreateNew());
        EXPECT_EQ(logged("call 7/"), 1u) << "the framework's own line of the dropped call";
        EXPECT_EQ(logged("Titler 204:"), 0u);
        EXPECT_EQ(
            logged("Titler 206: create result of 0 titles not sent: the connection to its client is gone"),
            1u);
        // The context refers to a proxy of the factory, so it is cleared while the factory still
        // exists.
        EditContextController::clearInstance();
        close(mainPanel);
    }
    PTC::setIdentityBase(1000);
}
