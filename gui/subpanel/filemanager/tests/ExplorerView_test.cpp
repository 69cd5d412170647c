// The explorer's category view over the real explorer controller and the Python peer: the two chains
// of the initial load as the back-end sees them, the categories, and the thumbnails (a still of any
// size stretched to 240 x 135, a movie's bare 240 x 135 picture read into the buffer, none for
// projects or folders). The screen is kept as a PNG for a person to look at.
#include <subpaneltest/FmWireSupport.h>

#include <subpanelfilemanager/FileManagerExplorerFileListWidget.h>
#include <subpanelfilemanager/FileManagerExplorerWidget.h>

#include <xvfb/QtEnvironment.h>

#include <cmnfw/ILogManager.h>
#include <j4sys_capture/LogCapture.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXTreeView.h>

#include <QDir>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTranslator>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

using namespace fmtest;

namespace {

class ExplorerViewTest : public FmWireTest {
protected:
    void SetUp() override {
        FmWireTest::SetUp();
        if (HasFatalFailure())
            return;
        font.setPixelSize(24);
        view = std::make_unique<FileManagerExplorerWidget>(&font, nullptr);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), 30000));
    }
    void TearDown() override {
        view.reset();
        FmWireTest::TearDown();
    }
    // Answers the pending list request of that kind with these records, in batches of 20.
    void answer(const QString& kind, const QJsonArray& records) {
        ASSERT_FALSE(peer.call("IFileManagerController", ("initialize" + kind + "List").toLatin1()).isEmpty())
            << kind.toStdString() << peer.pending();
        const int n = records.size();
        peer.reply("fm", ("initialize" + kind + "ListCallBack").toLatin1(), {{"total", n}});
        int pos = 0;
        do {
            const int num = peer.call("IFileManagerController", ("get" + kind + "List").toLatin1())
                                .value("transNum")
                                .toInt();
            QJsonArray part;
            for (int i = pos; i < pos + num; ++i)
                part.append(records[i]);
            peer.reply("fm", ("get" + kind + "ListCallBack").toLatin1(),
                       {{"clientID", 11},
                        {"transPos", pos},
                        {"num", num},
                        {"remainNum", n - pos - num},
                        {"size", 0},
                        {"fileList", part}});
            pos += num;
        } while (pos < n);
    }
    QJsonObject item(int id, const QString& name, const QString& thumb, bool folder = false) {
        QJsonObject r = fileRecord(id, name, 100);
        r["wstrThumbnailPath"] = thumb;
        r["bIsFolder"] = folder;
        return r;
    }
    int rows(FileManagerDefine::_emINFO_TYPE c) {
        return view->list(c)->treeView()->getAllModelIndex().size();
    }
    void tap(FileManagerDefine::_emINFO_TYPE c, bool outside = false) {
        view->slotCategoryPressed(c);
        view->slotCategoryReleased(c, outside);
    }
    // The picture the thumbnail view holds.
    QImage thumbnail() {
        for (QGraphicsItem* i : view->thumbnailView()->scene()->items())
            if (auto* p = dynamic_cast<QGraphicsPixmapItem*>(i))
                return p->pixmap().toImage();
        return {};
    }
    void select(FileManagerDefine::_emINFO_TYPE c, int row) {
        VXTreeView* t = view->list(c)->treeView();
        const QModelIndex i = t->getAllModelIndex().at(row);
        t->setCurrentIndex(i);
        view->list(c)->slotClicked(i);
    }

    // The X screen once the view has drawn what it holds now.
    void grab(const char* name) {
        view->repaint();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        xvfb::grabScreen().save(QDir(MEDIA_SCREENSHOT_DIR).filePath(name));
    }

    QFont font;
    std::unique_ptr<FileManagerExplorerWidget> view;
};

} // namespace

TEST_F(ExplorerViewTest, TheInitialLoadRunsTwoChainsAndTheStillsAskForLogosOnceMore) {
    const std::filesystem::path pics = root.data() / "pics";
    std::filesystem::create_directories(pics);
    // A still of 64 x 32: left half red, right half blue.
    QImage still(64, 32, QImage::Format_RGB32);
    still.fill(Qt::red);
    for (int y = 0; y < 32; ++y)
        for (int x = 32; x < 64; ++x)
            still.setPixel(x, y, qRgb(0, 0, 255));
    const QString stillPath = QString::fromStdString((pics / "still.png").string());
    ASSERT_TRUE(still.save(stillPath));
    // A movie thumbnail: bytes blue, green, red, unused, 240 x 135; only its first 10 rows given.
    const std::string moviePath = (pics / "movie.raw").string();
    {
        std::ofstream raw(moviePath, std::ios::binary);
        for (int i = 0; i < 240 * 10; ++i)
            raw << char(0x30) << char(0x20) << char(0x10) << char(0x7f);
    }

    EXPECT_EQ(view->currentCategory(), FileManagerDefine::INFO_TYPE_TITLE);
    EXPECT_FALSE(view->button(FileManagerDefine::INFO_TYPE_FONT)->isVisible());
    view->initialize();
    EXPECT_TRUE(view->isInitialLoad());
    answer("TitlerTemplate", {item(1, "tpl", "")});
    answer("Font", {});
    answer("Project", {item(2, "Show.vpj", stillPath)});
    answer("Streaming", {item(3, "live.mp4", stillPath)});
    answer("Recoding", {item(4, "CLIP0001.mxf", stillPath)});
    answer("Logo", {item(5, "logo.png", stillPath)});
    answer("Movie", {item(6, "intro.mp4", QString::fromStdString(moviePath))});
    answer("Title", {item(7, "still.png", stillPath), item(8, "Folder", "", true)});
    answer("Logo", {item(5, "logo.png", stillPath)});
    ASSERT_TRUE(
        waitFor([&] { return !view->isInitialLoad() && rows(FileManagerDefine::INFO_TYPE_LOGO) == 1; }));
    EXPECT_TRUE(peer.noCall("IFileManagerController", "initializeLogoList", 500)); // no third time
    for (auto c : {FileManagerDefine::INFO_TYPE_TITLER_TEMPLATE, FileManagerDefine::INFO_TYPE_PROJECT,
                   FileManagerDefine::INFO_TYPE_STREAMING, FileManagerDefine::INFO_TYPE_RECORDING,
                   FileManagerDefine::INFO_TYPE_MOVIE})
        EXPECT_EQ(rows(c), 1) << c;
    EXPECT_EQ(rows(FileManagerDefine::INFO_TYPE_TITLE), 2);
    EXPECT_TRUE(view->list(FileManagerDefine::INFO_TYPE_TITLE)->isVisible());
    EXPECT_FALSE(view->list(FileManagerDefine::INFO_TYPE_LOGO)->isVisible());

    // A still of any size is stretched to exactly 240 x 135.
    const int stillRow = view->list(FileManagerDefine::INFO_TYPE_TITLE)
                                     ->treeView()
                                     ->getItemText(view->list(FileManagerDefine::INFO_TYPE_TITLE)
                                                       ->treeView()
                                                       ->getAllModelIndex()
                                                       .at(0)) == "still.png"
                             ? 0
                             : 1;
    select(FileManagerDefine::INFO_TYPE_TITLE, stillRow);
    ASSERT_TRUE(view->thumbnailView()->isVisible());
    QImage shown = thumbnail();
    ASSERT_EQ(shown.size(), QSize(240, 135));
    EXPECT_EQ(QColor(shown.pixel(100, 60)), QColor(Qt::red));
    EXPECT_EQ(QColor(shown.pixel(140, 60)), QColor(Qt::blue));
    EXPECT_EQ(view->resolutionLabel()->text(), QString("1920 x 1080"));
    grab("explorer_still.png");
    // A folder hides it; a report for another category changes nothing.
    select(FileManagerDefine::INFO_TYPE_TITLE, 1 - stillRow);
    EXPECT_FALSE(view->thumbnailView()->isVisible());
    EXPECT_TRUE(view->resolutionLabel()->text().isEmpty());
    select(FileManagerDefine::INFO_TYPE_LOGO, 0);
    EXPECT_FALSE(view->thumbnailView()->isVisible());

    // Released outside, a button keeps the category; inside, it switches and shows the right list.
    tap(FileManagerDefine::INFO_TYPE_MOVIE, true);
    EXPECT_EQ(view->currentCategory(), FileManagerDefine::INFO_TYPE_TITLE);
    tap(FileManagerDefine::INFO_TYPE_MOVIE);
    EXPECT_EQ(view->currentCategory(), FileManagerDefine::INFO_TYPE_MOVIE);
    EXPECT_TRUE(view->list(FileManagerDefine::INFO_TYPE_MOVIE)->isVisible());
    EXPECT_FALSE(view->list(FileManagerDefine::INFO_TYPE_TITLE)->isVisible());
    EXPECT_EQ(view->button(FileManagerDefine::INFO_TYPE_MOVIE)->getButtonState(), BUTTON_STATE_SELECTED);
    select(FileManagerDefine::INFO_TYPE_MOVIE, 0);
    shown = thumbnail();
    ASSERT_EQ(shown.size(), QSize(240, 135));
    EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(QColor(shown.pixel(5, 100)), QColor(0, 0, 0)); // past the short file: the zeroed buffer
    // The movie's resolution comes from the discoverer's metadata of its library entry.
    EXPECT_TRUE(peer.call("IMediaDiscovererService", "openDiscoverer")
                    .value("fileName")
                    .toString()
                    .endsWith("/Movies/intro.mp4.j4m"))
        << peer.pending();

    // Projects never show one.
    tap(FileManagerDefine::INFO_TYPE_PROJECT);
    select(FileManagerDefine::INFO_TYPE_PROJECT, 0);
    EXPECT_FALSE(view->thumbnailView()->isVisible());
    tap(FileManagerDefine::INFO_TYPE_RECORDING);
    select(FileManagerDefine::INFO_TYPE_RECORDING, 0);
    grab("explorer_recording.png");
}

// A still's thumbnail with random bytes, cut short, or a folder in its place is said in one line naming
// the file and what is shown instead (an empty thumbnail), once for that file.
TEST_F(ExplorerViewTest, ADamagedStillIsSaidOnceAndItsThumbnailIsShownEmpty) {
    INIT_LOGGING(L"subpanel_filemanager_tests");
    const std::filesystem::path dir = std::filesystem::path(QDir::tempPath().toStdString()) /
                                      ("explorer_damaged_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    QImage still(320, 180, QImage::Format_RGB32);
    still.fill(Qt::red);
    const std::string png = (dir / "good.png").string(), jpg = (dir / "good.jpg").string();
    ASSERT_TRUE(still.save(QString::fromStdString(png)));
    ASSERT_TRUE(still.save(QString::fromStdString(jpg)));
    auto bytes = [](const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    auto write = [](const std::filesystem::path& p, const std::string& b) {
        std::ofstream(p, std::ios::binary) << b;
    };
    std::string noise(4096, '\0');
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 2654435761u) >> 13);
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    } cases[] = {
        {"random bytes.png", [&](const std::filesystem::path& p) { write(p, noise); }},
        {"cut.png", [&](const std::filesystem::path& p) { write(p, bytes(png).substr(0, 60)); }},
        {"cut.jpg", [&](const std::filesystem::path& p) { write(p, bytes(jpg).substr(0, 200)); }},
        {"folder.png", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir / c.name;
        c.make(path);
        FileManagerDefine::_tagFileInfo info;
        info.wstrThumbnailPath = path.wstring();
        log.clear();
        for (int twice = 0; twice < 2; ++twice)
            view->slotThumbnailOK(&info, FileManagerDefine::INFO_TYPE_TITLE);
        int said = 0;
        for (const LoggedLine& l : log.lines())
            said += l.text.find(path.string() + " cannot be shown (") != std::string::npos &&
                    l.text.find("the thumbnail is shown empty") != std::string::npos;
        EXPECT_EQ(said, 1) << log.size() << " lines";
        EXPECT_TRUE(view->thumbnailView()->isVisible());
        EXPECT_TRUE(thumbnail().isNull());
    }
    std::filesystem::remove_all(dir);
    UNINIT_LOGGING();
}

// A movie's raw thumbnail that cannot be read (a folder in its place, an empty file) is said once and
// shows an empty thumbnail, not the picture of the movie selected before; one of another size is said
// once and shows what it holds.
TEST_F(ExplorerViewTest, ADamagedMovieThumbnailIsSaidOnceAndNeverShowsTheMovieBefore) {
    INIT_LOGGING(L"subpanel_filemanager_tests");
    const std::filesystem::path dir = std::filesystem::path(QDir::tempPath().toStdString()) /
                                      ("explorer_raw_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto raw = [](const std::filesystem::path& p, size_t bytes, unsigned char value) {
        std::ofstream(p, std::ios::binary) << std::string(bytes, char(value));
    };
    const std::filesystem::path good = dir / "good.raw";
    raw(good, 240 * 135 * 4, 0x40);
    tap(FileManagerDefine::INFO_TYPE_MOVIE);
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        bool empty;
    } cases[] = {
        {"folder.raw", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }, true},
        {"empty.raw", [&](const std::filesystem::path& p) { raw(p, 0, 0); }, true},
        {"short.raw", [&](const std::filesystem::path& p) { raw(p, 240 * 4 * 10, 0x80); }, false},
        {"long.raw", [&](const std::filesystem::path& p) { raw(p, 240 * 135 * 4 + 7, 0x80); }, false},
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path path = dir / c.name;
        c.make(path);
        FileManagerDefine::_tagFileInfo before, info;
        before.wstrThumbnailPath = good.wstring();
        info.wstrThumbnailPath = path.wstring();
        log.clear();
        for (int twice = 0; twice < 2; ++twice) {
            view->slotThumbnailOK(&before, FileManagerDefine::INFO_TYPE_MOVIE);
            ASSERT_EQ(QColor(thumbnail().pixel(5, 5)), QColor(0x40, 0x40, 0x40));
            view->slotThumbnailOK(&info, FileManagerDefine::INFO_TYPE_MOVIE);
        }
        int said = 0;
        for (const LoggedLine& l : log.lines())
            said += l.text.find(path.string() + " cannot be shown (") != std::string::npos;
        EXPECT_EQ(said, 1) << log.size() << " lines";
        EXPECT_TRUE(view->thumbnailView()->isVisible());
        const QImage shown = thumbnail();
        if (c.empty) {
            EXPECT_TRUE(shown.isNull());
        } else {
            ASSERT_EQ(shown.size(), QSize(240, 135));
            EXPECT_EQ(QColor(shown.pixel(5, 5)), QColor(0x80, 0x80, 0x80));
        }
    }
    // A good one says nothing.
    log.clear();
    FileManagerDefine::_tagFileInfo info;
    info.wstrThumbnailPath = good.wstring();
    view->slotThumbnailOK(&info, FileManagerDefine::INFO_TYPE_MOVIE);
    for (const LoggedLine& l : log.lines())
        EXPECT_EQ(l.text.find("cannot be shown"), std::string::npos) << l.text;
    std::filesystem::remove_all(dir);
    UNINIT_LOGGING();
}

// The tab's texts follow the system language through the catalogue the library carries; a text holding
// "|" (the forbidden characters of a name) is translated whole.
TEST_F(ExplorerViewTest, TheChineseCatalogueTranslatesTheCategoriesAndTheForbiddenCharacters) {
    QTranslator chinese;
    ASSERT_TRUE(chinese.load(QStringLiteral(":/translations/subpanel_filemanager_cn.qm")));
    QCoreApplication::installTranslator(&chinese);
    view->changeSystemLanguage();
    EXPECT_EQ(view->button(FileManagerDefine::INFO_TYPE_TITLE)->text(), QStringLiteral("静态图像"));
    EXPECT_EQ(view->button(FileManagerDefine::INFO_TYPE_MOVIE)->text(), QStringLiteral("影片"));
    EXPECT_EQ(QCoreApplication::translate("FileManagerExplorerFileListWidget",
                                          "The following characters cannot be entered.\n"
                                          "\\ / : , ; * ? \" < > | [ ] = ."),
              QStringLiteral("不能输入以下字符。\n\\ / : , ; * ? \" < > | [ ] = ."));
    QCoreApplication::removeTranslator(&chinese);
    view->changeSystemLanguage();
    EXPECT_EQ(view->button(FileManagerDefine::INFO_TYPE_TITLE)->text(), QStringLiteral("Still"));

    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/translations/subpanel_filemanager_en.qm")));
}
