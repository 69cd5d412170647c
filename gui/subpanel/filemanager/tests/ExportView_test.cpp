// The export view over the real export and disk controllers, with the back-end's file manager and
// removable-device services played by the shared Python peer (fm_peer.py) and a folder of the
// temporary root as the USB device ("/media/usb" on the wire). Every mount, unmount, export, pause,
// resume and cancel request is read back as the peer decoded it; the message centre is a stand-in
// that records what the view posts and lets the test close the boxes.
#include <subpaneltest/FmWireSupport.h>
#include "MessagesStandIn.h"

#include <subpanelfilemanager/FileManagerExportWidget.h>

#include <subpanelshell/SubMessageController.h>

#include <xvfb/QtEnvironment.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <QDir>
#include <QFile>
#include <QGraphicsView>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace fmtest;

// Drives the export page as an operator would, by emitting its widgets' signals, while each test
// plays the back-end: it waits for the request the view sends and then replies or sends a notice.
// The helpers chain into the usual path of loading a list, choosing the stick, checking rows,
// starting the export and reporting progress. That order matters, because the view goes on only
// when its last request has been answered. What the view posts collects in the fixture's Messages
// object, where tests read it and give the operator's answers. Parameterised suites reuse the
// fixture for error types and mount results.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {

// The same string serves as the device path in the list, the device id in the replies and the name
// in format notices. The view compares them, so a reply with another spelling would count as
// another device.
const QString kStick = "/dev/disk/by-id/usb-STICK_A-0:0";

// An entry with mountable 0 is left out of the combo, as TWO is in the device list test.
QJsonObject device(const QString& path, const QString& name, int mountable = 1) {
    return {{"devicePath", path}, {"deviceName", name}, {"mountable", mountable}};
}

// The size is in KB: 2048 reads as 2.0 MB in the total label. The day gives tests a say in the
// file's date.
QJsonObject rec(int id, const QString& name, int sizeKB, int day = 1) {
    QJsonObject r = fileRecord(id, name, sizeKB);
    r["iDay"] = day;
    return r;
}

// Ids start at 1 and the names are padded to four digits, so the seventh is CLIP0007.mxf. The day
// runs from 1 to 28 and starts again, which keeps the dates valid for 301 clips.
QJsonArray clips(int n, int sizeKB = 1000) {
    QJsonArray a;
    for (int i = 0; i < n; ++i)
        a.append(rec(i + 1, QString("CLIP%1.mxf").arg(i + 1, 4, 10, QChar('0')), sizeKB, i % 28 + 1));
    return a;
}

// Holds the view under test together with what surrounds it: the folder that stands for the USB
// device, the recorded messages and a count of finished list loads. Helpers that contain ASSERT
// checks leave only themselves on a failure, so the test that called them runs on to its own
// checks.
class ExportViewTest : public FmWireTest {
protected:
    void SetUp() override {
        FmWireTest::SetUp();
        // A fatal failure in the base SetUp() returns only from that function. Without this check
        // the view would be built on a peer and controllers that may not be there.
        if (HasFatalFailure())
            return;
        // root.sys() turns the path used on the wire into the real folder below the temporary
        // root. It is created up front, so that the view finds a directory when a mount reply
        // names /media/usb.
        stick = root.sys("/media/usb");
        std::filesystem::create_directories(stick);
        font.setPixelSize(24);
        view = std::make_unique<FileManagerExportWidget>(&font, nullptr);
        view->setMessageController(&messages);
        view->initialize();
        // The view is the context object, so both connections end when it is destroyed. Either
        // kind of list raises the same counter, which is enough because serve() only compares it
        // with its earlier value.
        QObject::connect(exporter, &ISubExportController::signalsGetRecodingResourceOK, view.get(),
                         [this] { ++loads; });
        QObject::connect(exporter, &ISubExportController::signalsGetStreamingResourceOK, view.get(),
                         [this] { ++loads; });
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), 30000));
    }
    void TearDown() override {
        // The view goes first, while the message object and all that the base fixture takes down
        // still exist.
        view.reset();
        FmWireTest::TearDown();
    }

    // Answers the list request just sent with these records, in the batches the controller asks for.
    void serve(const QJsonArray& records, const char* kind = "Recoding") {
        // Read before any reply is sent, so that the load these replies complete is sure to count
        // as a new one.
        const int before = loads;
        const QString k = QString::fromLatin1(kind);
        ASSERT_FALSE(
            peer.call("IFileManagerController", ("initialize" + k + "List").toLatin1()).contains("missing"))
            << peer.pending();
        const int n = records.size();
        peer.reply("fm", ("initialize" + k + "ListCallBack").toLatin1(), {{"total", n}});
        int pos = 0;
        // With no records the loop is skipped, and the total of 0 is the only reply.
        while (pos < n) {
            const QJsonObject c = peer.call("IFileManagerController", ("get" + k + "List").toLatin1());
            ASSERT_FALSE(c.contains("missing")) << peer.pending();
            // The controller chooses the batch size and the last batch is cut to what is left.
            // With 301 records and a transNum of 20, fifteen batches bring pos to 300; the next
            // holds one record and reports 301 - 300 - 1 = 0 remaining.
            const int num = c.value("transNum").toInt();
            QJsonArray part;
            for (int i = pos; i < pos + num && i < n; ++i)
                part.append(records[i]);
            peer.reply("fm", ("get" + k + "ListCallBack").toLatin1(),
                       {{"clientID", 11},
                        {"transPos", pos},
                        {"num", part.size()},
                        {"remainNum", n - pos - part.size()},
                        {"size", 0},
                        {"fileList", part}});
            pos += part.size();
        }
        ASSERT_TRUE(waitFor([&] { return loads > before; })) << peer.pending();
    }
    // Sends the request through the controller rather than through a button. It has to go out
    // before serve(), which waits for exactly that request.
    void loadRecordings(const QJsonArray& records) {
        exporter->getRecodingResource();
        serve(records);
    }
    void loadStreaming(const QJsonArray& records) {
        exporter->getStreamingResource();
        serve(records, "Streaming");
    }

    // Table 0 is the recordings. The checking helpers go through here, so they act on whichever
    // category is shown at the time.
    VXTreeView* list() const {
        return view->currentTable() == 0 ? view->recordingTree() : view->streamingTree();
    }
    // Only column 0 counts, so a tree with a date column still gives one name for each row. The
    // order is the tree's own; tests that do not care about it sort the result.
    QStringList names(VXTreeView* t) {
        QStringList out;
        for (const QModelIndex& i : t->getAllModelIndex())
            if (i.column() == 0)
                out << t->getItemText(i);
        return out;
    }
    // Gives the first row whose text matches exactly, or an invalid index. Tests use the invalid
    // index to show that a file is absent.
    QModelIndex rowOf(VXTreeView* t, const QString& name) {
        for (const QModelIndex& i : t->getAllModelIndex())
            if (t->getItemText(i) == name)
                return i;
        return {};
    }
    // Checks a row and taps it, as the list does on a tap of its check box.
    void check(const QString& name) {
        const QModelIndex i = rowOf(list(), name);
        ASSERT_TRUE(i.isValid()) << name.toStdString();
        list()->setCheckState({i}, Qt::Checked);
        // The check state is set first, because the view counts the checked rows when the click
        // arrives.
        emit list()->clicked(i);
    }
    // Checks the rows in one call and sends a single click for them all. n must be at least 1 and
    // the list must not be empty, since the click uses the first collected row; if n exceeds the
    // list, all rows are checked.
    void checkFirst(int n) {
        QModelIndexList rows;
        for (const QModelIndex& i : list()->getAllModelIndex())
            if (rows.size() < n)
                rows << i;
        list()->setCheckState(rows, Qt::Checked);
        emit list()->clicked(rows.first());
    }
    // Reads the id from the file record behind the row, or -1 when the index has none.
    int itemId(const QModelIndex& i) {
        auto* r = static_cast<FileManagerDefine::_tagFileInfo*>(list()->getIndexData(i));
        return r ? r->iID : -1;
    }

    // Answers a mount request the view has just sent.
    void answerMount(int result, const QString& identity = kStick) {
        const QJsonObject m = peer.call("IRemoteDeviceController", "mountUFD");
        // When no request came, the helper stops here and sends no reply.
        ASSERT_FALSE(m.contains("missing")) << peer.pending();
        EXPECT_EQ(m.value("unmountType").toInt(), 2);
        EXPECT_NE(m.value("writable").toInt(), 0);
        // The mount path is the wire name of the stick folder, whatever identity is passed. A test
        // that chose another device must pass that device's id.
        peer.reply(
            "dev", "mountDeviceCallback",
            {{"clientID", 12}, {"deviceUUID", identity}, {"mountPath", "/media/usb"}, {"result", result}});
    }
    // Answers an unmount request (tag 4 expected) the view has just sent.
    void answerUnmount(int expectTag = 4) {
        const QJsonObject u = peer.call("IRemoteDeviceController", "unmount");
        ASSERT_FALSE(u.contains("missing")) << peer.pending();
        EXPECT_EQ(u.value("unmountType").toInt(), expectTag);
        // The tag goes back as it came, because it tells the receivers whose unmount has ended: 4
        // is what the export view sends, 3 what the import view's type arrives as.
        peer.reply("dev", "umountDeviceCallback",
                   {{"clientID", 12}, {"unmountType", expectTag}, {"path", "/media/usb"}});
    }
    void listDevices(const QJsonArray& devices) {
        // The spy exists before the combo is pressed, so the signal cannot slip past between the
        // reply and the wait.
        QSignalSpy arrived(disk, &ISubDiskController::signalsGetDeviceDiskListOK);
        emit view->deviceCombo()->signalPressed();
        ASSERT_FALSE(peer.call("IRemoteDeviceController", "getDeviceList").contains("missing"))
            << peer.pending();
        peer.reply("dev", "getDeviceListCallBack",
                   {{"clientID", 12}, {"num", devices.size()}, {"size", 0}, {"deviceList", devices}});
        ASSERT_TRUE(waitFor([&] { return arrived.count() > 0; })) << peer.pending();
    }
    // The operator picks the stick: device list, mount path, mount, free space, unmount.
    void chooseStick(double remainKB = 1500000, double used = 0.25) {
        listDevices({device(kStick, "STICK_A")});
        ASSERT_TRUE(waitFor([&] { return view->deviceCombo()->count() == 1; })) << peer.pending();
        view->deviceCombo()->hidePopup();
        emit view->deviceCombo()->activated(0);
        // An empty mount path says that nothing is mounted, so the view goes straight on to the
        // mount. With another device's path it would send an unmount first.
        ASSERT_FALSE(peer.call("IRemoteDeviceController", "getCurrentMountPath").contains("missing"));
        peer.reply("dev", "getCurrentMountPathCallback", {{"clientID", 12}, {"mountPath", ""}});
        answerMount(0);
        const QJsonObject r = peer.call("IRemoteDeviceController", "getDeviceRemainDisk");
        ASSERT_EQ(r.value("deviceUUID").toString(), kStick) << peer.pending();
        peer.reply("dev", "getDeviceRemainDiskCallBack",
                   {{"clientID", 12},
                    {"deviceUUID", kStick},
                    {"remainDiskSize", remainKB},
                    {"usedDiskPercent", used}});
        // The device counts as ready although it has just been unmounted. It is mounted only while
        // it is needed, which is why each later export or folder listing has to be answered with a
        // mount of its own.
        answerUnmount();
        ASSERT_TRUE(view->isDeviceReady());
    }
    // Checks the first n files and taps Export, answering the mount; the export request as sent.
    QJsonObject startExport(int n, int mountResult = 0) {
        checkFirst(n);
        emit view->exportButton()->clicked();
        answerMount(mountResult);
        // Needs a loaded list and a chosen stick. If no export request arrives, the object
        // returned contains "missing", which callers test before they read its fields.
        return peer.call("IFileManagerController", "exportRecording");
    }
    // The percentage travels as a fraction, so 0.25 is shown as 25, and the free space is in KB,
    // so 900000 reads 900.0MB. An id of -1 names no file.
    void notice(int id, int status, double percent, double remain = 1000000, double used = 0.5,
                int type = 3) {
        peer.reply("fmnotify", "exportNotify",
                   {{"ID", id},
                    {"fileType", type},
                    {"msgType", status},
                    {"percent", percent},
                    {"remainDiskSize", remain},
                    {"usedDiskPercent", used}});
    }
    // The name is the file the message will speak of: type 8 for CLIP0002.mxf with two files
    // exported is recorded as "CLIP0002.mxf/7".
    void error(int type, const QString& name = "CLIP0001.mxf") {
        peer.reply("fm", "exportErrorCallBack", {{"wstrName", name}, {"msgType", type}});
    }
    // Counts all posts of that id since the test began, including boxes already closed. To wait
    // for the same question a second time, pass 2; otherwise the first post satisfies the wait at
    // once.
    bool posted(int id, int count = 1) {
        return waitFor([&] { return messages.of(id).size() >= count; }, 10000);
    }
    // Puts a file straight into the folder, in place of the copy the back-end would have made.
    void touch(const std::filesystem::path& p) { std::ofstream(p) << "x"; }

    // Members are destroyed in reverse order, so the font and the message object, both handed to
    // the view as pointers, are declared before it and outlive it.
    QFont font;
    Messages messages;
    std::unique_ptr<FileManagerExportWidget> view;
    std::filesystem::path stick;
    int loads = 0;
};

} // namespace

TEST_F(ExportViewTest, FilesBeingRecordedOrStreamedAreNotOfferedUntilTheyStop) {
    view->slotRecordingIsStart(true, "CLIP0003");
    view->slotRecordingIsStart(true, "CLIP0003"); // reported twice, kept once
    EXPECT_EQ(view->recordingBusyNames(), QStringList{"CLIP0003"});
    // Only the first of the three matches the busy name: the second has another number and the
    // third differs in case alone.
    loadRecordings({rec(1, "CLIP0003.mxf", 1), rec(2, "CLIP0004.mxf", 1), rec(3, "clip0003.mxf", 1)});
    EXPECT_FALSE(names(view->recordingTree()).contains("CLIP0003.mxf"));
    EXPECT_TRUE(names(view->recordingTree()).contains("clip0003.mxf"));
    // The stop, reported after the list came, brings the finished file in without another load.
    view->slotRecordingIsStart(false, "");
    EXPECT_TRUE(names(view->recordingTree()).contains("CLIP0003.mxf"));
    loadRecordings({rec(1, "CLIP0003.mxf", 1), rec(2, "CLIP0004.mxf", 1), rec(3, "clip0003.mxf", 1)});
    EXPECT_TRUE(names(view->recordingTree()).contains("CLIP0003.mxf"));

    // The streaming list keeps its own busy name. VOD01 is given without an extension and hides
    // VOD01.f4v; the stop carries an empty name and still releases it.
    view->slotStreamingRecIsStart(true, "VOD01");
    emit view->streamingButton()->signalReleased(false, -1);
    loadStreaming({rec(7, "VOD01.f4v", 1), rec(8, "VOD02.f4v", 1)});
    EXPECT_EQ(names(view->streamingTree()), QStringList{"VOD02.f4v"});
    view->slotStreamingRecIsStart(false, "");
    EXPECT_EQ(names(view->streamingTree()), (QStringList{"VOD01.f4v", "VOD02.f4v"}));
}

TEST_F(ExportViewTest, TheTotalLabelCountsTheCheckedFilesIn1024Steps) {
    EXPECT_EQ(view->totalLabel()->text(), QString("Total : 0.0GB"));
    // The sizes sit on the edge between the units. A is 1048575 KB, one short of 1024 x 1024, so
    // it is still shown in MB and rounds to 1024.0; the 1 KB of B completes the gigabyte and the
    // label changes to 1.0GB.
    loadRecordings({rec(1, "A.mxf", 1048575, 3), rec(2, "B.mxf", 1, 2), rec(3, "C.mxf", 2048, 1)});
    // The tap makes the view work out the total even for an empty selection, which turns the
    // initial 0.0GB into 0.0 MB.
    emit list()->clicked(rowOf(list(), "A.mxf")); // a tap with nothing checked
    EXPECT_EQ(view->totalLabel()->text(), QString("Total : 0.0 MB"));
    struct Case {
        QStringList checked;
        const char* text;
    };
    for (const Case& c : {Case{{"C.mxf"}, "Total : 2.0 MB"}, Case{{"A.mxf"}, "Total : 1024.0 MB"},
                          Case{{"A.mxf", "B.mxf"}, "Total : 1.0GB"}}) {
        // Clears the rows of the case before, whose sizes would otherwise be added to this one.
        list()->setCheckState(list()->getAllCheckedItems(), Qt::Unchecked);
        for (const QString& n : c.checked)
            check(n);
        EXPECT_EQ(view->totalLabel()->text(), QString(c.text)) << c.checked.join(",").toStdString();
    }
    // Without a device checking never enables Export.
    EXPECT_FALSE(view->exportButton()->isEnabled());
    // A tapped file whose thumbnail cannot be read still gets its resolution text.
    EXPECT_EQ(view->resolutionLabel()->text(), QString("1920 x 1080"));
    EXPECT_TRUE(view->thumbnailView()->isVisible());
    // Checked rows survive a reload while their ids stay; a vanished one leaves the set.
    loadRecordings({rec(1, "A.mxf", 1048575, 3), rec(3, "C.mxf", 2048, 1)});
    // C is in the new list but was unchecked before the last case, and B has vanished, so A alone
    // remains.
    EXPECT_EQ(view->exportIds(), QList<int>{1});
    EXPECT_EQ(view->totalLabel()->text(), QString("Total : 1024.0 MB"));
    // A language change resets the label whatever is checked, and shows no free space without a device.
    view->changeSystemLanguage();
    // A is still checked here, so the zero comes from the language change and not from the
    // selection.
    EXPECT_EQ(view->totalLabel()->text(), QString("Total : 0.0GB"));
    EXPECT_FALSE(view->remainLabel()->isVisible());
}

TEST_F(ExportViewTest, TheRemainLabelAndBarFollowTheDevicesFreeSpace) {
    loadRecordings(clips(2));
    struct Case {
        double kb;
        double used;
        const char* text;
        int bar;
    };
    bool first = true;
    // Free space goes in steps of 1000, unlike the total. A unit changes only above its limit:
    // 1000000 KB stays 1000.0MB while 1500000 KB is 1.5GB. The bar cuts the fraction off rather
    // than rounding it, so 0.999 gives 99.
    for (const Case& c :
         {Case{2500000000.0, 0.999, "Remain: 2.5TB", 99}, Case{1500000, 0.5, "Remain: 1.5GB", 50},
          Case{1000000, 0.0, "Remain: 1000.0MB", 0}, Case{500000, 0.1, "Remain: 500.0MB", 10}}) {
        // The first round fetches the device list and picks the stick. Later rounds pick the entry
        // already in the combo, so no list request is expected.
        if (first) {
            chooseStick(c.kb, c.used);
            first = false;
        } else {
            // The same entry again: mounted nowhere now, so it is mounted straight away.
            emit view->deviceCombo()->activated(0);
            ASSERT_FALSE(peer.call("IRemoteDeviceController", "getCurrentMountPath").contains("missing"));
            peer.reply("dev", "getCurrentMountPathCallback", {{"clientID", 12}, {"mountPath", ""}});
            answerMount(0);
            ASSERT_FALSE(peer.call("IRemoteDeviceController", "getDeviceRemainDisk").contains("missing"));
            peer.reply("dev", "getDeviceRemainDiskCallBack",
                       {{"clientID", 12},
                        {"deviceUUID", kStick},
                        {"remainDiskSize", c.kb},
                        {"usedDiskPercent", c.used}});
            answerUnmount();
        }
        // The wait is on the text, because the label still holds the value of the round before
        // until the reply has arrived.
        ASSERT_TRUE(waitFor([&] { return view->remainLabel()->text() == QString(c.text); }))
            << view->remainLabel()->text().toStdString();
        EXPECT_EQ(static_cast<VXRemainProgressBar*>(view->remainBar())->value(), c.bar);
        EXPECT_TRUE(view->remainLabel()->isVisible());
    }
}

TEST_F(ExportViewTest, OnlyTheFirstFourDevicesAreOfferedAndTheFolderListsTheCategorysFiles) {
    // The receiver hands on four of six; a list of four with one that cannot be mounted offers three.
    listDevices({device("/d/1", "ONE"), device("/d/2", "TWO"), device("/d/3", "THREE"),
                 device("/d/4", "FOUR"), device("/d/5", "FIVE"), device("/d/6", "SIX")});
    EXPECT_EQ(view->deviceCombo()->count(), 4);
    EXPECT_EQ(view->deviceCombo()->currentIndex(), -1); // the first list leaves nothing current
    listDevices(
        {device("/d/1", "ONE"), device("/d/2", "TWO", 0), device("/d/3", "THREE"), device("/d/4", "FOUR")});
    QStringList offered;
    for (int i = 0; i < view->deviceCombo()->count(); ++i)
        offered << view->deviceCombo()->itemText(i);
    EXPECT_EQ(offered, (QStringList{"ONE", "THREE", "FOUR"}));
    view->deviceCombo()->hidePopup();

    // The files are there before the device is chosen, as the folder is read during the mount.
    // They cover a subfolder, one file of each category, a hidden file, and a file that must stay
    // unseen until its folder is opened.
    std::filesystem::create_directories(stick / "DIR");
    touch(stick / "a.mxf");
    touch(stick / "b.f4v");
    touch(stick / ".hidden.mxf");
    touch(stick / "DIR" / "inner.mxf");
    // Row 1 is THREE, because TWO was left out of the combo. The mount replies below therefore
    // carry /d/3.
    emit view->deviceCombo()->activated(1);
    ASSERT_FALSE(peer.call("IRemoteDeviceController", "getCurrentMountPath").contains("missing"));
    // Another device is mounted now: it is unmounted before the chosen one is mounted.
    peer.reply("dev", "getCurrentMountPathCallback", {{"clientID", 12}, {"mountPath", "/media/other"}});
    const QJsonObject u = peer.call("IRemoteDeviceController", "unmount");
    EXPECT_EQ(u.value("unmountType").toInt(), 4);
    EXPECT_TRUE(u.value("path").toString().endsWith("/media/other"))
        << QJsonDocument(u).toJson().toStdString();
    answerMount(0, "/d/3");
    ASSERT_FALSE(peer.call("IRemoteDeviceController", "getDeviceRemainDisk").contains("missing"));
    peer.reply("dev", "getDeviceRemainDiskCallBack", {{"clientID", 12}, {"remainDiskSize", 5000000.0}});
    answerUnmount();
    QStringList shown = names(view->deviceTree());
    // Only the set of names matters here. The plain string sort puts upper case first, hence DIR
    // before a.mxf.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"DIR", "a.mxf"}));
    EXPECT_EQ(view->currentPath(), QString::fromStdString(stick.string()));
    // File rows read as the list's text, at 4.5:1 or more against their ground (greyed out they read at
    // 2.2:1), and cannot be chosen: a tap on one asks for nothing.
    const QModelIndex file = rowOf(view->deviceTree(), "a.mxf");
    view->deviceTree()->repaint();
    // The picture is taken from the viewport, whose coordinates visualRect() uses, so the cell's
    // rectangle can index its pixels directly.
    const QImage rows = view->deviceTree()->viewport()->grab().toImage();
    const QRect cell = view->deviceTree()->visualRect(file);
    // Relative luminance, 0 for black and 1 for white. The ratio taken below therefore runs from 1
    // for equal colours to 1.05 / 0.05 = 21 for white on black.
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    QHash<QRgb, int> counts; // the row's ground: its commonest colour
    // The brightest pixel stands for the text colour. Smoothed edges blend into the ground and are
    // darker, so the maximum finds the solid part of a stroke; this holds for light text on a dark
    // row.
    double brightest = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            ++counts[rows.pixel(x, y)];
            brightest = std::max(brightest, luminance(rows.pixel(x, y)));
        }
    QRgb commonest = 0;
    // value() gives 0 for a colour that was never counted, so the first entry replaces the
    // starting value. It also inserts nothing, which operator[] could do while the loop is walking
    // the hash.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(commonest))
            commonest = it.key();
    const double ground = luminance(commonest);
    EXPECT_GE((brightest + 0.05) / (ground + 0.05), 4.5) << "the stick's file name against its row";
    emit view->deviceTree()->clicked(file);
    EXPECT_TRUE(peer.noCall("IRemoteDeviceController", "mountUFD", 500));

    // The streaming category lists the same folder's .f4v files, after a mount of its own.
    emit view->streamingButton()->signalReleased(false, -1);
    // The device is already chosen, so a mount and an unmount are all that is answered here; the
    // folder is listed between the two.
    answerMount(0, "/d/3");
    answerUnmount();
    shown = names(view->deviceTree());
    shown.sort();
    EXPECT_EQ(shown, (QStringList{"DIR", "b.f4v"}));

    // Opening a folder shows its files with the combo locked and Back enabled; Back returns.
    emit view->recordingButton()->signalReleased(false, -1);
    answerMount(0, "/d/3");
    answerUnmount();
    // Inside the folder the combo shows the folder's name in place of the device's. Going back
    // puts THREE there again and restores the path of the stick.
    emit view->deviceTree()->clicked(rowOf(view->deviceTree(), "DIR"));
    answerMount(0, "/d/3");
    answerUnmount();
    EXPECT_EQ(names(view->deviceTree()), QStringList{"inner.mxf"});
    EXPECT_TRUE(view->backButton()->isEnabled());
    EXPECT_EQ(view->deviceCombo()->currentText(), QString("DIR"));
    emit view->backButton()->clicked();
    answerMount(0, "/d/3");
    answerUnmount();
    EXPECT_FALSE(view->backButton()->isEnabled());
    EXPECT_EQ(view->deviceCombo()->currentText(), QString("THREE"));
    EXPECT_EQ(view->currentPath(), QString::fromStdString(stick.string()));

    // For a look at the page as drawn on the test screen.
    loadRecordings(clips(5));
    check("CLIP0002.mxf");
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral(EXPORT_SCREENSHOT_DIR "/export.png"));
}

TEST_F(ExportViewTest, OtherViewsUnmountsAndFormatsForgetTheDeviceOnlyWhenItIsAnotherOne) {
    loadRecordings(clips(2));
    chooseStick();
    // The import view unmounts the device chosen here: nothing changes.
    std::wstring same = kStick.toStdWString();
    std::wstring path = L"/media/usb";
    // Called on the shared controller, as the import view would do it. The path is the same in
    // both unmounts of this test and only the device id differs, so the id must decide whether the
    // export view forgets its device.
    disk->Unmount(path, FileManagerDefine::UNMOUNT_TYPE_IMPORT, same);
    answerUnmount(3);
    // Lets signals already queued reach the view; without it the check that nothing changed could
    // pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isDeviceReady());
    // A format notice of another device, and one still running, change nothing.
    peer.reply("devnotify", "deviceFormatNotify",
               {{"wstrName", "/d/other"}, {"msgType", 0}, {"progress", 1.0}});
    // Names the right device, but the progress of 0.0 says the format is still running. The same
    // notice with 1.0, at the end of this test, clears the combo.
    peer.reply("devnotify", "deviceFormatNotify", {{"wstrName", kStick}, {"msgType", 0}, {"progress", 0.0}});
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isDeviceReady());
    // The import view unmounts a different device: the one chosen here is forgotten.
    disk->Unmount(path, FileManagerDefine::UNMOUNT_TYPE_IMPORT, L"/d/other");
    answerUnmount(3);
    ASSERT_TRUE(waitFor([&] { return !view->isDeviceReady(); }));
    EXPECT_TRUE(view->deviceUUID().isEmpty());
    EXPECT_EQ(view->deviceCombo()->currentIndex(), -1);
    EXPECT_FALSE(view->remainLabel()->isVisible());

    // A finished format of the mounted device clears the combo.
    chooseStick();
    peer.reply("devnotify", "deviceFormatNotify", {{"wstrName", kStick}, {"msgType", 0}, {"progress", 1.0}});
    ASSERT_TRUE(waitFor([&] { return view->deviceCombo()->count() == 0; }));
    EXPECT_FALSE(view->isDeviceReady());
}

TEST_F(ExportViewTest, ThreeHundredFilesStartAtOnceAndMoreAskFirstThenSendTheTopmost) {
    // At 1 KB each the files need 301 KB of the 1500000 KB that chooseStick() reports, so free
    // space plays no part and only the number of files does.
    loadRecordings(clips(301, 1));
    chooseStick();
    const QJsonObject sent = startExport(300);
    ASSERT_FALSE(sent.contains("missing")) << peer.pending();
    EXPECT_EQ(sent.value("exportList").toArray().size(), 300);
    EXPECT_EQ(sent.value("num").toInt(), 300);
    EXPECT_EQ(sent.value("deviceUUID").toString(), kStick);
    EXPECT_TRUE(sent.value("exportPath").toString().endsWith("/media/usb"));
    // Exactly 300 is still within the limit and raises no question.
    EXPECT_FALSE(messages.has(MessageDef::ID_1024));

    // 301: message 66; No sends nothing, Yes sends the 300 rows nearest the top.
    list()->setCheckState(list()->getAllModelIndex(), Qt::Checked);
    emit list()->clicked(list()->getAllModelIndex().first());
    emit view->exportButton()->clicked();
    // The mount comes before the question about the number of files, so each tap on Export needs
    // its own mount answer, even the one that ends with No.
    answerMount(0);
    ASSERT_TRUE(posted(MessageDef::ID_1024));
    messages.close(MessageDef::ID_1024, kNo);
    EXPECT_TRUE(peer.noCall("IFileManagerController", "exportRecording"));
    emit view->exportButton()->clicked();
    answerMount(0);
    // The first question is still among the recorded posts, so the wait is for the second.
    ASSERT_TRUE(posted(MessageDef::ID_1024, 2));
    messages.close(MessageDef::ID_1024, kYes);
    const QJsonObject cut = peer.call("IFileManagerController", "exportRecording");
    ASSERT_FALSE(cut.contains("missing")) << peer.pending();
    // The expected ids are read from the tree in row order. The comparison is between ordered
    // lists, so it covers the sequence sent as well as the choice of files.
    QList<int> top;
    for (const QModelIndex& i : list()->getAllModelIndex())
        if (top.size() < 300)
            top << itemId(i);
    QList<int> ids;
    for (const QJsonValue& v : cut.value("exportList").toArray())
        ids << v.toInt();
    EXPECT_EQ(ids, top);
}

TEST_F(ExportViewTest, ProgressIsPostedOncePerWholePercentAndTheEndUnmountsBeforeCompleted) {
    loadRecordings(clips(3));
    chooseStick();
    ASSERT_FALSE(startExport(3).contains("missing")) << peer.pending();
    // The clips carry days 1, 2 and 3, and the latest comes first.
    EXPECT_EQ(view->exportIds(), (QList<int>{3, 2, 1}));
    // 0.004 and 0.009 both come to 0 percent and 0.012 to 1, so three notices make only two posts.
    notice(-1, 0, 0.004);
    notice(-1, 0, 0.009);
    notice(-1, 0, 0.012);
    ASSERT_TRUE(waitFor([&] { return messages.of(MessageDef::ID_0010).size() >= 2; }));
    // The file is on the stick before the notice reports it as copied, as it would be after a real
    // copy.
    touch(stick / "CLIP0002.mxf");
    notice(2, 19, 0.5, 900000, 0.6);
    ASSERT_TRUE(posted(MessageDef::ID_0010, 3));
    EXPECT_EQ(messages.of(MessageDef::ID_0010), (QStringList{"0", "1", "50"}));
    // The copied file is unchecked, leaves the set and shows on the device side.
    EXPECT_EQ(view->exportIds(), (QList<int>{3, 1}));
    EXPECT_TRUE(rowOf(view->deviceTree(), "CLIP0002.mxf").isValid());
    EXPECT_EQ(view->remainLabel()->text(), QString("Remain: 900.0MB"));

    // A file skipped and then reported as the last one is not added to the device side.
    notice(3, 18, 0.75);
    notice(3, 18, 1.0, 800000, 0.7);
    // Taken apart instead of using answerUnmount(), so that the state between the request and its
    // reply can be checked: the progress still ends at 75 and the completed message is not out
    // yet.
    const QJsonObject u = peer.call("IRemoteDeviceController", "unmount");
    ASSERT_EQ(u.value("unmountType").toInt(), 4) << peer.pending();
    EXPECT_EQ(messages.of(MessageDef::ID_0010).last(), QString("75/15"));
    EXPECT_FALSE(rowOf(view->deviceTree(), "CLIP0003.mxf").isValid());
    EXPECT_FALSE(messages.has(MessageDef::ID_0012)); // not before the unmount reply
    peer.reply("dev", "umountDeviceCallback", {{"clientID", 12}, {"unmountType", 4}, {"path", "/media/usb"}});
    ASSERT_TRUE(posted(MessageDef::ID_0012));
    // The end notice of 1.0 was never posted as 100. The box goes from 75 to the closing value
    // 200, and only after the unmount.
    EXPECT_EQ(messages.of(MessageDef::ID_0010).last(), QString("200"));
    // Files still checked keep Export enabled.
    EXPECT_TRUE(view->exportButton()->isEnabled());
}

// The last file's own notice is the end notice, which names no file (its 100 % is not sent while the
// job runs): the device side shows what the drive holds all the same, read at the export's end.
TEST_F(ExportViewTest, AfterAnExportTheDeviceSideShowsWhatTheDriveHolds) {
    loadRecordings(clips(1));
    chooseStick();
    // The stick is empty when it is chosen, so a name found later can only come from reading it
    // again at the end.
    ASSERT_TRUE(names(view->deviceTree()).isEmpty());
    ASSERT_FALSE(startExport(1).contains("missing")) << peer.pending();
    notice(1, 0, 0.0);
    notice(1, 0, 0.5);
    // 0 and 50 percent are the two posts. Waiting for them makes sure the job is seen as running
    // before the end notice is sent.
    ASSERT_TRUE(posted(MessageDef::ID_0010, 2));
    // Must come before the end notice, because the folder is read when the export ends and a file
    // added later would be missed.
    touch(stick / "CLIP0001.mxf");
    notice(-1, 0, 1.0);
    const QJsonObject u = peer.call("IRemoteDeviceController", "unmount");
    ASSERT_EQ(u.value("unmountType").toInt(), 4) << peer.pending();
    peer.reply("dev", "umountDeviceCallback", {{"clientID", 12}, {"unmountType", 4}, {"path", "/media/usb"}});
    ASSERT_TRUE(posted(MessageDef::ID_0012));
    EXPECT_EQ(names(view->deviceTree()), QStringList{"CLIP0001.mxf"});
    // Its date cell gives the date and the time, whole in its column.
    const QModelIndex row = rowOf(view->deviceTree(), "CLIP0001.mxf");
    // Takes the cell in column 1 of the same row, where the device side keeps the date.
    const QString date = view->deviceTree()->getItemText(row.sibling(row.row(), 1));
    EXPECT_EQ(date, QFileInfo(QString::fromStdString((stick / "CLIP0001.mxf").string()))
                        .lastModified()
                        .toString(QStringLiteral("yyyy-MM-dd hh:mm")));
    // Measured with the font the view was given. The column must hold the whole text and 16 pixels
    // more, or the date would be cut short.
    EXPECT_LE(QFontMetrics(font).horizontalAdvance(date) + 16, view->deviceTree()->columnWidth(1))
        << date.toStdString();
}

TEST_F(ExportViewTest, CancelThenNoResumesAndShowsTheLastValueAndYesEndsWithCancelled) {
    loadRecordings(clips(2));
    chooseStick();
    ASSERT_FALSE(startExport(2).contains("missing")) << peer.pending();
    notice(-1, 0, 0.25);
    ASSERT_TRUE(posted(MessageDef::ID_0010));
    // Cancel on the progress box does not end the job yet: the view pauses the export and asks
    // with a second box.
    messages.close(MessageDef::ID_0010, kCancel);
    // noCall() is false once the request has arrived, so EXPECT_FALSE demands the pause and the
    // 10000 ms are only the longest wait for it.
    EXPECT_FALSE(peer.noCall("IFileManagerController", "exportPause", 10000));
    ASSERT_TRUE(messages.has(MessageDef::ID_1011));
    messages.close(MessageDef::ID_1011, kNo);
    EXPECT_FALSE(peer.noCall("IFileManagerController", "exportResume", 10000));
    // The second 25 comes without a new notice: the view shows its last value again when it
    // resumes.
    EXPECT_EQ(messages.of(MessageDef::ID_0010), (QStringList{"25", "25"}));
    EXPECT_EQ(messages.bars, std::vector<bool>{true});

    // Cancel again, Yes: the cancelling notice, the cancel request, the free space, the unmount, 62.
    messages.close(MessageDef::ID_0010, kCancel);
    messages.close(MessageDef::ID_1011, kYes);
    EXPECT_EQ(messages.of(MessageDef::ID_0044), QStringList{"1"});
    ASSERT_FALSE(peer.noCall("IFileManagerController", "cancelOption", 10000));
    peer.reply("fm", "cancelOptionCallBack", {{"clientID", 11}, {"msgType", 0}});
    ASSERT_FALSE(peer.call("IRemoteDeviceController", "getDeviceRemainDisk").contains("missing"));
    // The progress box is already closed while the free space is still being asked for.
    EXPECT_EQ(messages.of(MessageDef::ID_0010).last(), QString("200"));
    peer.reply("dev", "getDeviceRemainDiskCallBack", {{"clientID", 12}, {"remainDiskSize", 700000.0}});
    // The cancelled message has to wait for the unmount, so it must not be there when only the
    // free space has been answered.
    EXPECT_FALSE(messages.has(MessageDef::ID_0011));
    answerUnmount();
    ASSERT_TRUE(posted(MessageDef::ID_0011));
    // The cancelling notice is posted with 1 when the cancel begins and with 0 when it is over.
    EXPECT_EQ(messages.of(MessageDef::ID_0044), (QStringList{"1", "0"}));
}

namespace {
// One row of the error table. The number of files is part of the case because the same error asks
// differently: type 8 passes box 12 for one file and 7 for several.
struct ErrorCase {
    const char* label;
    int files;        // checked for the export
    int type;         // error type of the notice
    int id;           // message raised
    int box;          // box type passed, -1 for the id's default
    int choice;       // the operator's answer
    const char* call; // the request that answer sends
};

// The parameter is added through WithParamInterface, because the fixture already derives from the
// test class and TestWithParam would bring that base in a second time.
class ExportErrors : public ExportViewTest, public ::testing::WithParamInterface<ErrorCase> {};
} // namespace

TEST_P(ExportErrors, EachErrorTypeRaisesItsMessageAndTheAnswerSendsItsRequest) {
    const ErrorCase& c = GetParam();
    loadRecordings(clips(3));
    chooseStick();
    ASSERT_FALSE(startExport(c.files).contains("missing")) << peer.pending();
    // One percentage is posted first, so the error meets an export that is under way and its
    // message is the latest post when it is read.
    notice(-1, 0, 0.1);
    ASSERT_TRUE(posted(MessageDef::ID_0010));
    error(c.type, "CLIP0001.mxf");
    ASSERT_TRUE(posted(c.id)) << peer.pending();
    // Read before the box is closed, since the answer can make the view post more and the
    // reference points into that list.
    const Post& p = messages.posts.back();
    EXPECT_EQ(p.id, c.id);
    EXPECT_EQ(p.box, c.box);
    messages.close(c.id, c.choice);
    EXPECT_FALSE(peer.noCall("IFileManagerController", c.call, 10000)) << peer.pending();
}

// The offered answers depend on type and count. A full device with one file passes box 8 and
// leaves OK, which cancels; with several files it uses the default box and can skip. Type 20
// passes box 8 even for two files and still accepts Skip to all. Cancel on the overwrite question
// only pauses, while OK on a write error sends the cancel at once.
INSTANTIATE_TEST_SUITE_P(
    ExportView, ExportErrors,
    ::testing::Values(
        ErrorCase{"Fat4GB", 2, 2, MessageDef::ID_2066, -1, kOk, "cancelOption"},
        ErrorCase{"WriteError", 2, 6, MessageDef::ID_3028, -1, kOk, "cancelOption"},
        ErrorCase{"WriteErrorHfs", 2, 7, MessageDef::ID_3026, -1, kOk, "cancelOption"},
        ErrorCase{"ExistsOneFileYes", 1, 8, MessageDef::ID_1022, 12, kYes, "exportExistErrorOverWriteOne"},
        ErrorCase{"ExistsSeveralYesToAll", 2, 8, MessageDef::ID_1022, 7, kYesToAll,
                  "exportExistErrorOverWriteAll"},
        ErrorCase{"ExistsSeveralSkip", 2, 8, MessageDef::ID_1022, 7, kSkip, "exportExistErrorSkipOne"},
        ErrorCase{"ExistsSeveralSkipToAll", 2, 8, MessageDef::ID_1022, 7, kSkipToAll,
                  "exportExistErrorSkipAll"},
        ErrorCase{"ExistsCancelPauses", 2, 8, MessageDef::ID_1022, 7, kCancel, "exportPause"},
        ErrorCase{"DeviceGone", 2, 13, MessageDef::ID_3019, -1, kOk, "cancelOption"},
        ErrorCase{"FullOneFileOk", 1, 17, MessageDef::ID_2018, 8, kOk, "cancelOption"},
        ErrorCase{"FullSeveralSkip", 2, 17, MessageDef::ID_2018, -1, kSkip, "exportDiskFullErrorSkipOne"},
        ErrorCase{"FullSeveralSkipToAll", 2, 17, MessageDef::ID_2018, -1, kSkipToAll,
                  "exportDiskFullErrorSkipAll"},
        ErrorCase{"RanFull", 2, 20, MessageDef::ID_2018, 8, kSkipToAll, "exportDiskFullErrorSkipAll"}),
    [](const ::testing::TestParamInfo<ErrorCase>& i) { return std::string(i.param.label); });

TEST_F(ExportViewTest, CancelOnTheOverwriteQuestionThenNoAsksAgainForTheSameFile) {
    loadRecordings(clips(3));
    chooseStick();
    ASSERT_FALSE(startExport(2).contains("missing")) << peer.pending();
    error(8, "CLIP0002.mxf");
    ASSERT_TRUE(posted(MessageDef::ID_1022));
    // Cancel leads to the same second question as on the progress box. After No the file's
    // conflict is still open, so the first question must come back with the same name and box.
    messages.close(MessageDef::ID_1022, kCancel);
    ASSERT_TRUE(messages.has(MessageDef::ID_1011));
    messages.close(MessageDef::ID_1011, kNo);
    EXPECT_EQ(messages.of(MessageDef::ID_1022), (QStringList{"CLIP0002.mxf/7", "CLIP0002.mxf/7"}));
}

TEST_F(ExportViewTest, AFullDeviceAnsweredOkEndsQuietlyAndAPulledDeviceEmptiesTheDeviceSide) {
    loadRecordings(clips(3));
    chooseStick();
    ASSERT_FALSE(startExport(1).contains("missing")) << peer.pending();
    notice(-1, 0, 0.3);
    error(17, "CLIP0001.mxf");
    ASSERT_TRUE(posted(MessageDef::ID_2018));
    messages.close(MessageDef::ID_2018, kOk);
    // The progress box closes as soon as OK is given, before the cancel request has been answered.
    EXPECT_EQ(messages.of(MessageDef::ID_0010).last(), QString("200"));
    ASSERT_FALSE(peer.noCall("IFileManagerController", "cancelOption", 10000));
    peer.reply("fm", "cancelOptionCallBack", {{"clientID", 11}, {"msgType", 0}});
    ASSERT_FALSE(peer.call("IRemoteDeviceController", "getDeviceRemainDisk").contains("missing"));
    peer.reply("dev", "getDeviceRemainDiskCallBack", {{"clientID", 12}, {"remainDiskSize", 0.0}});
    answerUnmount();
    // The cancelling notice comes and goes as after an operator's cancel, but the cancelled
    // message is left out, because the full-device box has already told the operator.
    ASSERT_TRUE(waitFor([&] { return messages.of(MessageDef::ID_0044).size() == 2; }));
    EXPECT_EQ(messages.of(MessageDef::ID_0044), (QStringList{"1", "0"}));
    EXPECT_FALSE(messages.has(MessageDef::ID_0011));

    // The device pulled out during the next export.
    chooseStick();
    ASSERT_FALSE(startExport(2).contains("missing")) << peer.pending();
    notice(-1, 0, 0.3);
    error(13);
    ASSERT_TRUE(posted(MessageDef::ID_3019));
    messages.close(MessageDef::ID_3019, kOk);
    EXPECT_FALSE(peer.noCall("IFileManagerController", "cancelOption", 10000));
    // With the device gone, the unmount follows without an answer to the cancel request and
    // without a question about free space.
    answerUnmount();
    EXPECT_FALSE(view->isDeviceReady());
    EXPECT_TRUE(view->deviceUUID().isEmpty());
    EXPECT_EQ(view->deviceTree()->getAllModelIndex().size(), 0);
    // Two of the four posts belong to the first export, so 4 means that the second cancelling
    // notice has ended too.
    ASSERT_TRUE(waitFor([&] { return messages.of(MessageDef::ID_0044).size() == 4; }));
    EXPECT_FALSE(messages.has(MessageDef::ID_0011));
}

namespace {
// One result of the mount that Export asks for. keepsDevice says whether the stick may still be
// used afterwards; of the results listed, only 16 makes the view forget it.
struct MountCase {
    const char* label;
    int result;
    int id;
    bool flashes; // the progress box opens at 0 beside 62 and closes 200 ms later
    bool keepsDevice;
};
class ExportMount : public ExportViewTest, public ::testing::WithParamInterface<MountCase> {};
} // namespace

TEST_P(ExportMount, AMountThatFailsAtExportSendsNothing) {
    const MountCase& c = GetParam();
    loadRecordings(clips(2));
    chooseStick();
    // The steps of startExport() are written out because that helper waits for an export request,
    // which must not come here.
    checkFirst(1);
    emit view->exportButton()->clicked();
    answerMount(c.result);
    ASSERT_TRUE(posted(c.id)) << peer.pending();
    EXPECT_TRUE(peer.noCall("IFileManagerController", "exportRecording", 1000));
    messages.close(c.id, kOk);
    if (c.flashes) {
        EXPECT_EQ(messages.of(MessageDef::ID_0010), QStringList{"0"});
        EXPECT_TRUE(messages.has(MessageDef::ID_0011));
        // The closing value comes from a timer, so it needs a wait, while the 0 before it is
        // checked directly.
        ASSERT_TRUE(waitFor([&] { return messages.of(MessageDef::ID_0010).size() == 2; }, 5000));
        EXPECT_EQ(messages.of(MessageDef::ID_0010).last(), QString("200"));
    } else {
        EXPECT_FALSE(messages.has(MessageDef::ID_0010));
    }
    EXPECT_EQ(view->isDeviceReady(), c.keepsDevice);
}

// Results 15 and 7 share one message and never open the progress box. Result 3 raises another
// message here than when the device is being chosen, where it offers a retry.
INSTANTIATE_TEST_SUITE_P(ExportView, ExportMount,
                         ::testing::Values(MountCase{"Busy15", 15, MessageDef::ID_2008, false, true},
                                           MountCase{"Other7", 7, MessageDef::ID_2008, false, true},
                                           MountCase{"ReadOnly3", 3, MessageDef::ID_3028, true, true},
                                           MountCase{"Gone16", 16, MessageDef::ID_3019, true, false}),
                         [](const ::testing::TestParamInfo<MountCase>& i) {
                             return std::string(i.param.label);
                         });

TEST_F(ExportViewTest, ADeviceWithoutFreeSpaceRefusesTheExport) {
    loadRecordings(clips(2));
    // No free space does not stop the device from being chosen, as chooseStick() itself checks.
    // The refusal comes at Export, after the mount has succeeded.
    chooseStick(0, 1.0);
    checkFirst(1);
    emit view->exportButton()->clicked();
    answerMount(0);
    ASSERT_TRUE(posted(MessageDef::ID_2053));
    EXPECT_TRUE(peer.noCall("IFileManagerController", "exportRecording", 1000));
}

TEST_F(ExportViewTest, ADeviceListThatLosesTheShownDeviceEmptiesTheDeviceSide) {
    chooseStick();
    std::filesystem::create_directories(stick / "DIR");
    // The folder was made after the stick had been read, so pressing the category button lists the
    // drive again, with a mount of its own, and brings DIR into view.
    emit view->recordingButton()->signalReleased(false, -1);
    answerMount(0);
    answerUnmount();
    ASSERT_EQ(names(view->deviceTree()), QStringList{"DIR"});
    // The new list no longer has the chosen stick. The one device it does have must not be
    // selected in its place, and nothing of the old one may stay on show.
    listDevices({device("/d/other", "OTHER")});
    EXPECT_EQ(view->deviceCombo()->count(), 1);
    EXPECT_EQ(view->deviceCombo()->itemText(0), QString("OTHER"));
    EXPECT_EQ(view->deviceCombo()->currentIndex(), -1);
    EXPECT_TRUE(names(view->deviceTree()).isEmpty());
    EXPECT_FALSE(view->remainLabel()->isVisible());
}

namespace {
// One failed mount after a device is picked, with the answer given to its message. Only an answer
// of Retry leads to another mount request.
struct ChoiceCase {
    const char* label;
    int result;       // of the mount that follows the choice
    int id;           // message raised
    int choice;       // the operator's answer
    bool mountsAgain; // the answer asks for the mount again
};
class ExportDeviceChoice : public ExportViewTest, public ::testing::WithParamInterface<ChoiceCase> {};
} // namespace

TEST_P(ExportDeviceChoice, AChoiceThatDoesNotMountLeavesNoDeviceAndRaisesItsMessage) {
    const ChoiceCase& c = GetParam();
    // chooseStick() cannot be used, as it answers the mount with success and requires a ready
    // device.
    listDevices({device(kStick, "STICK_A")});
    view->deviceCombo()->hidePopup();
    emit view->deviceCombo()->activated(0);
    ASSERT_FALSE(peer.call("IRemoteDeviceController", "getCurrentMountPath").contains("missing"));
    peer.reply("dev", "getCurrentMountPathCallback", {{"clientID", 12}, {"mountPath", ""}});
    answerMount(c.result);
    ASSERT_TRUE(posted(c.id)) << peer.pending();
    EXPECT_FALSE(view->isDeviceReady());
    EXPECT_EQ(view->deviceCombo()->currentIndex(), -1);
    // Free space is asked for only after a mount that worked.
    EXPECT_TRUE(peer.noCall("IRemoteDeviceController", "getDeviceRemainDisk", 300));
    messages.close(c.id, c.choice);
    // noCall() is true when nothing arrived, so its negation says whether a mount was requested.
    // The cases that expect none wait the full second.
    EXPECT_EQ(!peer.noCall("IRemoteDeviceController", "mountUFD", 1000), c.mountsAgain);
}

INSTANTIATE_TEST_SUITE_P(
    ExportView, ExportDeviceChoice,
    ::testing::Values(ChoiceCase{"WriteProtectedRetry", 3, MessageDef::ID_2020, kRetry, true},
                      ChoiceCase{"WriteProtectedCancel", 3, MessageDef::ID_2020, kCancel, false},
                      ChoiceCase{"Failed", 16, MessageDef::ID_2008, kOk, false},
                      ChoiceCase{"Busy", 15, MessageDef::ID_2008, kOk, false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& i) { return std::string(i.param.label); });

TEST_F(ExportViewTest, AnEmptyDeviceListOffersRetryAndOneWithoutMountableDevicesIsReported) {
    // An empty list is still a valid reply, so listDevices() completes, and the message comes from
    // the view.
    listDevices({});
    ASSERT_TRUE(posted(MessageDef::ID_2019));
    messages.close(MessageDef::ID_2019, kRetry);
    // Retry sends the request by itself, with no new press on the combo. It is answered by hand
    // because listDevices() would press again.
    ASSERT_FALSE(peer.call("IRemoteDeviceController", "getDeviceList").contains("missing")) << peer.pending();
    peer.reply("dev", "getDeviceListCallBack",
               {{"clientID", 12}, {"num", 0}, {"size", 0}, {"deviceList", QJsonArray()}});
    ASSERT_TRUE(posted(MessageDef::ID_2019, 2));
    messages.close(MessageDef::ID_2019, kCancel);
    // A list of devices none of which can be mounted.
    listDevices({device("/d/1", "RAW", 0)});
    // Here the list has an entry, so a different message appears than for an empty one, and the
    // combo stays empty all the same.
    ASSERT_TRUE(posted(MessageDef::ID_2008));
    EXPECT_EQ(view->deviceCombo()->count(), 0);
}
