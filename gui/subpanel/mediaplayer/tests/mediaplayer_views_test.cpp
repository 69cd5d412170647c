// The media player's views on a private X server: the tab over a recording controller (fader snaps and
// tips, times, seeking, thumbnails, the info panel), the open dialog's list model factory (tree, growing
// names, rename order, disabled folder) and file list (view state across reloads, current entry, growing
// files), and the dialog's selection and resolution. The tab's screen is kept as a PNG for a person.
#include <subpanelmediaplayer/MediaPlayerOpenDialog.h>
#include <subpanelmediaplayer/MediaPlayerOpenFactory.h>
#include <subpanelmediaplayer/MediaPlayerOpenFileListWidget.h>
#include <subpanelmediaplayer/SubMediaPlayerController.h>
#include <subpanelmediaplayer/SubMediaPlayerWidget.h>

#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXModelItem.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The private X server and the application are the wire test file's (one environment per program).

namespace {

// The tab's controller, recording what the tab asks of it.
class RecordingController : public ISubMediaPlayerController {
public:
    void setSubPanelFactoryInstance(SubPanelFactory*) override {}
    void getUCSLastData() override {}
    void getUCSPlayStatus() override { ++statusAsked; }
    const _tagMediaFileInfo* getMediaFileInfo() override { return &file; }
    const _tagMediaPlayInfo* getMediaPlayInfo() override { return &play; }
    float getAudioFaderValue() override { return level; }
    void setAudioFaderValue(float v) override { level = v; }
    void deleteFile(FileManagerDefine::_emINFO_TYPE, std::wstring, bool) override {}
    void execOpen(FileManagerDefine::_tagFileInfo*, MediaPlayDefine::_emMediaPlayFileType) override {}
    void execClose() override {}
    void execPlay(int exec) override { plays.push_back(exec); }
    void execSeek(long position) override { seeks.push_back(position); }
    void execAudioFader(int l) override { faders.push_back(l); }
    void setEmbeddedPGMInputId(int id) override { pgm = id; }
    bool isEmbeddedPGMInputId_MediaPlayer() override { return pgm == 8; }
    void setOpenRequest(bool) override {}
    bool lacksPlayerInput() const override { return noInput; }

    bool noInput = false;
    _tagMediaFileInfo file;
    _tagMediaPlayInfo play;
    float level = 194.f;
    int pgm = -1;
    int statusAsked = 0;
    std::vector<int> plays, faders;
    std::vector<long> seeks;
};

constexpr long long kSecond = 1000000000LL;

class TabTest : public ::testing::Test {
protected:
    void SetUp() override {
        mFont.setPixelSize(24);
        mTab = std::make_unique<SubMediaPlayerWidget>(&mFont, nullptr);
        mTab->setSubMediaPlayerController(&mController);
        mTab->move(0, 0);
        mTab->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mTab.get(), 30000));
    }
    void TearDown() override {
        mTab.reset();
        ISubMediaPlayerDialogController::clearInstance();
    }
    void openClip(int type, bool audio) {
        mController.file = _tagMediaFileInfo();
        mController.file.isOpen = true;
        mController.file.name = L"clip";
        mController.file.fileType = type;
        mController.file.hasAudio = audio;
        mController.play = _tagMediaPlayInfo();
        emit mController.signalMediaFileUpdate();
        emit mController.signalMediaPlayUpdate();
    }
    void playing(long long position, long long duration, bool isPlaying) {
        mController.play = {true, isPlaying, duration, position, duration - position};
        emit mController.signalMediaPlayUpdate();
    }
    // The first pixel of the thumbnail scene's picture, and its size.
    QImage thumbnail() const {
        for (QGraphicsItem* i : mTab->thumbnailScene()->items())
            if (auto* p = dynamic_cast<QGraphicsPixmapItem*>(i))
                return p->pixmap().toImage();
        return QImage();
    }

    QFont mFont;
    RecordingController mController;
    std::unique_ptr<SubMediaPlayerWidget> mTab;
};

TEST_F(TabTest, TheFaderSnapsToZeroDbAndSilenceAndTipsItsDb) {
    openClip(MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE, true);
    ASSERT_TRUE(mTab->fader()->isEnabled());
    struct Case {
        int moved, sent;
    } cases[] = {{192, 194}, {193, 194}, {195, 194}, {196, 194}, {1, 0},    {2, 0},
                 {3, 0},     {4, 4},     {191, 191}, {197, 197}, {255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moved);
        mController.faders.clear();
        mTab->fader()->setValue(c.moved);
        ASSERT_FALSE(mController.faders.empty());
        EXPECT_EQ(mController.faders.back(), c.sent);
        EXPECT_EQ(mTab->fader()->value(), c.sent);
        mTab->fader()->setValue(100);
    }
    struct Tip {
        int position;
        const char* text;
    } tips[] = {{0, "-\u221e"}, {13, "-66.8dB"}, {194, "0dB"}, {255, "+10dB"}, {133, "-10dB"}};
    for (const Tip& t : tips) {
        mTab->fader()->setSliderPosition(t.position);
        mTab->slotOnDrawHighEqTip(mTab->fader());
        EXPECT_EQ(mTab->lastTipText(), QString::fromUtf8(t.text)) << t.position;
    }
    // A level from the controller is shown without being sent back.
    mController.faders.clear();
    mController.level = 120.7f;
    emit mController.signalAudioFaderUpdate();
    EXPECT_EQ(mTab->fader()->value(), 120);
    EXPECT_TRUE(mController.faders.empty());
    // The programme's embedded audio from the player input keeps the fader off.
    mController.pgm = 8;
    openClip(MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE, true);
    EXPECT_FALSE(mTab->fader()->isEnabled());
}

// The fader's scale marks stand on both sides of its groove, one pair per label, and none in the
// fader's corner, where a mark with no side would land (a stray dash above "+10").
TEST_F(TabTest, TheFaderScaleMarksStandBesideTheGroove) {
    VXSLider* fader = mTab->fader();
    const QRect groove = fader->grooveRect();
    const QList<QRect>& marks = fader->getRectList();
    ASSERT_EQ(marks.size(), 12);
    int left = 0, right = 0;
    for (const QRect& m : marks) {
        SCOPED_TRACE(QStringLiteral("%1,%2").arg(m.x()).arg(m.y()).toStdString());
        EXPECT_NE(m.topLeft(), QPoint(0, 0));
        EXPECT_TRUE(m.right() < groove.left() || m.left() > groove.right());
        (m.right() < groove.left() ? left : right) += 1;
    }
    EXPECT_EQ(left, 6);
    EXPECT_EQ(right, 6);
}

TEST_F(TabTest, TimesShowRoundedSecondsAndTheSliderRunsInMilliseconds) {
    struct Case {
        long long ns;
        const char* text;
    } cases[] = {{3723600000000LL, "01:02:04"},
                 {400000000LL, "00:00:00"},
                 {59500000000LL, "00:01:00"},
                 {86399 * kSecond, "23:59:59"},
                 {86400 * kSecond, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(SubMediaPlayerWidget::timeText(c.ns), QString(c.text)) << c.ns;

    openClip(MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE, true);
    EXPECT_FALSE(mTab->seekSlider()->isEnabled());
    EXPECT_FALSE(mTab->playButton()->isEnabled());
    playing(3723600000000LL, 7200 * kSecond, false);
    EXPECT_EQ(mTab->positionLabel()->text(), "01:02:04");
    EXPECT_EQ(mTab->durationLabel()->text(), "02:00:00");
    EXPECT_EQ(mTab->remainingLabel()->text(), "00:57:56");
    EXPECT_TRUE(mTab->playButton()->isEnabled());

    playing(10 * kSecond, 90 * kSecond, false);
    EXPECT_TRUE(mTab->seekSlider()->isEnabled());
    EXPECT_EQ(mTab->seekSlider()->maximum(), 90000);
    EXPECT_EQ(mTab->seekSlider()->value(), 10000);
    // The update from the record is not taken for a move: nothing is sought.
    const int asked = mController.statusAsked;
    // Three status polls span at least one slider timer tick.
    ASSERT_TRUE(QTest::qWaitFor([&] { return mController.statusAsked >= asked + 3; }, 5000));
    EXPECT_TRUE(mController.seeks.empty());

    // Paused: a press neither pauses nor resumes; the value is sought by the slider timer.
    mTab->slotPlaySliderPressed();
    mTab->seekSlider()->setValue(45000);
    mTab->slotPlaySliderReleased();
    EXPECT_TRUE(mController.plays.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mController.seeks.empty(); }, 5000));
    EXPECT_EQ(mController.seeks.front(), 45000L * 1000000L);

    // Playing: the press pauses, the release seeks the new value and plays again.
    playing(45 * kSecond, 90 * kSecond, true);
    mController.seeks.clear();
    mTab->slotPlaySliderPressed();
    playing(46 * kSecond, 90 * kSecond, false);
    EXPECT_EQ(mTab->seekSlider()->value(), 45000); // held: the record does not move it
    mTab->seekSlider()->setValue(60000);
    mTab->slotPlaySliderReleased();
    ASSERT_EQ(mController.plays.size(), 2u);
    EXPECT_EQ(mController.plays[0], MEDIA_PLAY_EXEC_PAUSE);
    EXPECT_EQ(mController.plays[1], MEDIA_PLAY_EXEC_PLAY);
    ASSERT_FALSE(mController.seeks.empty());
    EXPECT_EQ(mController.seeks.front(), 60000L * 1000000L);

    // The play button toggles, but not when released outside it.
    mController.plays.clear();
    mTab->slotPlayButtonReleased(true);
    EXPECT_TRUE(mController.plays.empty());
    mTab->slotPlayButtonReleased(false);
    ASSERT_EQ(mController.plays.size(), 1u);
    EXPECT_EQ(mController.plays[0], MEDIA_PLAY_EXEC_TOGGLE);
}

TEST_F(TabTest, AShortRawThumbnailDoesNotShowThePreviousClipsPixels) {
    testing_support::TempRootGuard root;
    const QString full = QString::fromStdString(root.root().string()) + "/full.thm";
    const QString shortOne = QString::fromStdString(root.root().string()) + "/short.thm";
    {
        QFile f(full);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(240 * 135 * 4, '\xff'));
        QFile s(shortOne);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(QByteArray(240 * 4, '\x80')); // one row
    }
    openClip(MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE, true);
    mController.file.thumbnailPath = full.toStdWString();
    emit mController.signalMediaFileUpdate();
    QImage first = thumbnail();
    ASSERT_EQ(first.size(), QSize(240, 135));
    EXPECT_EQ(first.pixel(120, 100) & 0xffffff, 0xffffffu);
    mController.file.thumbnailPath = shortOne.toStdWString();
    emit mController.signalMediaFileUpdate();
    QImage second = thumbnail();
    ASSERT_EQ(second.size(), QSize(240, 135));
    EXPECT_EQ(second.pixel(10, 0) & 0xffffff, 0x808080u);
    EXPECT_EQ(second.pixel(120, 100) & 0xffffff, 0u);
    EXPECT_TRUE(mTab->thumbnailView()->isVisible());
    // Stills keep the info panel hidden; clips show it.
    EXPECT_TRUE(mTab->infoPanel()->isVisible());
    openClip(MediaPlayDefine::MEDIA_PLAY_FILE_TITLE, false);
    EXPECT_FALSE(mTab->infoPanel()->isVisible());
    EXPECT_FALSE(mTab->thumbnailView()->isVisible());
}

TEST_F(TabTest, TheTabDrawsItsClipAsAPersonSeesIt) {
    openClip(MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE, true);
    mController.file.videoCodec = L"H.264";
    mController.file.frameRate = L"29.97 fps";
    mController.file.frameSize = L"1920x1080";
    mController.file.hasVideo = true;
    mController.file.audioCodec = L"AAC";
    mController.file.sampleRate = L"48000Hz";
    emit mController.signalMediaFileUpdate();
    playing(45 * kSecond, 90 * kSecond, true);
    QCoreApplication::processEvents();
    const QImage shot = mTab->grab().toImage();
    const QString dir = QStringLiteral(MEDIAPLAYER_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    ASSERT_TRUE(shot.save(dir + "/mediaplayer_tab.png"));
    EXPECT_EQ(mTab->fileNameField()->text(), "clip");
    EXPECT_EQ(mTab->fileNameCaption()->text(), "File Name:");
    // The info panel's background is the panel's grey, and the slider sits in the middle.
    const QPoint inside = mTab->infoPanel()->geometry().center() + QPoint(0, 60);
    EXPECT_EQ(QColor(shot.pixel(inside)).red(), 51);
    EXPECT_EQ(mTab->seekSlider()->value(), 45000);
    mTab->changeSystemLagnuage();
    EXPECT_EQ(mTab->fileNameCaption()->text(), "File Name");
}

// A clip named while the project has no media player input: the play button stays disabled and the
// time row says why; once the transport can be used the note goes.
TEST_F(TabTest, WithoutAMediaPlayerInputTheTabSaysWhyPlayIsDisabled) {
    openClip(MediaPlayDefine::MEDIA_PLAY_FILE_MOVIE, true);
    EXPECT_FALSE(mTab->noInputNote()->isVisible()); // not known yet: no word
    QCoreApplication::processEvents();
    const QImage before = mTab->grab().toImage();
    mController.noInput = true;
    emit mController.signalMediaPlayUpdate();
    QCoreApplication::processEvents();
    EXPECT_FALSE(mTab->playButton()->isEnabled());
    ASSERT_TRUE(mTab->noInputNote()->isVisible());
    EXPECT_TRUE(mTab->noInputNote()->text().contains("Media Player"));
    EXPECT_TRUE(mTab->noInputNote()->text().contains("input list"));
    const QImage shot = mTab->grab().toImage();
    const QString dir = QStringLiteral(MEDIAPLAYER_SCREENSHOT_DIR);
    QDir().mkpath(dir);
    ASSERT_TRUE(shot.save(dir + "/mediaplayer_no_input.png"));
    // The note is drawn: its text changes the time row, whose other labels are hidden.
    const QRect row = mTab->noInputNote()->geometry();
    int drawn = 0;
    for (int y = row.top(); y <= row.bottom(); ++y)
        for (int x = row.left(); x <= row.right(); ++x)
            drawn += shot.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    EXPECT_GT(drawn, 500);
    mController.noInput = false;
    playing(0, 90 * kSecond, false);
    EXPECT_FALSE(mTab->noInputNote()->isVisible());
    EXPECT_TRUE(mTab->playButton()->isEnabled());
}

// ---- the list model factory ---------------------------------------------------------------------

FileManagerDefine::_tagFileInfo entry(int id, int parent, const wchar_t* name, bool folder = false) {
    FileManagerDefine::_tagFileInfo e;
    e.iID = id;
    e.iParentID = parent;
    e.wstrName = name;
    e.wstrThumbnailPath = std::wstring(L"/t/") + name;
    e.bIsFolder = folder;
    e.iYear = 2026;
    e.iMonth = 12;
    e.iDay = id % 28 + 1;
    e.iHour = 10;
    e.iMinute = 0;
    e.iSecond = 0;
    return e;
}

FileManagerDefine::_tagFileParam container(std::vector<FileManagerDefine::_tagFileInfo> entries) {
    FileManagerDefine::_tagFileParam p;
    p.num = static_cast<int>(entries.size());
    p.size = p.num;
    p.fileList = std::move(entries);
    return p;
}

// The names the factory's tree yields, depth first.
std::vector<std::wstring> walk(MediaPlayerOpenFactory& f, void* node = nullptr) {
    std::vector<std::wstring> out;
    for (void* n = f.getChildNode(node); n; n = f.getNextNode(n)) {
        out.push_back(static_cast<FileManagerDefine::_tagFileInfo*>(n)->wstrName);
        for (const std::wstring& c : walk(f, n))
            out.push_back(L"  " + c);
    }
    return out;
}

TEST(OpenFactory, BuildsTheTreeByParentAndLeavesOutGrowingBaseNames) {
    FileManagerDefine::_tagFileParam p =
        container({entry(1, -1, L"News", true), entry(2, -1, L"clip01.mp4"), entry(3, 1, L"one.png"),
                   entry(4, -1, L"clip01"), entry(5, -1, L"clip01.old.mp4")});
    MediaPlayerOpenFactory f(nullptr);
    f.importFileExplorerSourceData(&p, FileManagerDefine::INFO_TYPE_RECORDING);
    EXPECT_EQ(walk(f), (std::vector<std::wstring>{L"News", L"  one.png", L"clip01.mp4", L"clip01",
                                                  L"clip01.old.mp4"}));
    EXPECT_EQ(f.minColumnCount(), 2);
    EXPECT_EQ(f.getColumnDataType(0), VXModelDataFactory::VXDataType_Name);
    EXPECT_EQ(f.getColumnDataType(1), VXModelDataFactory::VXDataType_DateTime);
    EXPECT_EQ(f.getColumnDataType(2), VXModelDataFactory::VXDataType_None);
    EXPECT_EQ(f.getNextNode(nullptr), nullptr);

    f.importFileExplorerSourceData2(&p, FileManagerDefine::INFO_TYPE_RECORDING, {QStringLiteral("clip01")});
    EXPECT_EQ(walk(f), (std::vector<std::wstring>{L"News", L"  one.png", L"clip01.old.mp4"}));

    // A rename keeps the given ids in their order, once.
    f.setIsRename(true);
    f.setCurrItemList({5, 2, 99});
    f.importFileExplorerSourceData(&p, FileManagerDefine::INFO_TYPE_RECORDING);
    EXPECT_EQ(walk(f), (std::vector<std::wstring>{L"clip01.old.mp4", L"clip01.mp4"}));
    f.importFileExplorerSourceData(&p, FileManagerDefine::INFO_TYPE_RECORDING);
    EXPECT_EQ(walk(f).size(), 5u);

    // A container that counts more entries than it holds is read within its array.
    FileManagerDefine::_tagFileParam lying = container({entry(1, -1, L"a")});
    lying.num = 1000;
    f.importFileExplorerSourceData(&lying, FileManagerDefine::INFO_TYPE_TITLE);
    EXPECT_EQ(walk(f).size(), 1u);
}

TEST(OpenFactory, TheTitlersOpenFolderIsNeitherEditableNorMarked) {
    VXTreeModel model;
    model.setDefaultAttribute(45, 2, 0);
    model.setItemType(VXModelItem::VXModelItemType_TreeData);
    FileManagerDefine::_tagFileParam p = container({entry(1, -1, L"News", true), entry(2, -1, L"Sport", true),
                                                    entry(3, -1, L"clip.png"), entry(4, 2, L"inner.png")});
    auto* f = new MediaPlayerOpenFactory(&model);
    f->setDisablePath(L"News");
    f->importFileExplorerSourceData(&p, FileManagerDefine::INFO_TYPE_TITLE);
    model.setFactory(f);
    struct Case {
        int id;
        bool editable, marked;
    } cases[] = {{1, false, false}, {2, true, true}, {3, true, true}, {4, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const QList<QModelIndex> at = model.indexesByData(&p.fileList[static_cast<size_t>(c.id - 1)]);
        ASSERT_EQ(at.size(), 2);
        EXPECT_EQ(model.getAttribute(34, at[0]).toBool(), c.editable);
        EXPECT_FALSE(model.getAttribute(34, at[1]).toBool());
        EXPECT_EQ(model.getAttribute(37, at[0]).toBool(), c.marked);
        EXPECT_EQ(model.getAttribute(36, at[0]).toInt(), 64);
        EXPECT_EQ(model.getAttribute(0, at[1]).toString(),
                  QString("2026-12-%1 10:00").arg(c.id % 28 + 1, 2, 10, QLatin1Char('0')));
    }
}

// ---- the file list ------------------------------------------------------------------------------

class FileListTest : public ::testing::Test {
protected:
    void SetUp() override {
        mFont.setPixelSize(24);
        mList = std::make_unique<MediaPlayerOpenFileListWidget>(&mFont, nullptr);
        mList->setCurrView(FileManagerDefine::INFO_TYPE_RECORDING);
        mList->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mList.get(), 30000));
    }
    QModelIndex indexOf(int id) {
        for (const QModelIndex& i : mList->treeView()->getAllModelIndex()) {
            auto* e = static_cast<FileManagerDefine::_tagFileInfo*>(mList->treeView()->getIndexData(i));
            if (e && e->iID == id)
                return i;
        }
        return QModelIndex();
    }
    std::vector<int> ids() {
        std::vector<int> out;
        for (const QModelIndex& i : mList->treeView()->getAllModelIndex())
            if (auto* e = static_cast<FileManagerDefine::_tagFileInfo*>(mList->treeView()->getIndexData(i)))
                out.push_back(e->iID);
        return out;
    }

    // The entries the list announces, in order.
    void collect() {
        QObject::connect(mList.get(), &MediaPlayerOpenFileListWidget::signalRowSelect, mList.get(),
                         [this](FileManagerDefine::_tagFileInfo* node, FileManagerDefine::_emINFO_TYPE) {
                             rows.push_back(node);
                         });
    }

    QFont mFont;
    std::unique_ptr<MediaPlayerOpenFileListWidget> mList;
    std::vector<FileManagerDefine::_tagFileInfo*> rows;
};

TEST_F(FileListTest, AReloadKeepsExpandedFoldersAndTheCurrentEntry) {
    FileManagerDefine::_tagFileParam first =
        container({entry(1, -1, L"Folder", true), entry(2, 1, L"inside.mxf"), entry(3, -1, L"clip.mxf"),
                   entry(4, -1, L"b.mxf")});
    mList->setFileSource(&first);
    collect();
    mList->treeView()->expand(indexOf(1));
    ASSERT_TRUE(mList->treeView()->isExpanded(indexOf(1)));
    mList->treeView()->setCurrentIndex(indexOf(3));
    mList->slotClicked(indexOf(3));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), &first.fileList[2]);

    // The recording starts: the list saves its state and asks again; the reply has new records.
    mList->slotRecordingOrStreamingIsStart(true, QStringLiteral("b"));
    EXPECT_TRUE(mList->isReloadPending());
    FileManagerDefine::_tagFileParam second =
        container({entry(1, -1, L"Folder", true), entry(2, 1, L"inside.mxf"), entry(3, -1, L"clip.mxf"),
                   entry(4, -1, L"b.mxf")});
    mList->setFileSource(&second);
    EXPECT_FALSE(mList->isReloadPending());
    EXPECT_TRUE(mList->treeView()->isExpanded(indexOf(1)));
    // The growing clip is left out.
    EXPECT_EQ(indexOf(4), QModelIndex());
    rows.clear();
    mList->getThumbnailPath();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front(), &second.fileList[2]);

    // A second start notice with the same name adds nothing; one stop notice clears all and brings the
    // clip back.
    mList->slotRecordingOrStreamingIsStart(true, QStringLiteral("b"));
    mList->slotRecordingOrStreamingIsStart(true, QStringLiteral("c"));
    EXPECT_EQ(mList->growingFileNames(), (QList<QString>{"b", "c"}));
    mList->slotRecordingOrStreamingIsStart(false, QString());
    EXPECT_TRUE(mList->growingFileNames().isEmpty());
    mList->setFileSource(&second);
    EXPECT_NE(indexOf(4), QModelIndex());

    // A reload in which the current entry is gone announces none.
    FileManagerDefine::_tagFileParam third = container({entry(7, -1, L"new.mxf")});
    mList->updateFileDateInfo();
    mList->setFileSource(&third);
    rows.clear();
    mList->getThumbnailPath();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front(), nullptr);
}

TEST_F(FileListTest, AnEmptyCategoryKeepsTheStateForTheNextListAndBadIdsEndTheAnnouncement) {
    FileManagerDefine::_tagFileParam first =
        container({entry(1, -1, L"Folder", true), entry(2, 1, L"in.mxf")});
    mList->setFileSource(&first);
    mList->treeView()->expand(indexOf(1));
    mList->updateFileDateInfo();
    mList->clearTableData();
    EXPECT_TRUE(ids().empty());
    EXPECT_TRUE(mList->isReloadPending());
    FileManagerDefine::_tagFileParam again =
        container({entry(1, -1, L"Folder", true), entry(2, 1, L"in.mxf")});
    mList->setFileSource(&again);
    EXPECT_TRUE(mList->treeView()->isExpanded(indexOf(1)));

    collect();
    FileManagerDefine::_tagFileParam bad = container({entry(10000000, -1, L"x.mxf"), entry(5, -1, L"y.mxf")});
    mList->setFileSource(&bad);
    mList->slotClicked(indexOf(5));
    rows.clear();
    mList->getThumbnailPath();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front(), nullptr);
}

// An empty category shows the same two columns, Name and Date, as a filled one: no third header
// column without a name.
TEST_F(FileListTest, AnEmptyCategoryShowsTheNameAndDateColumnsOnly) {
    auto columns = [this] {
        return static_cast<QAbstractItemModel*>(mList->treeView()->model())->columnCount(QModelIndex());
    };
    FileManagerDefine::_tagFileParam filled = container({entry(1, -1, L"clip.mxf")});
    mList->setFileSource(&filled);
    EXPECT_EQ(columns(), 2);
    mList->clearTableData();
    EXPECT_EQ(columns(), 2);
    EXPECT_EQ(mList->treeView()->header()->count(), 2);
}

TEST_F(FileListTest, TheTitlersOpenFolderLosesItsCheckBoxAndIsCheckedAgainAfterItCloses) {
    // Title reloads need the dialog controller (it has no factory here: the requests go nowhere).
    ASSERT_NE(ISubMediaPlayerDialogController::getInstance(), nullptr);
    mList->setCurrView(FileManagerDefine::INFO_TYPE_TITLE);
    FileManagerDefine::_tagFileParam first =
        container({entry(1, -1, L"News", true), entry(2, 1, L"one.png"), entry(3, -1, L"Sport", true)});
    mList->setFileSource(&first);
    mList->treeView()->setCheckState({indexOf(1), indexOf(3)}, Qt::Checked);
    ASSERT_TRUE(mList->treeView()->getCheckable(indexOf(1)));

    mList->slotFolderOpenStatusNotify(L"/data/Title/TitleResources/News");
    EXPECT_FALSE(mList->treeView()->getCheckable(indexOf(1)));
    EXPECT_TRUE(mList->treeView()->getCheckable(indexOf(3)));

    // The titler closes it: the list saves its state once for two notices and reloads; the reply checks
    // the folder again.
    mList->slotFolderCloseStatusNotify(L"/data/Title/TitleResources/News");
    EXPECT_TRUE(mList->isReloadPending());
    mList->treeView()->setCheckState({indexOf(3)}, Qt::Unchecked);
    mList->slotUpdateTitlerOrderNotify();
    FileManagerDefine::_tagFileParam second =
        container({entry(1, -1, L"News", true), entry(2, 1, L"one.png"), entry(3, -1, L"Sport", true)});
    mList->setFileSource(&second);
    EXPECT_FALSE(mList->isReloadPending());
    EXPECT_EQ(mList->treeView()->getCheckState(indexOf(1)), Qt::Checked);
    EXPECT_EQ(mList->treeView()->getCheckState(indexOf(3)), Qt::Checked);
    EXPECT_TRUE(mList->treeView()->getCheckable(indexOf(1)));
    ISubMediaPlayerDialogController::clearInstance();
}

// ---- the open dialog ----------------------------------------------------------------------------

TEST(OpenDialog, ASelectionEnablesOkAndShowsTheResolutionOfItsCategory) {
    QFont font;
    font.setPixelSize(24);
    MediaPlayerOpenDialog dialog(&font, nullptr);
    EXPECT_EQ(dialog.size(), QSize(1106, 682));
    EXPECT_EQ(dialog.currentViewType(), FileManagerDefine::INFO_TYPE_MOVIE);
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    struct Case {
        FileManagerDefine::_emINFO_TYPE view;
        const char* resolution;
    } cases[] = {{FileManagerDefine::INFO_TYPE_TITLE, "1920 x 1080"},
                 {FileManagerDefine::INFO_TYPE_RECORDING, "1920 x 1080"},
                 {FileManagerDefine::INFO_TYPE_STREAMING, "960 x 540"}};
    testing_support::TempRootGuard root;
    const QString picture = QString::fromStdString(root.root().string()) + "/p.png";
    QImage(64, 36, QImage::Format_RGB32).save(picture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        // A release outside the button changes nothing.
        emit dialog.categoryButton(c.view)->signalReleased(true, 0);
        EXPECT_NE(dialog.currentViewType(), c.view);
        emit dialog.categoryButton(c.view)->signalReleased(false, 0);
        EXPECT_EQ(dialog.currentViewType(), c.view);
        FileManagerDefine::_tagFileInfo folder = entry(1, -1, L"F", true);
        dialog.slotThumbnailOK(&folder, c.view);
        EXPECT_FALSE(dialog.okButton()->isEnabled());
        EXPECT_TRUE(dialog.resolutionLabel()->text().isEmpty());
        FileManagerDefine::_tagFileInfo file = entry(2, -1, L"p.png");
        file.wstrThumbnailPath = picture.toStdWString();
        dialog.slotThumbnailOK(&file, c.view);
        EXPECT_TRUE(dialog.okButton()->isEnabled());
        EXPECT_EQ(dialog.resolutionLabel()->text(), c.resolution);
        // A report from a list that is not shown is ignored.
        dialog.slotThumbnailOK(nullptr, FileManagerDefine::INFO_TYPE_MOVIE);
        EXPECT_EQ(dialog.resolutionLabel()->text(), c.resolution);
    }
    // OK accepts the remembered selection; an entry with id 100000 is shown but not remembered.
    FileManagerDefine::_tagFileInfo file = entry(2, -1, L"p.png");
    dialog.slotThumbnailOK(&file, FileManagerDefine::INFO_TYPE_STREAMING);
    FileManagerDefine::_tagFileInfo shown = entry(100000, -1, L"q.png");
    dialog.slotThumbnailOK(&shown, FileManagerDefine::INFO_TYPE_STREAMING);
    dialog.slotOKCheckOK();
    EXPECT_EQ(dialog.getCurrSelectedRow(), &file);
    EXPECT_EQ(dialog.getCurrSelectedViewType(), FileManagerDefine::INFO_TYPE_STREAMING);
    dialog.slotCancelCheckOK();
    EXPECT_EQ(dialog.getCurrSelectedRow(), nullptr);
}

} // namespace
