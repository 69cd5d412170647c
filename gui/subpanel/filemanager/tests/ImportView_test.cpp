// The import view over the real disk and import controllers, with the back-end's file manager and
// removable-device services played by the shared Python peer (fm_peer.py) and the USB stick by a
// folder of the temporary root that the peer "mounts" at "/media". Every mount, unmount, import and
// choice is read back as the peer decoded it. The message centre is a stand-in that records what the
// view posts and lets the test close the boxes.
#include <subpaneltest/FmWireSupport.h>

#include <subpanelfilemanager/FileManagerImportWidget.h>

#include <subpanelshell/SubMessageController.h>

#include <xvfb/QtEnvironment.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>
#include <vxtoolkit/VXWidgets.h>

#include <QDir>
#include <QFontDatabase>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTest>

#include <cmath>

#include <filesystem>
#include <fstream>

using namespace fmtest;
using W = FileManagerImportWidget;

static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {

struct Post {
    int id;
    int box;
    QString text;
};

class Messages : public ISubMessageController {
public:
    void initialize(SubPanelFactory*) override {}
    void postMessage(MessageDef::Message_ID id) override { posts.push_back({id, -1, {}}); }
    void postMessage(MessageDef::Message_ID id, QString text) override { posts.push_back({id, -1, text}); }
    void postMessage(MessageDef::Message_ID id, QString text, QString) override {
        posts.push_back({id, -1, text});
    }
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType box, QString text) override {
        posts.push_back({id, box, text});
    }
    void showBar(bool) override {}
    void close(int id, int type) {
        MessageDefine::tagCloseParam p;
        p.messageID = id;
        p.closeType = type;
        emit signalCloseMessage(p);
    }
    std::vector<int> ids() const {
        std::vector<int> v;
        for (const Post& p : posts)
            v.push_back(p.id);
        return v;
    }
    // The texts of the progress box in posting order.
    QStringList progress() const {
        QStringList v;
        for (const Post& p : posts)
            if (p.id == MessageDef::ID_0004)
                v << p.text;
        return v;
    }
    std::vector<Post> posts;
};

constexpr const char* kStick = "/dev/disk/by-id/usb-STICK";
constexpr const char* kDev = "IRemoteDeviceController";
constexpr const char* kFm = "IFileManagerController";

void writePng(const std::filesystem::path& p, const QImage& img) {
    std::filesystem::create_directories(p.parent_path());
    ASSERT_TRUE(img.save(QString::fromStdString(p.string()), "PNG")) << p;
}
QImage solid(int w, int h, QColor c, QImage::Format f = QImage::Format_RGB32) {
    QImage i(w, h, f);
    i.fill(c);
    return i;
}
void touch(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << "x";
}

class ImportViewTest : public FmWireTest {
protected:
    void SetUp() override {
        FmWireTest::SetUp();
        if (HasFatalFailure())
            return;
        stick = root.root() / "media";
        std::filesystem::create_directories(stick);
        font.setPixelSize(24);
        view = std::make_unique<W>(&font, nullptr);
        view->setMessageController(&messages);
        ASSERT_TRUE(view->initialize());
        // The constructor asked for the free space before the controllers were bound: a disk with room.
        view->updateLocalDiskRemainInfo();
        peer.call(kFm, "getRemainDisk");
        peer.reply("fm", "getRemainDiskCallBack",
                   {{"clientID", 11}, {"remainDiskSize", 5e8}, {"usedDiskPercent", 0.5}});
        ASSERT_TRUE(waitFor([&] { return view->remainLabel()->text() == "Remain: 500.0GB"; }));
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), 30000));
    }
    void TearDown() override {
        view.reset();
        FmWireTest::TearDown();
    }
    QString sys(const std::string& rel) const {
        return QString::fromStdString((rel.empty() ? stick : stick / rel).string());
    }
    void deviceList(const QJsonArray& devices) {
        ASSERT_FALSE(peer.call(kDev, "getDeviceList").contains("missing")) << peer.pending();
        peer.reply("dev", "getDeviceListCallBack",
                   {{"clientID", 12}, {"num", devices.size()}, {"size", 0}, {"deviceList", devices}});
    }
    static QJsonObject device(const char* name, bool mountable) {
        return QJsonObject{{"devicePath", QStringLiteral("/dev/disk/by-id/usb-%1").arg(name)},
                           {"deviceName", name},
                           {"fsType", "vfat"},
                           {"mountable", mountable ? 1 : 0}};
    }
    // Answers one mount request of the stick; returns what the view asked for.
    QJsonObject serveMount(int result = 0) {
        const QJsonObject m = peer.call(kDev, "mountUFD");
        peer.reply("dev", "mountDeviceCallback",
                   {{"clientID", 12}, {"deviceUUID", kStick}, {"mountPath", "/media"}, {"result", result}});
        return m;
    }
    // Takes the unmount request of an access and answers it with its tag.
    QJsonObject serveUnmount() {
        const QJsonObject u = peer.call(kDev, "unmount");
        peer.reply("dev", "umountDeviceCallback",
                   {{"clientID", 12},
                    {"unmountType", u.value("unmountType").toInt()},
                    {"path", "/media"},
                    {"result", 0}});
        return u;
    }
    // Presses the combo box, lets the stick be listed and chooses it: its root is listed.
    void chooseStick() {
        view->slotPopupShow();
        deviceList({device("STICK", true)});
        ASSERT_TRUE(waitFor([&] { return view->deviceCombo()->count() == 1; }));
        // As the toolkit does on a choice: the item becomes current, then activated is emitted.
        view->deviceCombo()->setCurrentIndex(0);
        view->slotComboboxDeviceIndexChanged(0);
        peer.call(kDev, "getCurrentMountPath");
        peer.reply("dev", "getCurrentMountPathCallback", {{"clientID", 12}, {"mountPath", ""}});
        const QJsonObject m = serveMount();
        EXPECT_EQ(m.value("writable").toInt(-1), 0);
        EXPECT_EQ(m.value("unmountType").toInt(), 2);
        EXPECT_EQ(m.value("deviceUUID").toString(), kStick);
        ASSERT_TRUE(waitFor([&] { return view->deviceUUID() == kStick; }));
        // A new mount path refreshes the device list without popping it up again.
        deviceList({device("STICK", true)});
        EXPECT_EQ(serveUnmount().value("unmountType").toInt(), 3);
        EXPECT_EQ(view->currentPath(), sys(""));
    }
    QModelIndex row(const QString& name) {
        VXTreeModel* m = view->deviceTable()->treeModel();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == name)
                return m->index(r, 0);
        return {};
    }
    QStringList rowNames() {
        QStringList v;
        VXTreeModel* m = view->deviceTable()->treeModel();
        for (int r = 0; r < m->rowCount(); ++r)
            v << m->index(r, 0).data().toString();
        return v;
    }
    // A tap on a row's name (toggle: on its box) with the mount cycle served.
    void tap(const QString& name, bool box = false) {
        const QModelIndex i = row(name);
        ASSERT_TRUE(i.isValid()) << name.toStdString() << " in " << rowNames().join(",").toStdString();
        if (box)
            view->deviceTable()->changeCheckState(i);
        view->slotDeviceClicked(i);
        serveMount();
        EXPECT_EQ(serveUnmount().value("unmountType").toInt(), 3) << name.toStdString();
        waitFor([] { return false; }, 50);
    }
    QImage preview() {
        const auto items = view->previewScene()->items();
        for (QGraphicsItem* i : items)
            if (auto* p = dynamic_cast<QGraphicsPixmapItem*>(i))
                return p->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        return {};
    }
    // Ticks n files of the stick's root in order and waits until the Import button is on.
    void tickFiles(const QStringList& names) {
        for (const QString& n : names)
            tap(n, true);
        ASSERT_TRUE(view->importButton()->isEnabled());
    }
    // Taps Import with the mount served; the stick stays mounted for the run.
    void tapImport() {
        view->slotBtnImportClick();
        serveMount();
        ASSERT_TRUE(waitFor([&] { return !view->importingFileList().isEmpty() || !messages.posts.empty(); }));
    }
    QJsonArray importedPaths(const char* method, int expected) {
        QJsonArray all;
        while (all.size() < expected) {
            const QJsonObject c = peer.call(kFm, method);
            if (c.contains("missing"))
                break;
            for (const auto& e : c.value("importList").toArray())
                all.append(e);
        }
        return all;
    }
    void error(const QJsonObject& values) { peer.reply("fm", "importErrorCallBack", values); }

    std::filesystem::path stick;
    QFont font;
    Messages messages;
    std::unique_ptr<W> view;
};

namespace {
// The contrast of a row's text against its ground as drawn: its brightest pixel against its commonest.
double contrastOf(VXTreeView* t, const QModelIndex& i) {
    t->repaint();
    const QImage rows = t->viewport()->grab().toImage();
    const QRect cell = t->visualRect(i);
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    QHash<QRgb, int> counts;
    QRgb commonest = 0;
    double brightest = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QRgb c = rows.pixel(x, y);
            if (++counts[c] > counts.value(commonest))
                commonest = c;
            brightest = std::max(brightest, luminance(c));
        }
    return (brightest + 0.05) / (luminance(commonest) + 0.05);
}
// Whether the row draws anything but its ground in the 40 pixels at its left end, where a folder's
// picture stands ahead of its name.
bool drawsLeftOfText(VXTreeView* t, const QModelIndex& i) {
    t->repaint();
    const QImage rows = t->viewport()->grab().toImage();
    const QRect cell = t->visualRect(i);
    const QRgb ground = rows.pixel(cell.right() - 2, cell.center().y());
    int drawn = 0;
    for (int y = cell.top() + 4; y <= cell.bottom() - 4; ++y)
        for (int x = cell.left(); x < cell.left() + 40; ++x)
            drawn += rows.pixel(x, y) != ground;
    return drawn > 100;
}
} // namespace

TEST_F(ImportViewTest, LibraryTablesShowTopLevelItemsAndPlaceNewTitlesAheadOfFolders) {
    view->updateLocalData();
    QJsonArray titles;
    for (int i = 0; i < 3; ++i)
        titles.append(fileRecord(10 + i, QStringLiteral("t%1.png").arg(i)));
    for (int i = 0; i < 2; ++i) {
        QJsonObject f = fileRecord(20 + i, QStringLiteral("folder%1").arg(i));
        f["bIsFolder"] = true;
        titles.append(f);
    }
    QJsonObject child = fileRecord(30, "inside.png");
    child["iParentID"] = 20;
    titles.append(child);
    peer.call(kFm, "initializeTitleList");
    peer.reply("fm", "initializeTitleListCallBack", {{"total", titles.size()}});
    peer.call(kFm, "getTitleList");
    peer.reply(
        "fm", "getTitleListCallBack",
        {{"clientID", 11}, {"transPos", 0}, {"num", titles.size()}, {"remainNum", 0}, {"fileList", titles}});
    VXTreeView* t = view->libraryTable(W::TITLETABLE);
    ASSERT_TRUE(waitFor([&] { return t->treeModel()->rowCount() == 5; })) << peer.pending();
    EXPECT_EQ(view->titleFolderCount(), 2);
    EXPECT_EQ(view->libraryItemIds(W::TITLETABLE), (QList<int>{10, 11, 12, 20, 21}));
    int folders = 0;
    for (int r = 0; r < 5; ++r) {
        const QModelIndex i = t->treeModel()->index(r, 0);
        EXPECT_GE(contrastOf(t, i), 4.5) << "row " << r << " against its ground";
        EXPECT_NE(i.data().toString(), "inside.png");
        if (t->treeModel()->getAttribute(35, i).toBool()) {
            ++folders;
            // A folder row shows its folder picture, left of its name (without one it reads as a heading).
            EXPECT_TRUE(drawsLeftOfText(t, i)) << r;
            EXPECT_GE(r, 3) << "folders trail the files";
        }
    }
    EXPECT_EQ(folders, 2);

    FileManagerDefine::_tagFileInfo added;
    added.iID = 40;
    added.wstrName = L"new.png";
    view->addRowToTitleTree(t, &added);
    EXPECT_EQ(t->treeModel()->index(3, 0).data().toString(), "new.png");
    view->addRowToTree(view->libraryTable(W::LOGOTABLE), &added);
    EXPECT_EQ(view->libraryTable(W::LOGOTABLE)->treeModel()->rowCount(), 1);

    // Releasing outside keeps the category; a release inside switches the table without a mount.
    view->categoryButtonPressed(W::LOGOTABLE);
    view->categoryButtonReleased(true, W::LOGOTABLE);
    EXPECT_EQ(view->currentTable(), W::TITLETABLE);
    view->categoryButtonPressed(W::LOGOTABLE);
    view->categoryButtonReleased(false, W::LOGOTABLE);
    EXPECT_EQ(view->currentTable(), W::LOGOTABLE);
    EXPECT_TRUE(view->libraryTable(W::LOGOTABLE)->isVisible());
    EXPECT_FALSE(t->isVisible());
    EXPECT_TRUE(peer.noCall(kDev, "mountUFD"));
}

TEST_F(ImportViewTest, TheRemainLineChoosesItsUnitBeforeRounding) {
    const struct {
        double kiloBytes;
        float used;
        const char* text;
        int bar;
    } cases[] = {{999999, 0.5f, "Remain: 1000.0MB", 50},
                 {1000000, 0.999f, "Remain: 1.0GB", 99},
                 {2.5e9, 0.0f, "Remain: 2.5TB", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        view->updateLocalDiskRemainInfo();
        peer.call(kFm, "getRemainDisk");
        peer.reply("fm", "getRemainDiskCallBack",
                   {{"clientID", 11}, {"remainDiskSize", c.kiloBytes}, {"usedDiskPercent", c.used}});
        ASSERT_TRUE(waitFor([&] { return view->remainLabel()->text() == c.text; }))
            << view->remainLabel()->text().toStdString();
        EXPECT_EQ(view->remainBar()->value(), c.bar);
    }
}

TEST_F(ImportViewTest, TheComboFollowsTheDeviceListAndEveryAccessMountsAndUnmounts) {
    // No device: ID_2019, the combo stays empty.
    view->slotPopupShow();
    deviceList({});
    ASSERT_TRUE(waitFor([&] { return !messages.posts.empty(); }));
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_2019);
    EXPECT_EQ(view->deviceCombo()->count(), 0);
    // Retry asks again; the refreshed list fills the combo.
    messages.close(MessageDef::ID_2019, MessageDefine::CLOSE_RETRY);
    deviceList({device("STICK", true)});
    ASSERT_TRUE(waitFor([&] { return view->deviceCombo()->count() == 1; }));

    // Only a device without a file system: ID_2008.
    messages.posts.clear();
    view->slotPopupShow();
    deviceList({device("RAW", false)});
    ASSERT_TRUE(waitFor([&] { return !messages.posts.empty(); }));
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_2008);
    EXPECT_EQ(view->deviceCombo()->count(), 0);

    touch(stick / "a.png");
    touch(stick / "Sub" / "b.png");
    touch(stick / "notes.txt");
    chooseStick();
    // The listing gives folders first; the table's date sort puts files ahead of folders.
    EXPECT_EQ(rowNames(), (QStringList{"a.png", "Sub"}));
    EXPECT_FALSE(view->returnButton()->isEnabled());

    // Opening a folder: the combo shows its name and is off, the return button on.
    tap("Sub");
    EXPECT_EQ(view->currentPath(), sys("Sub"));
    EXPECT_EQ(view->deviceCombo()->currentText(), "Sub");
    EXPECT_FALSE(view->deviceCombo()->isEnabled());
    EXPECT_TRUE(view->returnButton()->isEnabled());
    EXPECT_EQ(rowNames(), QStringList{"b.png"});
    // Going up restores the device name, and the folder just left is the current row.
    view->slotBtnReturnClick();
    serveMount();
    EXPECT_EQ(serveUnmount().value("unmountType").toInt(), 3);
    ASSERT_TRUE(waitFor([&] { return view->currentPath() == sys(""); }));
    EXPECT_EQ(view->deviceCombo()->currentText(), "STICK");
    EXPECT_TRUE(view->deviceCombo()->isEnabled());
    EXPECT_FALSE(view->returnButton()->isEnabled());
    EXPECT_EQ(view->deviceTable()->currentIndex().data().toString(), "Sub");

    // Foreign unmounts: the export view's of this device changes nothing, of another clears the side;
    // the file manager tab's always clears it.
    struct Case {
        int tag;
        const wchar_t* identity;
        bool cleared;
    };
    for (const Case& c : {Case{4, L"/dev/disk/by-id/usb-STICK", false},
                          Case{4, L"/dev/disk/by-id/usb-OTHER", true}, Case{2, L"", true}}) {
        SCOPED_TRACE(c.tag);
        if (view->deviceUUID().isEmpty())
            chooseStick();
        std::wstring path = L"/media";
        disk->Unmount(path, static_cast<FileManagerDefine::_Unmount_TYPE>(c.tag), c.identity);
        peer.call(kDev, "unmount");
        peer.reply("dev", "umountDeviceCallback",
                   {{"clientID", 12}, {"unmountType", c.tag}, {"path", "/media"}});
        waitFor([&] { return view->deviceUUID().isEmpty(); }, 1500);
        EXPECT_EQ(view->deviceUUID().isEmpty(), c.cleared);
        EXPECT_EQ(rowNames().isEmpty(), c.cleared);
    }

    // A finished format of the shown device clears the side; a progress notice does not.
    chooseStick();
    peer.reply("devnotify", "deviceFormatNotify", {{"wstrName", kStick}, {"msgType", 0}, {"progress", 0.5}});
    waitFor([] { return false; }, 300);
    EXPECT_FALSE(rowNames().isEmpty());
    peer.reply("devnotify", "deviceFormatNotify", {{"wstrName", kStick}, {"msgType", 0}, {"progress", 1.0}});
    ASSERT_TRUE(waitFor([&] { return rowNames().isEmpty(); }));
    EXPECT_EQ(view->deviceCombo()->count(), 0);

    // The shown device unplugged, another plugged in: the press drops its item and empties the table.
    chooseStick();
    view->slotPopupShow();
    deviceList({device("OTHER", true)});
    ASSERT_TRUE(waitFor([&] { return view->deviceCombo()->itemText(0) == "OTHER"; }));
    EXPECT_EQ(view->deviceCombo()->count(), 1);
    EXPECT_TRUE(rowNames().isEmpty());
    view->deviceCombo()->hidePopup();
}

// A change of language keeps the free space shown: the panel changes it at every start, after the first
// answer may already have come.
TEST_F(ImportViewTest, ALanguageChangeKeepsTheFreeSpaceShown) {
    view->changeSystemLanguage();
    EXPECT_EQ(view->remainLabel()->text(), "Remain: 500.0GB");
}

// A press while the list asked for after a mount is still on its way: the answers come in turn, and the
// one to the press (the later) is what the box shows, not lost behind the earlier.
TEST_F(ImportViewTest, ThePressAfterAnEarlierListRequestShowsTheLaterAnswer) {
    view->slotPopupShow();
    view->slotPopupShow();
    deviceList({device("STICK", true)});
    deviceList({device("OTHER", true)});
    ASSERT_TRUE(waitFor([&] { return view->deviceCombo()->itemText(0) == "OTHER"; }));
    EXPECT_EQ(view->deviceCombo()->count(), 1);
    view->deviceCombo()->hidePopup();
}

TEST_F(ImportViewTest, AFailedMountPostsID2008AndClearsTheSide) {
    view->slotPopupShow();
    deviceList({device("STICK", true)});
    ASSERT_TRUE(waitFor([&] { return view->deviceCombo()->count() == 1; }));
    view->slotComboboxDeviceIndexChanged(0);
    peer.call(kDev, "getCurrentMountPath");
    // Another device is mounted: this view unmounts it first with its own tag.
    peer.reply("dev", "getCurrentMountPathCallback", {{"clientID", 12}, {"mountPath", "/media"}});
    EXPECT_EQ(peer.call(kDev, "unmount").value("unmountType").toInt(), 3);
    serveMount(16);
    ASSERT_TRUE(waitFor([&] { return !messages.posts.empty(); }));
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_2008);
    EXPECT_TRUE(view->deviceUUID().isEmpty());
    EXPECT_TRUE(peer.noCall(kDev, "unmount"));
}

// Another device mounted when the stick is chosen: the view unmounts it first with its own tag; that
// reply empties the table, and the stick's mount lists its root again.
TEST_F(ImportViewTest, ADeviceSwitchUnmountsTheOtherDeviceFirst) {
    touch(stick / "a.png");
    chooseStick();
    tap("a.png", true);
    ASSERT_FALSE(view->importFileList().isEmpty());
    view->deviceCombo()->setCurrentIndex(0);
    view->slotComboboxDeviceIndexChanged(0);
    peer.call(kDev, "getCurrentMountPath");
    peer.reply("dev", "getCurrentMountPathCallback", {{"clientID", 12}, {"mountPath", "/media/other"}});
    const QJsonObject first = peer.call(kDev, "unmount");
    EXPECT_EQ(first.value("unmountType").toInt(), 3);
    EXPECT_TRUE(first.value("path").toString().endsWith("/media/other"));
    peer.reply("dev", "umountDeviceCallback",
               {{"clientID", 12}, {"unmountType", 3}, {"path", "/media/other"}});
    ASSERT_TRUE(waitFor([&] { return rowNames().isEmpty(); }));
    EXPECT_TRUE(view->importFileList().isEmpty());
    serveMount();
    EXPECT_EQ(serveUnmount().value("unmountType").toInt(), 3);
    ASSERT_TRUE(waitFor([&] { return rowNames() == QStringList{"a.png"}; }));
    EXPECT_EQ(view->deviceTable()->getCheckState(row("a.png")), Qt::Unchecked);
}

TEST_F(ImportViewTest, TicksPropagateDownAndTriStateUp) {
    touch(stick / "A" / "B" / "x.png");
    touch(stick / "A" / "B" / "y.png");
    touch(stick / "A" / "B" / "skip.txt");
    touch(stick / "A" / "z.jpg");
    std::filesystem::create_directories(stick / "Empty");
    chooseStick();
    tap("A", true);
    QStringList ticked(view->importFileList().begin(), view->importFileList().end());
    ticked.sort();
    EXPECT_EQ(ticked, (QStringList{sys("A/B/x.png"), sys("A/B/y.png"), sys("A/z.jpg")}));
    EXPECT_EQ(view->folderState(sys("A")), Qt::Checked);
    EXPECT_EQ(view->folderState(sys("A/B")), Qt::Checked);
    EXPECT_TRUE(view->importButton()->isEnabled());
    view->grab().save(QStringLiteral(MEDIA_SCREENSHOT_DIR "/import_ticks.png"));

    // Into A, into B, untick x.png: B and A become partial.
    tap("A");
    tap("B");
    EXPECT_EQ(view->deviceTable()->getCheckState(row("x.png")), Qt::Checked);
    tap("x.png", true);
    EXPECT_FALSE(view->importFileList().contains(sys("A/B/x.png")));
    EXPECT_EQ(view->folderState(sys("A/B")), Qt::PartiallyChecked);
    EXPECT_EQ(view->folderState(sys("A")), Qt::PartiallyChecked);
    tap("y.png", true);
    EXPECT_EQ(view->folderState(sys("A/B")), Qt::Unchecked);
    EXPECT_EQ(view->folderState(sys("A")), Qt::PartiallyChecked);

    // An empty folder counts as all ticked once a change passes through it.
    view->fileCheckStateChanged(sys("Empty"));
    EXPECT_EQ(view->folderState(sys("Empty")), Qt::Checked);

    // A category switch drops every tick; the active category again keeps them.
    ASSERT_FALSE(view->importFileList().isEmpty());
    view->categoryButtonReleased(false, W::TITLETABLE);
    serveMount();
    serveUnmount();
    waitFor([] { return false; }, 100);
    EXPECT_FALSE(view->importFileList().isEmpty());
    view->categoryButtonReleased(false, W::LOGOTABLE);
    serveMount();
    serveUnmount();
    ASSERT_TRUE(waitFor([&] { return view->importFileList().isEmpty(); }));
    EXPECT_EQ(view->folderState(sys("A")), Qt::Unchecked);
}

TEST_F(ImportViewTest, MovieAndFontSuffixLists) {
    EXPECT_EQ(W::movieSuffixes(L".mp4 .mov ", 2), (QStringList{".mp4", ".mov"}));
    EXPECT_EQ(W::movieSuffixes(L".mp4 .mov", 2), QStringList{".mp4"});
    EXPECT_EQ(W::movieSuffixes(L".mp4 .mov .avi ", 1), QStringList{".mp4"});
    EXPECT_TRUE(W::movieSuffixes(L".mp4", 3).isEmpty());

    touch(stick / "a.MP4");
    touch(stick / "b.mov");
    touch(stick / "c.avi");
    touch(stick / "f.ttf");
    peer.reply("disc", "getSupportedExtensionsCallBack",
               {{"extensions", ".mp4 .mov "}, {"result", 0}, {"count", 2}});
    ASSERT_TRUE(waitFor([&] { return importer->getSupportedExtensionsInfo()->extensionCount == 2; }));
    view->categoryButtonReleased(false, W::MOVIETABLE);
    chooseStick();
    QStringList listed = rowNames();
    listed.sort();
    EXPECT_EQ(listed, (QStringList{"a.MP4", "b.mov"}));
    // A tapped movie is ticked and remembered, with no still asked for.
    tap("b.mov", true);
    EXPECT_TRUE(view->importFileList().contains(sys("b.mov")));
    EXPECT_EQ(view->thumbnailFile(), sys("b.mov"));
    EXPECT_TRUE(peer.noCall("IMediaDiscovererService", "openDiscoverer"));
}

// Pixels of the preview for the picture kinds, each a fixture that shows one rule of the drawing.
TEST_F(ImportViewTest, PreviewPixels) {
    const QImage checker = W::checkerPicture().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(checker.size(), QSize(240, 135));
    const QRgb red = qRgb(255, 0, 0), black = qRgb(0, 0, 0);
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) <= 3 && std::abs(qGreen(a) - qGreen(b)) <= 3 &&
               std::abs(qBlue(a) - qBlue(b)) <= 3;
    };
    struct Check {
        int x, y;
        QRgb expected; // 1: the checker's own pixel there
    };
    struct Case {
        const char* name;
        QImage picture;
        bool logo;
        const char* label;
        std::vector<Check> checks;
    };
    QImage wide(3840, 1080, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    QPainter(&wide).fillRect(960, 0, 1920, 1080, Qt::red);
    QImage alpha(1920, 1080, QImage::Format_ARGB32);
    alpha.fill(Qt::transparent);
    QPainter(&alpha).fillRect(0, 0, 960, 1080, Qt::red);
    const Case cases[] = {
        {"1920 x 1080 whole",
         solid(1920, 1080, Qt::red),
         false,
         "1920 x 1080",
         {{0, 0, red}, {239, 134, red}, {120, 67, red}}},
        {"1000 x 1000 with bars",
         solid(1000, 1000, Qt::red),
         false,
         "1000 x 1000",
         {{0, 60, black},
          {51, 60, black},
          {188, 60, black},
          {239, 60, black},
          {54, 60, red},
          {185, 60, red}}},
        {"3840 x 1080 shows its middle",
         wide,
         false,
         "3840 x 1080",
         {{0, 60, red}, {239, 60, red}, {120, 0, red}}},
        {"alpha over the checker", alpha, false, "1920 x 1080", {{10, 60, red}, {200, 30, 1}, {230, 100, 1}}},
        {"500 x 200 logo",
         solid(500, 200, Qt::red),
         true,
         "500 x 200",
         {{52, 0, red},
          {186, 0, red},
          {120, 80, red},
          {120, 120, 1},
          {0, 60, black},
          {239, 60, black},
          {51, 10, black},
          {187, 10, black}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = stick / (std::string(c.name).substr(0, 4) + ".png");
        writePng(file, c.picture);
        if (c.logo)
            view->drawLogoThumbnail(QString::fromStdString(file.string()));
        else
            view->drawTitleThumbnail(QString::fromStdString(file.string()));
        const QImage shown = preview();
        ASSERT_EQ(shown.size(), QSize(240, 135));
        EXPECT_TRUE(view->previewView()->isVisible());
        EXPECT_EQ(view->resolutionLabel()->text(), c.label);
        for (const Check& k : c.checks) {
            const QRgb want = k.expected == 1 ? checker.pixel(k.x, k.y) : k.expected;
            EXPECT_TRUE(near(shown.pixel(k.x, k.y), want))
                << k.x << "," << k.y << " " << std::hex << shown.pixel(k.x, k.y) << " want " << want;
        }
    }
    // The opaque still shows black bars, never the checker: a bar pixel differs from the checker's.
    writePng(stick / "bars.png", solid(1000, 1000, Qt::red));
    view->drawTitleThumbnail(sys("bars.png"));
    EXPECT_EQ(preview().pixel(10, 10), black);

    // The reduction reads only the first two rows of each block.
    QImage pairs(960, 540, QImage::Format_ARGB32);
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 960; ++x)
            pairs.setPixel(x, y, (y / 2) % 2 == 0 ? 0xffffffffu : 0xff000000u);
    QImage out(240, 135, QImage::Format_ARGB32);
    out.fill(Qt::black);
    W::scaledToQuaterSizeWithAAF(pairs, out);
    int white = 0;
    for (int y = 0; y < 135; ++y)
        for (int x = 0; x < 240; ++x)
            white += out.pixel(x, y) == 0xffffffffu;
    EXPECT_EQ(white, 240 * 135);

    view->grab().save(QStringLiteral(MEDIA_SCREENSHOT_DIR "/import_preview.png"));
}

// A movie's still comes from the import controller's private frame file, drawn as it lies there; a
// font shows its family, and the picture above it stays.
TEST_F(ImportViewTest, MovieStillAndFontFamily) {
    touch(stick / "clip.mov");
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", stick / "f.ttf");
    view->categoryButtonReleased(false, W::MOVIETABLE);
    view->drawMovieThumbnail(sys("clip.mov"));
    EXPECT_EQ(peer.call("IMediaDiscovererService", "openDiscoverer").value("fileName").toString(),
              sys("clip.mov"));
    peer.call("IMediaDiscovererService", "getMetadata");
    const QJsonObject image = peer.call("IMediaDiscovererService", "getImage");
    const std::string frame = image.value("dstfile_name").toString().toStdString();
    ASSERT_FALSE(frame.empty()) << peer.pending();
    EXPECT_EQ(std::filesystem::path(frame).parent_path().string(),
              QString::fromStdWString(importer->stillFolder()).toStdString());
    peer.reply("disc", "getMetaDataCallBack",
               {{"result", 0},
                {"video", QJsonArray{QJsonObject{{"width", 1280}, {"height", 720}, {"framerate_denom", 1}}}},
                {"videoCount", 1}});
    // The frame as the media service writes it: words 0xffRRGGBB, top rows red, bottom rows blue.
    {
        std::ofstream out(frame, std::ios::binary | std::ios::trunc);
        for (int y = 0; y < 135; ++y)
            for (int x = 0; x < 240; ++x) {
                const uint32_t w = y < 60 ? 0xffff0000u : 0xff0000ffu;
                out.write(reinterpret_cast<const char*>(&w), 4);
            }
    }
    std::ofstream(image.value("auxName").toString().toStdString(), std::ios::binary) << "notice";
    ASSERT_TRUE(waitFor([&] { return view->resolutionLabel()->text() == "1280 x 720"; }))
        << view->resolutionLabel()->text().toStdString();
    QImage shown = preview();
    ASSERT_EQ(shown.size(), QSize(240, 135));
    EXPECT_EQ(shown.pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(200, 100), qRgb(0, 0, 255));
    // The same movie again while its frame file exists: drawn without a new request.
    view->drawMovieThumbnail(sys("clip.mov"));
    EXPECT_TRUE(peer.noCall("IMediaDiscovererService", "openDiscoverer"));

    // A movie the media service cannot read: a black picture and an empty label.
    touch(stick / "bad.mov");
    view->drawMovieThumbnail(sys("bad.mov"));
    peer.call("IMediaDiscovererService", "openDiscoverer");
    peer.call("IMediaDiscovererService", "getMetadata");
    peer.call("IMediaDiscovererService", "getImage");
    peer.reply("disc", "getMetaDataCallBack", {{"result", 1}, {"error_code", -3}});
    peer.send(QJsonObject{{"cmd", "still"}});
    ASSERT_TRUE(waitFor([&] { return preview().pixel(10, 10) == qRgb(0, 0, 0); }));
    EXPECT_TRUE(view->resolutionLabel()->text().isEmpty());

    view->categoryButtonReleased(false, W::FONTTABLE);
    view->drawThumbnail(sys("f.ttf"), "f.ttf", false);
    EXPECT_EQ(view->resolutionLabel()->text(), "DejaVu Sans");
    // (the picture above stays as the failed movie left it)
    EXPECT_EQ(preview().pixel(10, 10), qRgb(0, 0, 0));
    // The font was registered only for the look-up.
    EXPECT_FALSE(QFontDatabase().families().contains("DejaVu Sans") &&
                 QFontDatabase::applicationFontFamilies(0).contains("DejaVu Sans"));
    // A file that is neither a picture nor a font hides the preview.
    touch(stick / "bad.ttf");
    view->drawThumbnail(sys("bad.ttf"), "bad.ttf", false);
    EXPECT_FALSE(view->previewView()->isVisible());
    EXPECT_TRUE(view->resolutionLabel()->text().isEmpty());
}

// A movie's still is read from the stick by the media service after the request: an access that asks
// for one keeps the stick mounted until the still is in. A category switch lists the folder anew with
// the preview hidden and asks for no still of the file tapped last in the category left.
TEST_F(ImportViewTest, AMovieStillKeepsTheStickMountedAndASwitchAsksForNoStill) {
    writePng(stick / "pic.png", solid(64, 36, Qt::red));
    touch(stick / "clip.mov");
    chooseStick();
    tap("pic.png");
    ASSERT_TRUE(view->previewView()->isVisible());
    view->categoryButtonReleased(false, W::MOVIETABLE);
    serveMount();
    EXPECT_EQ(serveUnmount().value("unmountType").toInt(), 3);
    EXPECT_TRUE(peer.noCall("IMediaDiscovererService", "openDiscoverer", 300));
    EXPECT_EQ(rowNames(), QStringList{"clip.mov"});
    EXPECT_FALSE(view->previewView()->isVisible());

    // The tapped movie is the remembered one; the date change lists it again with its still.
    tap("clip.mov", true);
    view->slotUpdateDateTimeData();
    serveMount();
    EXPECT_EQ(peer.call("IMediaDiscovererService", "openDiscoverer").value("fileName").toString(),
              sys("clip.mov"));
    peer.call("IMediaDiscovererService", "getMetadata");
    peer.call("IMediaDiscovererService", "getImage");
    EXPECT_TRUE(peer.noCall(kDev, "unmount", 500));
    peer.reply("disc", "getMetaDataCallBack",
               {{"result", 0},
                {"video", QJsonArray{QJsonObject{{"width", 1280}, {"height", 720}, {"framerate_denom", 1}}}},
                {"videoCount", 1}});
    peer.send(QJsonObject{{"cmd", "still"}});
    EXPECT_EQ(serveUnmount().value("unmountType").toInt(), 3);
    ASSERT_TRUE(waitFor([&] { return view->resolutionLabel()->text() == "1280 x 720"; }));
    EXPECT_TRUE(view->previewView()->isVisible());
    EXPECT_TRUE(view->importFileList().contains(sys("clip.mov")));
}

// The three kinds that end the run's display: the full disk, the lost device and too many files.
TEST_F(ImportViewTest, FullDiskAndLostDeviceEndTheRun) {
    writePng(stick / "one.png", solid(8, 8, Qt::red));
    writePng(stick / "two.png", solid(8, 8, Qt::red));
    chooseStick();
    tickFiles({"one.png", "two.png"});
    tapImport();
    importedPaths("importTitles", 2);
    messages.posts.clear();
    error({{"msgType", 1}, {"wstrName", "one.png"}});
    ASSERT_TRUE(waitFor([&] { return !messages.posts.empty(); }));
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_3001);
    EXPECT_TRUE(messages.posts.back().text.isEmpty());
    messages.close(MessageDef::ID_3001, MessageDefine::CLOSE_OK);
    EXPECT_FALSE(peer.call(kFm, "importDiskAlreadyFullStop").contains("missing"));
    EXPECT_EQ(messages.progress().last(), "101");
    EXPECT_EQ(peer.call(kDev, "unmount").value("unmountType").toInt(), 3);

    error({{"msgType", 9}});
    ASSERT_TRUE(waitFor([&] { return messages.posts.back().id == MessageDef::ID_1007; }));
    messages.close(MessageDef::ID_1007, MessageDefine::CLOSE_NO);

    // The device vanished: the progress box closes first; closing ID_3018 forgets the device, and no
    // unmount goes out for a device no longer known.
    messages.posts.clear();
    error({{"msgType", 13}, {"wstrName", "two.png"}});
    ASSERT_TRUE(waitFor([&] { return messages.posts.size() == 2; }));
    EXPECT_EQ(messages.posts[0].id, MessageDef::ID_0004);
    EXPECT_EQ(messages.posts[0].text, "101");
    EXPECT_EQ(messages.posts[1].id, MessageDef::ID_3018);
    messages.close(MessageDef::ID_3018, MessageDefine::CLOSE_OK);
    EXPECT_TRUE(view->deviceUUID().isEmpty());
    EXPECT_TRUE(rowNames().isEmpty());
    EXPECT_TRUE(peer.noCall(kDev, "unmount"));
}

// A movie run: progress within each movie (kind 31) adds no row; an overwritten item keeps its row
// and takes the notice's name.
TEST_F(ImportViewTest, AMovieRunAdvancesWithinMoviesAndRenamesAnOverwrittenRow) {
    touch(stick / "a.mov");
    touch(stick / "b.mov");
    view->categoryButtonReleased(false, W::MOVIETABLE);
    view->updateLocalData();
    for (const char* kind : {"Title", "Movie"}) {
        peer.call(kFm, (QStringLiteral("initialize%1List").arg(kind)).toLatin1());
        const bool movie = QLatin1String(kind) == QLatin1String("Movie");
        const QJsonArray list = movie ? QJsonArray{fileRecord(70, "b.mov")} : QJsonArray{};
        peer.reply("fm", (QStringLiteral("initialize%1ListCallBack").arg(kind)).toLatin1(),
                   {{"total", list.size()}});
        if (!list.isEmpty()) {
            peer.call(kFm, (QStringLiteral("get%1List").arg(kind)).toLatin1());
            peer.reply("fm", (QStringLiteral("get%1ListCallBack").arg(kind)).toLatin1(),
                       {{"clientID", 11}, {"transPos", 0}, {"num", 1}, {"remainNum", 0}, {"fileList", list}});
        }
    }
    VXTreeView* t = view->libraryTable(W::MOVIETABLE);
    ASSERT_TRUE(waitFor([&] { return t->treeModel()->rowCount() == 1; })) << peer.pending();
    chooseStick();
    tickFiles({"a.mov", "b.mov"});
    tapImport();
    importedPaths("importMovies", 2);
    auto notice = [&](int kind, double rate, const char* file, int id, const char* name) {
        peer.reply("fmnotify", "importNotify",
                   {{"fileType", 7},
                    {"msgType", kind},
                    {"percent", rate},
                    {"path", sys(file)},
                    {"iID", id},
                    {"iParentID", -1},
                    {"wstrName", name}});
    };
    notice(31, 0.25, "a.mov", -1, "");
    ASSERT_TRUE(waitFor([&] { return messages.progress().size() == 2; }));
    EXPECT_EQ(messages.progress().last(), "25");
    EXPECT_EQ(t->treeModel()->rowCount(), 1);
    EXPECT_TRUE(view->importFileList().contains(sys("a.mov")));
    notice(0, 0.5, "a.mov", 71, "a.mov");
    ASSERT_TRUE(waitFor([&] { return t->treeModel()->rowCount() == 2; }));
    // b.mov exists: overwrite it.
    error({{"msgType", 8}, {"wstrName", "b.mov"}});
    ASSERT_TRUE(waitFor([&] { return messages.posts.back().id == MessageDef::ID_1002; }));
    messages.close(MessageDef::ID_1002, MessageDefine::CLOSE_YES);
    EXPECT_FALSE(peer.call(kFm, "importExistErrorOverWriteOne").contains("missing"));
    notice(0, 1.0, "b.mov", 70, "b renamed.mov");
    // The last listing shows the still of the movie tapped last: the media service reads it from the
    // stick, so the stick stays mounted until the still is in.
    EXPECT_EQ(peer.call("IMediaDiscovererService", "openDiscoverer").value("fileName").toString(),
              sys("b.mov"));
    peer.call("IMediaDiscovererService", "getMetadata");
    peer.call("IMediaDiscovererService", "getImage");
    EXPECT_TRUE(peer.noCall(kDev, "unmount", 500));
    EXPECT_FALSE(messages.ids().back() == MessageDef::ID_0006);
    peer.reply("disc", "getMetaDataCallBack",
               {{"result", 0},
                {"video", QJsonArray{QJsonObject{{"width", 1920}, {"height", 1080}, {"framerate_denom", 1}}}},
                {"videoCount", 1}});
    peer.send(QJsonObject{{"cmd", "still"}});
    EXPECT_EQ(serveUnmount().value("unmountType").toInt(), 3);
    EXPECT_EQ(view->resolutionLabel()->text(), "1920 x 1080");
    EXPECT_EQ(t->treeModel()->rowCount(), 2);
    QStringList texts;
    for (int r = 0; r < 2; ++r)
        texts << t->treeModel()->index(r, 0).data().toString();
    EXPECT_TRUE(texts.contains("b renamed.mov")) << texts.join(",").toStdString();
    ASSERT_TRUE(waitFor([&] { return messages.ids().back() == MessageDef::ID_0006; }));
}

// One error record per kind, in a two-file run and a one-file run: the box, its text and, per close
// type, the choice that reaches the back-end.
TEST_F(ImportViewTest, EveryErrorKindPostsItsBoxAndSendsItsChoice) {
    writePng(stick / "one.png", solid(8, 8, Qt::red));
    writePng(stick / "two.png", solid(8, 8, Qt::red));
    chooseStick();
    tickFiles({"one.png", "two.png"});
    tapImport();
    ASSERT_EQ(importedPaths("importTitles", 2).size(), 2);
    ASSERT_EQ(messages.progress(), QStringList{"0"});

    struct Choice {
        int close;
        const char* call; // nullptr: nothing reaches the back-end; "1003": the cancel question
    };
    struct Case {
        const char* name;
        QJsonObject record;
        int id;
        int box;
        const char* text;
        std::vector<Choice> choices;
    };
    const char* const kPause = "1003";
    auto rec = [](int kind, QJsonObject more = {}) {
        more["msgType"] = kind;
        if (!more.contains("wstrName"))
            more["wstrName"] = "/media/dir/one.png";
        return more;
    };
    const int kSkip = MessageDefine::CLOSE_SKIP, kAll = MessageDefine::CLOSE_SKIP_TO_ALL,
              kCancel = MessageDefine::CLOSE_CANCEL;
    const Case cases[] = {
        {"illegal",
         rec(4),
         MessageDef::ID_2016,
         -1,
         "one.png",
         {{kSkip, "importIllegalFileSkipOne"}, {kAll, "importIllegalFileSkipAll"}, {kCancel, kPause}}},
        {"illegal 25", rec(25), MessageDef::ID_2016, -1, "one.png", {{kSkip, "importIllegalFileSkipOne"}}},
        {"exists",
         rec(8),
         MessageDef::ID_1002,
         -1,
         "one.png",
         {{MessageDefine::CLOSE_YES, "importExistErrorOverWriteOne"},
          {MessageDefine::CLOSE_YES_TO_ALL, "importExistErrorOverWriteAll"},
          {kSkip, "importExistErrorSkipOne"},
          {kAll, "importExistErrorSkipAll"},
          {kCancel, kPause}}},
        {"big still",
         rec(12, {{"wstrName", "big.png"}, {"iFileWidth", 4000}, {"iFileHeight", 3000}}),
         MessageDef::ID_2015,
         -1,
         "big.png(4000x3000)",
         {{kSkip, "importTitleOverSizeSkipOne"}, {kAll, "importTitleOverSizeSkipAll"}}},
        {"movie size unknown",
         rec(26, {{"wstrName", "m.mov"}, {"iFileWidth", -1}, {"iFileHeight", 720}}),
         MessageDef::ID_2015,
         -1,
         "m.mov",
         {{kSkip, "importTitleOverSizeSkipOne"}}},
        {"long name",
         rec(14),
         MessageDef::ID_2041,
         -1,
         "one.png",
         {{kSkip, "importNameOverLenthSkipOne"}, {kAll, "importNameOverLenthSkipAll"}}},
        {"no room",
         rec(17),
         MessageDef::ID_2014,
         -1,
         "one.png",
         {{kSkip, "importDiskFullErrorSkipOne"}, {kAll, "importDiskFullErrorSkipAll"}}},
        {"video codec",
         rec(21, {{"wstrName", "m.mov"}, {"wstrVideoCodec", "prores"}}),
         MessageDef::ID_2054,
         -1,
         "m.mov(prores)",
         {{kSkip, "importUnsupportedVideoCodecSkipOne"}, {kAll, "importUnsupportedVideoCodecSkipAll"}}},
        {"video codec unnamed",
         rec(23, {{"wstrName", "m.mov"}}),
         MessageDef::ID_2054,
         -1,
         "m.mov",
         {{kSkip, "importUnsupportedVideoCodecSkipOne"}}},
        {"audio codec",
         rec(24, {{"wstrName", "m.mov"}, {"wstrAudioCodec", "opus"}}),
         MessageDef::ID_2055,
         -1,
         "m.mov(opus)",
         {{kSkip, "importUnsupportedAudioCodecSkipOne"}, {kAll, "importUnsupportedAudioCodecSkipAll"}}},
        {"frame rate",
         rec(27, {{"wstrName", "m.mov"}, {"iFrameRateNum", 30000}, {"iFrameRateDen", 1001}}),
         MessageDef::ID_2056,
         -1,
         "m.mov(29.97 fps)",
         {{kSkip, "importOutOfRangeVideoFrameRateSkipOne"}, {kAll, "importOutOfRangeVideoFrameRateSkipAll"}}},
        {"sample rate",
         rec(29, {{"wstrName", "m.mov"}, {"iSampleRate", 48000}}),
         MessageDef::ID_2057,
         -1,
         "m.mov(48000 Hz)",
         {{kSkip, "importOutOfRangeAudioSampleRateSkipOne"},
          {kAll, "importOutOfRangeAudioSampleRateSkipAll"}}},
        {"video codec 22",
         rec(22, {{"wstrName", "m.mov"}, {"wstrVideoCodec", "vp9"}}),
         MessageDef::ID_2054,
         -1,
         "m.mov(vp9)",
         {{kSkip, "importUnsupportedVideoCodecSkipOne"}}},
        {"movie size known",
         rec(26, {{"wstrName", "m.mov"}, {"iFileWidth", 4096}, {"iFileHeight", 2160}}),
         MessageDef::ID_2015,
         -1,
         "m.mov(4096x2160)",
         {{kAll, "importTitleOverSizeSkipAll"}}},
        {"frame rate 28 without denominator",
         rec(28, {{"wstrName", "m.mov"}, {"iFrameRateNum", 25}}),
         MessageDef::ID_2056,
         -1,
         "m.mov",
         {{kSkip, "importOutOfRangeVideoFrameRateSkipOne"}}},
        {"sample rate 30",
         rec(30, {{"wstrName", "m.mov"}, {"iSampleRate", 8000}}),
         MessageDef::ID_2057,
         -1,
         "m.mov(8000 Hz)",
         {{kAll, "importOutOfRangeAudioSampleRateSkipAll"}}},
        {"big logo",
         rec(5),
         MessageDef::ID_1020,
         -1,
         "one.png",
         {{MessageDefine::CLOSE_OK, "importLogoOverSizeSkipAll"}, {kCancel, kPause}}},
        {"templates beyond max",
         rec(33),
         MessageDef::ID_1032,
         -1,
         "",
         {{MessageDefine::CLOSE_YES, "importTitlerTemplateFileAtMax"}, {MessageDefine::CLOSE_NO, kPause}}},
    };
    for (const Case& c : cases) {
        for (const Choice& ch : c.choices) {
            SCOPED_TRACE(std::string(c.name) + " close " + std::to_string(ch.close));
            messages.posts.clear();
            error(c.record);
            ASSERT_TRUE(waitFor([&] { return !messages.posts.empty(); }));
            EXPECT_EQ(messages.posts.front().id, c.id);
            EXPECT_EQ(messages.posts.front().box, c.box);
            EXPECT_EQ(messages.posts.front().text, c.text);
            messages.close(c.id, ch.close);
            if (ch.call == kPause) {
                EXPECT_EQ(messages.posts.back().id, MessageDef::ID_1003);
                // No resumes the paused job and shows the progress box again at its last value.
                messages.close(MessageDef::ID_1003, MessageDefine::CLOSE_NO);
                EXPECT_FALSE(peer.call(kFm, "importResume").contains("missing"));
                EXPECT_EQ(messages.posts.back().id, MessageDef::ID_0004);
                EXPECT_EQ(messages.posts.back().text, "0");
            } else {
                EXPECT_FALSE(peer.call(kFm, ch.call).contains("missing")) << peer.pending();
            }
        }
    }
    // Kinds without a box are ignored; a close of another view's box leaves the view listening.
    messages.posts.clear();
    error(rec(18));
    error(rec(34));
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(messages.posts.empty());
    error(rec(14));
    ASSERT_TRUE(waitFor([&] { return !messages.posts.empty(); }));
    messages.close(MessageDef::ID_2051, MessageDefine::CLOSE_OK);
    messages.close(MessageDef::ID_2041, kSkip);
    EXPECT_FALSE(peer.call(kFm, "importNameOverLenthSkipOne").contains("missing"));

    // The system error box is answered by its own slot: another id keeps it waiting, its own cancels.
    error(rec(6));
    ASSERT_TRUE(waitFor([&] { return messages.posts.back().id == MessageDef::ID_3027; }));
    messages.close(MessageDef::ID_2051, MessageDefine::CLOSE_OK);
    EXPECT_TRUE(peer.noCall(kFm, "cancelOption"));
    messages.close(MessageDef::ID_3027, MessageDefine::CLOSE_OK);
    EXPECT_FALSE(peer.call(kFm, "cancelOption").contains("missing"));
}

TEST_F(ImportViewTest, AOneFileImportForcesTheSingleBoxes) {
    writePng(stick / "one.png", solid(8, 8, Qt::red));
    chooseStick();
    tickFiles({"one.png"});
    tapImport();
    importedPaths("importTitles", 1);
    const struct {
        int kind;
        int id;
        int box;
    } cases[] = {{14, MessageDef::ID_2041, 8},
                 {12, MessageDef::ID_2015, 8},
                 {8, MessageDef::ID_1002, 12},
                 {4, MessageDef::ID_2016, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        messages.posts.clear();
        error({{"msgType", c.kind}, {"wstrName", "one.png"}, {"iFileWidth", 4000}, {"iFileHeight", 3000}});
        ASSERT_TRUE(waitFor([&] { return !messages.posts.empty(); }));
        EXPECT_EQ(messages.posts.front().id, c.id);
        EXPECT_EQ(messages.posts.front().box, c.box);
        messages.close(c.id, c.box == 8 ? MessageDefine::CLOSE_OK : MessageDefine::CLOSE_SKIP);
    }
    // The file was refused and acknowledged with Ok: the run ends without ID_0006.
    messages.posts.clear();
    peer.reply("fmnotify", "importNotify",
               {{"fileType", 2}, {"msgType", 18}, {"percent", 1.0}, {"path", sys("one.png")}});
    EXPECT_EQ(serveUnmount().value("unmountType").toInt(), 3);
    ASSERT_TRUE(waitFor([&] { return messages.progress().contains("101"); }));
    const std::vector<int> ids = messages.ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), int(MessageDef::ID_0006)), 0);
}

TEST_F(ImportViewTest, ClosingTheTemplateLimitBoxCancelsTheJobAndReleasesTheStick) {
    writePng(stick / "t.png", solid(8, 8, Qt::red));
    view->categoryButtonReleased(false, W::TITLERTEMPLATETABLE);
    chooseStick();
    tickFiles({"t.png"});
    tapImport();
    importedPaths("importTitlerTemplates", 1);
    messages.posts.clear();
    error({{"msgType", 32}, {"wstrName", "t.png"}});
    ASSERT_TRUE(waitFor([&] { return !messages.posts.empty(); }));
    EXPECT_EQ(messages.posts.front().id, MessageDef::ID_2067);
    EXPECT_EQ(messages.posts.front().box, 8);
    EXPECT_EQ(messages.posts.front().text, "t.png");
    messages.close(MessageDef::ID_2067, MessageDefine::CLOSE_OK);
    EXPECT_FALSE(peer.call(kFm, "cancelOption").contains("missing")) << peer.pending();
    EXPECT_FALSE(peer.call(kFm, "initializeTitlerTemplateList").contains("missing"));
    const QJsonObject u = peer.call(kDev, "unmount");
    EXPECT_EQ(u.value("unmountType").toInt(), 3);
    EXPECT_EQ(messages.progress().last(), "101");
    EXPECT_EQ(view->progress(), -1);
}

TEST_F(ImportViewTest, MoreThanThreeHundredTickedFilesAskFirstAndSendTheFirstThreeHundred) {
    QStringList names;
    for (int i = 0; i < 301; ++i) {
        names << QStringLiteral("f%1.png").arg(i, 3, 10, QLatin1Char('0'));
        touch(stick / names.back().toStdString());
    }
    chooseStick();
    // Ticked in reverse name order: the tick order, not the listing's, decides which 300 go.
    std::reverse(names.begin(), names.end());
    for (const QString& n : names)
        view->setImportFilePath(sys(n.toStdString()), Qt::Checked);
    view->slotBtnImportClick();
    serveMount();
    ASSERT_TRUE(waitFor([&] { return !messages.posts.empty(); }));
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_1007);
    EXPECT_TRUE(peer.noCall(kFm, "importTitles"));
    // Refusing sends nothing.
    messages.close(MessageDef::ID_1007, MessageDefine::CLOSE_NO);
    EXPECT_TRUE(peer.noCall(kFm, "importTitles"));
    view->slotBtnImportClick();
    serveMount();
    ASSERT_TRUE(waitFor(
        [&] { return messages.posts.back().id == MessageDef::ID_1007 && messages.posts.size() == 2; }));
    messages.close(MessageDef::ID_1007, MessageDefine::CLOSE_YES);
    const QJsonArray sent = importedPaths("importTitles", 300);
    ASSERT_EQ(sent.size(), 300);
    for (int i = 0; i < 300; ++i) {
        EXPECT_TRUE(sent[i].toObject().value("path").toString().endsWith(names[i])) << i;
        EXPECT_EQ(sent[i].toObject().value("flag"), QJsonValue(false));
    }
    EXPECT_TRUE(peer.noCall(kFm, "importTitles"));
    EXPECT_EQ(messages.progress(), QStringList{"0"});
}

TEST_F(ImportViewTest, ARunAdvancesOncePerPercentAddsRowsAndEndsWithAnUnmount) {
    for (const char* n : {"a.png", "b.png", "c.png"})
        writePng(stick / n, solid(8, 8, Qt::red));
    chooseStick();
    tickFiles({"a.png", "b.png", "c.png"});
    tapImport();
    ASSERT_EQ(importedPaths("importTitles", 3).size(), 3);
    auto notice = [&](int kind, double rate, const char* file, int id) {
        peer.reply("fmnotify", "importNotify",
                   {{"fileType", 2},
                    {"msgType", kind},
                    {"percent", rate},
                    {"path", sys(file)},
                    {"iID", id},
                    {"iParentID", -1},
                    {"wstrName", file}});
    };
    notice(0, 1.0 / 3, "a.png", 50);
    ASSERT_TRUE(waitFor([&] { return messages.progress().size() == 2; }));
    EXPECT_EQ(messages.progress().last(), "33");
    EXPECT_FALSE(view->importFileList().contains(sys("a.png")));
    EXPECT_EQ(view->libraryTable(W::TITLETABLE)->treeModel()->rowCount(), 1);
    // A skipped file advances without a row and stays ticked; the same percent is shown once.
    notice(18, 0.334, "b.png", -1);
    notice(0, 2.0 / 3, "c.png", 51);
    ASSERT_TRUE(waitFor([&] { return messages.progress().size() == 3; }));
    EXPECT_EQ(messages.progress().last(), "66");
    EXPECT_TRUE(view->importFileList().contains(sys("b.png")));
    EXPECT_EQ(view->libraryTable(W::TITLETABLE)->treeModel()->rowCount(), 2);
    notice(0, 1.0, "b.png", 52);
    EXPECT_FALSE(peer.call(kFm, "initializeTitleList").contains("missing"));
    EXPECT_EQ(serveUnmount().value("unmountType").toInt(), 3);
    ASSERT_TRUE(waitFor([&] { return messages.ids().back() == MessageDef::ID_0006; }));
    EXPECT_EQ(messages.progress(), (QStringList{"0", "33", "66", "101"}));
    messages.close(MessageDef::ID_0006, MessageDefine::CLOSE_OK);
    EXPECT_FALSE(peer.call(kFm, "getRemainDisk").contains("missing"));
    EXPECT_FALSE(view->importButton()->isEnabled());
}

TEST_F(ImportViewTest, CancelPausesAsksAndEndsWithID0005AndAnUnmount) {
    writePng(stick / "f.ttf", solid(8, 8, Qt::red));
    view->categoryButtonReleased(false, W::FONTTABLE);
    chooseStick();
    tickFiles({"f.ttf"});
    tapImport();
    const QJsonArray sent = importedPaths("importFonts", 1);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].toObject().value("flag"), QJsonValue(true));
    messages.close(MessageDef::ID_0004, MessageDefine::CLOSE_CANCEL);
    EXPECT_FALSE(peer.call(kFm, "importPause").contains("missing"));
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_1003);
    messages.close(MessageDef::ID_1003, MessageDefine::CLOSE_YES);
    EXPECT_FALSE(peer.call(kFm, "cancelOption").contains("missing"));
    peer.reply("fm", "cancelOptionCallBack", {{"clientID", 11}});
    ASSERT_TRUE(waitFor([&] { return messages.posts.back().id == MessageDef::ID_0005; }));
    EXPECT_EQ(messages.progress().last(), "101");
    messages.close(MessageDef::ID_0005, MessageDefine::CLOSE_OK);
    EXPECT_EQ(peer.call(kDev, "unmount").value("unmountType").toInt(), 3);
}

// Import with nothing ticked mounts and does nothing more; a date change lists the folder again
// through a mount cycle and keeps the ticks.
TEST_F(ImportViewTest, NothingTickedAndADateChange) {
    touch(stick / "a.png");
    touch(stick / "b.png");
    chooseStick();
    view->slotBtnImportClick();
    serveMount();
    waitFor([] { return false; }, 300);
    EXPECT_TRUE(messages.posts.empty());
    EXPECT_TRUE(peer.noCall(kFm, "importTitles"));

    tap("a.png", true);
    touch(stick / "c.png");
    emit importer->signalUpdateDateTimeData();
    serveMount();
    EXPECT_EQ(serveUnmount().value("unmountType").toInt(), 3);
    ASSERT_TRUE(waitFor([&] { return rowNames().size() == 3; }));
    EXPECT_EQ(view->deviceTable()->getCheckState(row("a.png")), Qt::Checked);
    EXPECT_EQ(view->importFileList(), QVector<QString>{sys("a.png")});
}

TEST_F(ImportViewTest, ImportWithADiskAlreadyFullOrALostDevice) {
    writePng(stick / "a.png", solid(8, 8, Qt::red));
    chooseStick();
    tickFiles({"a.png"});
    view->updateLocalDiskRemainInfo();
    peer.call(kFm, "getRemainDisk");
    peer.reply("fm", "getRemainDiskCallBack",
               {{"clientID", 11}, {"remainDiskSize", 0.0}, {"usedDiskPercent", 1.0}});
    ASSERT_TRUE(waitFor(
        [&] { return disk->getLocalDiskRemainData() && view->remainLabel()->text().contains("0.0"); }));
    tapImport();
    ASSERT_TRUE(waitFor([&] { return !messages.posts.empty(); }));
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_2052);
    EXPECT_TRUE(peer.noCall(kFm, "importTitles"));

    // The device is gone at the tap: ID_3018, and closing it forgets the device.
    messages.posts.clear();
    view->slotBtnImportClick();
    serveMount(16);
    ASSERT_TRUE(waitFor([&] { return !messages.posts.empty(); }));
    EXPECT_EQ(messages.posts.back().id, MessageDef::ID_3018);
    messages.close(MessageDef::ID_3018, MessageDefine::CLOSE_OK);
    EXPECT_TRUE(view->deviceUUID().isEmpty());
    EXPECT_TRUE(rowNames().isEmpty());
}

} // namespace
