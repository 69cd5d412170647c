// The about window of the setup menu (version pages, software update page, licence texts) with the real
// hub, version controller and message controller, against the back-end and the message centre played
// by the Python frame peer and a disk controller scripted by the test: what the pages send, which
// messages they post, what the licence view reads and scrolls, and the log browser's lines and saves
// (the saved bytes decoded by Python).
#include "SetupTestSupport.h"

#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsetup/SubVersionWindow.h>
#include <subpanelsetup/SysServiceController.h>
#include <subpanelsetup/SysServiceView.h>
#include <subpanelsetup/SysSetupMainPanel.h>
#include <subpanelsetup/SysVersionController.h>
#include <subpanelsetup/SysVersionUpdate.h>

#include <subpanelshell/SubMessageController.h>
#include <subpanelshell/SubPanelFactory.h>
#include <subpanelshell/SubPowerController.h>

#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>
#include <vxlock/VXEventProcessLockObject.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXTreeView.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include <unistd.h>

// Googletest takes ownership of the environment; registering it from a static initialiser puts it
// in place before the first test runs.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {

using setuptest::Frame;

// Receivers as they appear in Frame::object. The tests tell requests apart by the pair of object
// and method number, since method numbers repeat between objects: 3 is a posted message on one and
// the unpacking request on another.
constexpr long long kSetup = 114;
constexpr long long kProject = 76;
constexpr long long kMessages = 65;
constexpr long long kUpdate = 124;
constexpr long long kPower = 71;
// Method numbers on the update object. Method 1, which SetUp waits for, is not among them because
// it belongs to start-up and comes before a test takes its mark.
enum UpdateRequest { Prepare = 2, Unzip = 3, Step1 = 4, Clean = 7, End = 9 };
// Values for the closeType of a closed message, as passed to close().
enum Close { Ok = 1, Yes = 2, No = 4, Retry = 6, Cancel = 10 };

// Holds a second text beside the first, because the question about a newer package carries both
// the installed and the offered version.
struct Posted {
    long long id;
    QString text;
    QString extra;
    // Compares the three fields together, so an expected list fails on a wrong or missing second
    // text as well as on a wrong number.
    bool operator==(const Posted& o) const { return id == o.id && text == o.text && extra == o.extra; }
};
// Declared beside Posted so that googletest finds it by argument-dependent lookup and prints
// messages readably instead of as raw bytes.
void PrintTo(const Posted& p, std::ostream* os) {
    *os << p.id << " \"" << p.text.toStdString() << "\" \"" << p.extra.toStdString() << '"';
}

// The part before the first point is read as a number, which drops leading zeros: "01.05" gives
// "1.05", and "x1.20" gives "0.20" because "x1" is no number. After the point at most two
// characters are kept as they stand, so "2.345.6" gives "2.34" and "007.1a" gives "7.1a". Text
// without a point, including the empty one, stays unchanged.
TEST(VersionFormat, EntriesShowTheirMajorNumberAndAtMostTwoMinorDigits) {
    const struct {
        const wchar_t* in;
        const char* out;
    } cases[] = {{L"01.05", "1.05"}, {L"2.345.6", "2.34"}, {L"1.5", "1.5"}, {L"1.", "1."},
                 {L"1234", "1234"},  {L"x1.20", "0.20"},   {L"", ""},       {L"007.1a", "7.1a"}};
    for (const auto& c : cases)
        EXPECT_EQ(SysVersionSubView::toFormatNum(c.in), QString::fromLatin1(c.out)) << c.out;
}

// The refused names each depart from the form in a different place: a lower-case start, an
// upper-case extension, no suffix, no version with a trailing underscore, and an extra leading
// letter. The last one shows that the match is anchored at the start. packageVersion is given a
// full path, so the folder part must not disturb it.
TEST(UpdatePackageName, OnlyTheExactCaseSensitiveFormQualifiesAndItsVersionIsTheMiddle) {
    EXPECT_TRUE(SysVersionUpdate::checkFileName(QStringLiteral("VTX-310_1.40_update_package.zip")));
    for (const char* name :
         {"vtx-310_1.40_update_package.zip", "VTX-310_1.40_update_package.ZIP", "VTX-310_1.40.zip",
          "VTX-310_update_package.zip_", "XVTX-310_1.40_update_package.zip"})
        EXPECT_FALSE(SysVersionUpdate::checkFileName(QLatin1String(name))) << name;
    EXPECT_EQ(SysVersionUpdate::packageVersion(QStringLiteral("/media/a/VTX-310_1.40_update_package.zip")),
              QStringLiteral("1.40"));
}

// Brings up the real controllers against the peer and opens the about window inside the setup
// frame. Storage is the exception: the pages talk to mDisk, which records requests and answers
// when a test tells it to. A test therefore steers two partners, the peer through replies over the
// connection and the disk through signals emitted in the same thread.
class AboutWindow : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"subpanelsetup");
        const long base = fixtures::freeIdentityBase();
        ASSERT_GT(base, 0);
        // Must precede the peer and the hub: both sides derive their identities from this base,
        // and a free one keeps parallel test runs apart.
        PTC::setIdentityBase(base);
        mPeer = std::make_unique<setuptest::BackEndPeer>(base, 5, 7, 9);
        ASSERT_TRUE(mPeer->ready());
        mFactory = new SubPanelFactory();
        ASSERT_TRUE(mFactory->initialize());
        ISubMessageController::getInstance()->initialize(mFactory);
        // The power controller needs the factory as well, because an update that ends with
        // switching off sends its request through it.
        ISubPowerController::getInstance()->setSubPanelFactory(mFactory);
        mHub = ISysSetupManagerController::getInstance();
        mHub->initialize(mFactory);
        // Three objects report in during start-up, in no fixed order. The flags are worked out
        // anew from the whole list on each poll, so frames that arrived before the wait count too.
        ASSERT_TRUE(mPeer->waitFor([](const std::vector<Frame>& fs) {
            bool video = false, projectNotify = false, update = false;
            for (const Frame& f : fs) {
                video = video || (f.object == kSetup && f.method == 12);
                projectNotify = projectNotify || (f.object == kProject && f.method == 10);
                update = update || (f.object == kUpdate && f.method == 1);
            }
            return video && projectNotify && update;
        }));
        mFont.setPixelSize(24);
        mFrame = std::make_unique<SysSetupMainPanel>(&mFont, nullptr);
        mFrame->setSysVersionController();
        mFrame->resize(1264, 702);
        mFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mFrame.get(), 30000));
        // The provider hands out a pointer to a member of this fixture, so it has to be withdrawn
        // before the fixture is destroyed; TearDown does that first.
        servicedisk::setProvider([this] { return &mDisk; });
        // Not owned: the window belongs to the frame, and the pointer must not be used once mFrame
        // is reset.
        mWindow = mFrame->versionView();
        mFrame->slotLoadSysVersionMainPanel();
        ASSERT_TRUE(mWindow->isVisible());
    }
    void TearDown() override {
        // Goes from the user-visible end inwards: the disk provider, the frame with its pages, the
        // controllers, the peer, and then the factory the controllers were given. Logging is shut
        // down last so that the earlier steps can still write to it.
        servicedisk::setProvider(nullptr);
        mFrame.reset();
        ISysSetupManagerController::clearInstance();
        ISubMessageController::clearInstance();
        ISubPowerController::clearInstance();
        mPeer.reset();
        delete mFactory;
        mFactory = nullptr;
        UNINIT_LOGGING();
        ILogManager::clearUp();
    }

    // With SETUP_PAGES_SNAPSHOTS set to a folder, the window is saved there as a PNG (a picture only).
    void snapshot(const char* name) {
        const QByteArray dir = qgetenv("SETUP_PAGES_SNAPSHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(50); // lets the page paint before the grab
        mFrame->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + ".png");
    }
    // The index of the next frame to arrive. Tests take it just before an action and pass it on as
    // from, which leaves earlier traffic out.
    size_t mark() { return mPeer->frames().size(); }
    // The disk controller's device list: one mountable stick, "Stick".
    void oneStick() {
        // Fills the record that the fake returns by pointer. The list and its count are separate
        // fields and are set together; nothing is announced until a test emits
        // signalsGetDeviceDiskListOK.
        FileManagerDefine::_tagDeviceInfo stick;
        stick.devicePath = L"/dev/disk/by-id/usb-Stick";
        stick.deviceName = L"Stick";
        stick.mountable = 1;
        mDisk.devices.deviceList = {stick};
        mDisk.devices.num = 1;
    }
    // Adds the comparison's result, 1 or 0, for each frame. It does not wait, so a count of 0
    // means something only after a barrier.
    size_t count(long long object, long long method, size_t from) {
        size_t n = 0;
        for (const Frame& f : mPeer->framesTo(object, from))
            n += f.method == method;
        return n;
    }
    // Keeps the method numbers in order of arrival and drops the parameters, so a whole update run
    // compares with a short list such as {Prepare, Unzip, Clean}.
    std::vector<long long> updateRequests(size_t from) {
        std::vector<long long> out;
        for (const Frame& f : mPeer->framesTo(kUpdate, from))
            out.push_back(f.method);
        return out;
    }
    // Reads the number from value 5, the text from value 4 and the second text from value 3 of the
    // frames with method 3.
    std::vector<Posted> posted(size_t from) {
        std::vector<Posted> out;
        for (const Frame& f : mPeer->framesTo(kMessages, from))
            if (f.method == 3)
                out.push_back({f.number(5), f.text(4), f.text(3)});
        return out;
    }
    // Everything sent before now has reached the peer.
    void barrier() {
        // The request's own frame, method 17, is looked for after this mark, so an earlier barrier
        // does not count. The barrier is what makes a check for absence valid: a request sent
        // before it would have arrived by now.
        const size_t from = mark();
        ISysLCDController::getInstance()->getBackLightInfo();
        ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return count(kSetup, 17, from) > 0; }));
    }
    // Delivers the operator's answer as the message controller would announce it. The signal is
    // emitted in this process, so directly connected slots have run when the call returns, while
    // requests they send still need a wait or a barrier.
    void close(int message, int type) {
        MessageDefine::tagCloseParam p;
        p.messageID = message;
        p.closeType = type;
        emit ISubMessageController::getInstance()->signalCloseMessage(p);
    }
    // send returns once the peer has sent the callback, which is before the sub panel has handled
    // it; the settle therefore waits for the controller's stored version. The version goes into
    // the JSON as it is, so it must not hold quotes or backslashes.
    void installedVersion(const char* version) {
        ASSERT_TRUE(mPeer->send("IUpdateManagerCallBack", "getVersionCallBack",
                                QByteArray(R"({"version": ")") + version + "\"}"));
        ASSERT_TRUE(setuptest::settle(
            [&] { return ISysVersionController::getInstance()->getVersion() == QLatin1String(version); }));
    }
    // Returns when the reply has left the peer, not when the page has acted on it. Callers follow
    // up with a wait for the next request or for a controller signal.
    void updateReply(const char* method, int status) {
        ASSERT_TRUE(mPeer->send("IUpdateManagerCallBack", method,
                                QStringLiteral(R"({"status": %1})").arg(status).toUtf8()));
    }
    // The stick "Stick" holding files under a folder of the temporary root, chosen and listed.
    QString chooseStick(const QStringList& files, const QStringList& folders = {}) {
        // Goes through the page's own order: open the page, ask for the devices, receive the list,
        // choose by name, receive the mount. A mount reply before DiskChange would answer a
        // request not yet made.
        const QString stick = QString::fromStdString(tempRoot.sys("/media/usb0").string());
        QDir().mkpath(stick);
        for (const QString& f : files) {
            QFile file(stick + "/" + f);
            // Opening for writing creates an empty file; the page lists by name, so the content
            // plays no part.
            file.open(QIODevice::WriteOnly);
        }
        for (const QString& d : folders)
            QDir().mkpath(stick + "/" + d);
        oneStick();
        mWindow->slotReleaseMenuButton(SubVersionWindow::Update, false);
        SysVersionUpdate* page = mWindow->updateView();
        page->slotDeviceComPressed();
        emit mDisk.signalsGetDeviceDiskListOK();
        page->DiskChange(QStringLiteral("Stick"));
        // Result 0 is the successful mount. The page reads the folder at the path given here, so
        // it must be the real one under the temporary root.
        mDisk.replyMount(0, stick.toStdWString());
        return stick;
    }
    // Reads the first column from the model, so rows outside the visible part of the list are
    // included.
    QStringList rows() const {
        QStringList out;
        QAbstractItemModel* m = mWindow->updateView()->fileList()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }
    // Calls the click slot with the row's index; a negative or too large row gives an invalid
    // index.
    void touchRow(int row) {
        QAbstractItemModel* m = mWindow->updateView()->fileList()->model();
        mWindow->updateView()->slotVersionTableItemClicked(m->index(row, 0));
    }
    // A package chosen on the stick, Update released and the mount answered with result.
    void startUpdate(const char* package, int mountResult) {
        // The package is the one entry on the stick, which is why row 0 is the right one to touch.
        const QString stick = chooseStick({QLatin1String(package)});
        touchRow(0);
        SysVersionUpdate* page = mWindow->updateView();
        ASSERT_TRUE(page->updateButton()->isEnabled());
        // Drops the entries of choosing and listing, so the journal afterwards shows what the
        // update itself asked of the disk.
        mDisk.journal.clear();
        emit static_cast<VidodEventButton*>(page->updateButton())->signalReleased(false);
        // The release asks for the stick to be mounted again; the reply given here decides whether
        // the update goes on, with 0 for success.
        mDisk.replyMount(mountResult, stick.toStdWString());
    }

    std::unique_ptr<setuptest::BackEndPeer> mPeer;
    SubPanelFactory* mFactory = nullptr;
    ISysSetupManagerController* mHub = nullptr;
    QFont mFont;
    std::unique_ptr<SysSetupMainPanel> mFrame;
    SubVersionWindow* mWindow = nullptr;
    setuptest::FakeDisk mDisk;
};

// ---- the update page ----------------------------------------------------------------------------

TEST_F(AboutWindow, TheStickListsItsFoldersAndOnlyTheExactPackageNameAndUnmountsAfterListing) {
    // The folder holds one valid package, four near misses and a subfolder. The valid package and
    // the folder remain, with the package listed first.
    chooseStick({"VTX-310_1.40_update_package.zip", "vtx-310_1.40_update_package.zip",
                 "VTX-310_1.40_update_package.ZIP", "VTX-310_1.40.zip", "notes.txt"},
                {"older"});
    EXPECT_EQ(rows(), (QStringList{"VTX-310_1.40_update_package.zip", "older"}));
    snapshot("about-update");
    ASSERT_GE(mDisk.journal.size(), 3u);
    EXPECT_EQ(mDisk.journal[0], "list");
    // The last two entries are compared from the end, because what lies between the device request
    // and the mount is left open. The trailing 6 is the mount type this page passes.
    EXPECT_EQ(mDisk.journal[mDisk.journal.size() - 2], "mount /dev/disk/by-id/usb-Stick 6");
    // rfind with position 0 is a starts-with test; the path after the word is not compared.
    EXPECT_EQ(mDisk.journal.back().rfind("unmount ", 0), 0u) << mDisk.journal.back();

    // A package selected, then a folder entered: Update is disabled again and the folder is listed
    // after mounting the stick anew.
    SysVersionUpdate* page = mWindow->updateView();
    touchRow(0);
    EXPECT_TRUE(page->updateButton()->isEnabled());
    mDisk.journal.clear();
    touchRow(1);
    EXPECT_FALSE(page->updateButton()->isEnabled());
    EXPECT_TRUE(page->returnButton()->isEnabled());
    // No mount reply has been given yet, so the journal holds the mount request alone; the unmount
    // would follow the listing.
    EXPECT_EQ(mDisk.journal, (std::vector<std::string>{"mount /dev/disk/by-id/usb-Stick 6"}));
}

TEST_F(AboutWindow, ReturningFromNestedFoldersHighlightsTheFolderJustLeft) {
    // Gives the root two folders, so that the highlight after the last return can be told from a
    // mere first-row default by name. The nested a/b supplies the second level.
    const QString stick = chooseStick({}, {"a/b", "c"});
    SysVersionUpdate* page = mWindow->updateView();
    auto current = [&] { return page->fileList()->currentIndex().data().toString(); };
    // Looks the row up by name, which keeps the touches independent of the sort order.
    auto rowOf = [&](const QString& name) { return static_cast<int>(rows().indexOf(name)); };
    touchRow(rowOf("a"));
    // The page releases the stick after each listing, so each step into or out of a folder asks
    // for a mount again and needs its own reply.
    mDisk.replyMount(0, stick.toStdWString());
    EXPECT_EQ(rows(), QStringList{"b"});
    touchRow(rowOf("b"));
    mDisk.replyMount(0, stick.toStdWString());
    EXPECT_TRUE(rows().isEmpty());
    // Leaving b shows the content of a with b highlighted, and the device box names the folder now
    // shown. The second return reaches the root: the box names the stick again and Return is
    // disabled, as there is nothing above.
    emit static_cast<VidodEventButton*>(page->returnButton())->signalReleased(false);
    mDisk.replyMount(0, stick.toStdWString());
    EXPECT_EQ(rows(), QStringList{"b"});
    EXPECT_EQ(current(), QStringLiteral("b"));
    EXPECT_EQ(page->deviceCombo()->currentText(), QStringLiteral("a"));
    emit static_cast<VidodEventButton*>(page->returnButton())->signalReleased(false);
    mDisk.replyMount(0, stick.toStdWString());
    EXPECT_EQ(rows(), (QStringList{"a", "c"}));
    EXPECT_EQ(current(), QStringLiteral("a"));
    EXPECT_EQ(page->deviceCombo()->currentText(), QStringLiteral("Stick"));
    EXPECT_FALSE(page->returnButton()->isEnabled());
}

// The unmount on leaving names the path from the mount reply, whereas the mount on coming back
// names the device. After the second mount reply the old rows stand without a new listing, and the
// page keeps the stick mounted while it is shown.
TEST_F(AboutWindow, LeavingTheUpdatePageReleasesTheStickAndComingBackMountsItWithoutRelisting) {
    const QString stick = chooseStick({"VTX-310_1.40_update_package.zip"});
    mDisk.journal.clear();
    mWindow->slotReleaseMenuButton(SubVersionWindow::License, false);
    EXPECT_EQ(mDisk.journal, (std::vector<std::string>{"unmount " + stick.toStdString() + " 6"}));
    mDisk.journal.clear();
    mWindow->slotReleaseMenuButton(SubVersionWindow::Update, false);
    EXPECT_EQ(mDisk.journal, (std::vector<std::string>{"mount /dev/disk/by-id/usb-Stick 6"}));
    mDisk.replyMount(0, stick.toStdWString());
    EXPECT_EQ(rows(), (QStringList{"VTX-310_1.40_update_package.zip"}));
    EXPECT_EQ(mDisk.journal.size(), 1u) << "no listing and no unmount after the mount on show";
}

// Message 160 with "1" and then "0" puts the progress up and takes it down before the result is
// told. Equal versions give message 92 and remove the unpacked files at once. With 1.39 installed
// and 1.40 offered, message 93 carries both versions, and Clean is absent because the question is
// still open.
TEST_F(AboutWindow, TheSameVersionAbandonsTheUpdateAndANewerOneAsksWithBothVersions) {
    const struct {
        const char* installed;
        const char* package;
        Posted asked;
        std::vector<long long> requests;
    } cases[] = {
        {"1.40", "VTX-310_1.40_update_package.zip", {92, "", ""}, {Prepare, Unzip, Clean}},
        {"1.39", "VTX-310_1.40_update_package.zip", {93, "1.39", "1.40"}, {Prepare, Unzip}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed);
        installedVersion(c.installed);
        const size_t from = mark();
        startUpdate(c.package, 0);
        // Each reply is held back until its request has arrived, as the back-end would answer; a
        // reply sent too early would reach a controller that is not waiting for it.
        ASSERT_TRUE(
            mPeer->waitFor([&](const std::vector<Frame>&) { return count(kUpdate, Prepare, from) > 0; }));
        updateReply("prepareUpdateCallBack", SystemSetupDef::UPDATE_PREPARE_SUCCESS);
        ASSERT_TRUE(
            mPeer->waitFor([&](const std::vector<Frame>&) { return count(kUpdate, Unzip, from) > 0; }));
        // Set up before the reply so the signal cannot slip past. The signal shows that the sub
        // panel has handled the unpacking result, and the barrier after it brings the resulting
        // messages to the peer.
        QSignalSpy unzipped(ISysVersionController::getInstance(), SIGNAL(signalUnZipFileStatue(bool)));
        updateReply("unzipUpdateFileCallBack", SystemSetupDef::UPDATE_UNZIP_SUCCESS);
        ASSERT_TRUE(setuptest::settle([&] { return unzipped.count() == 1; }));
        barrier();
        EXPECT_EQ(posted(from), (std::vector<Posted>{{160, "1", ""}, {160, "0", ""}, c.asked}));
        EXPECT_EQ(updateRequests(from), c.requests);
        // Answers the question that is still open in the newer-version case, so the run does not
        // end with an unanswered message.
        if (c.asked.id == 93)
            close(93, No);
    }
}

// A run that fails before the operator is asked: the progress comes down, the stick is released, the
// failure is told, the update files are removed and, once they are, the update is ended.
TEST_F(AboutWindow, AFailureBeforeTheQuestionTakesTheProgressDownReleasesTheStickAndEndsTheUpdate) {
    // A value of 0 for unzip doubles as a marker that the run ends at the preparation, so neither
    // an unpacking reply nor an Unzip request is expected. The unpacking status 5 leads to a
    // message of its own, 161, where the other failures give 152.
    const struct {
        const char* name;
        int prepare; // reply to prepareUpdate
        int unzip;   // reply to unzipUpdateFile (0: never asked)
        std::vector<Posted> messages;
    } cases[] = {
        {"preparation failed",
         SystemSetupDef::UPDATE_PREPARE_FAILED,
         0,
         {{160, "1", ""}, {160, "0", ""}, {152, "", ""}}},
        {"unpacking failed",
         SystemSetupDef::UPDATE_PREPARE_SUCCESS,
         SystemSetupDef::UPDATE_UNZIP_FAILED,
         {{160, "1", ""}, {160, "0", ""}, {152, "", ""}}},
        {"disk full",
         SystemSetupDef::UPDATE_PREPARE_SUCCESS,
         5,
         {{160, "1", ""}, {160, "0", ""}, {161, "", ""}}},
    };
    installedVersion("1.39");
    // The cases share one fixture, so each must bring its update to the end; the final Clean reply
    // and End request of one run leave the controller ready for the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t from = mark();
        startUpdate("VTX-310_1.40_update_package.zip", 0);
        ASSERT_TRUE(
            mPeer->waitFor([&](const std::vector<Frame>&) { return count(kUpdate, Prepare, from) > 0; }));
        updateReply("prepareUpdateCallBack", c.prepare);
        // The expected requests grow along with the run: {Prepare}, then Unzip if it was reached,
        // then Clean, then End. The same list is compared twice, before and after the clean reply.
        std::vector<long long> requests{Prepare};
        if (c.unzip) {
            ASSERT_TRUE(
                mPeer->waitFor([&](const std::vector<Frame>&) { return count(kUpdate, Unzip, from) > 0; }));
            updateReply("unzipUpdateFileCallBack", c.unzip);
            requests.push_back(Unzip);
        }
        ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) {
            return count(kUpdate, Clean, from) > 0;
        })) << "the update files are not removed";
        // Makes sure a premature End would be visible in the comparison below, rather than merely
        // still under way.
        barrier();
        EXPECT_EQ(posted(from), c.messages);
        requests.push_back(Clean);
        EXPECT_EQ(updateRequests(from), requests) << "the update is ended only once the files are gone";
        ASSERT_FALSE(mDisk.journal.empty());
        EXPECT_EQ(mDisk.journal.back().rfind("unmount", 0), 0u) << mDisk.journal.back();
        if (c.unzip == 0)
            snapshot("update-preparation-failed");

        // The End request hangs on this reply: the files must be reported gone before the update
        // is ended.
        updateReply("cleanUpdateFileCallBack", SystemSetupDef::UPDATE_CLEAN_SUCCESS);
        ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return count(kUpdate, End, from) > 0; }));
        requests.push_back(End);
        barrier();
        EXPECT_EQ(updateRequests(from), requests);
        EXPECT_EQ(posted(from), c.messages) << "nothing more is told after the end";
    }
}

// The table describes what follows the operator's Yes to message 93. One failing step reply gives
// message 89, whose Ok repeats step 1 while Cancel and the other close types give the update up. A
// second failure gives message 90, with no further retry, and its closing leads to the power-off
// request.
TEST_F(AboutWindow, EveryOutcomeOfTheUpdateStepsPostsItsMessagesAndEveryEndUnmounts) {
    // What happens after Yes on 1021: the scripted failures or finish, and the operator's close.
    const struct {
        const char* name;
        int failures;     // failing step replies before the close (1 first error, 2 second error)
        int closeMessage; // the message closed by the operator
        int closeType;
        std::vector<Posted> after; // messages after 0032 "1"
        std::vector<long long> requests;
        bool powerOff;
    } cases[] = {
        {"first error retried", 1, 89, Ok, {{89, "", ""}}, {Step1, Step1}, false},
        {"first error cancelled", 1, 89, Cancel, {{89, "", ""}, {151, "0", ""}}, {Step1, Clean}, false},
        {"first error closed otherwise", 1, 89, No, {{89, "", ""}, {151, "0", ""}}, {Step1, Clean}, false},
        {"second error",
         2,
         90,
         Ok,
         {{89, "", ""}, {90, "", ""}, {151, "0", ""}},
         {Step1, Step1, Clean},
         true},
        {"finished", 0, 91, Ok, {{151, "0", ""}, {91, "", ""}}, {Step1, Clean}, true},
    };
    installedVersion("1.39");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t from = mark();
        startUpdate("VTX-310_1.40_update_package.zip", 0);
        ASSERT_TRUE(
            mPeer->waitFor([&](const std::vector<Frame>&) { return count(kUpdate, Prepare, from) > 0; }));
        updateReply("prepareUpdateCallBack", SystemSetupDef::UPDATE_PREPARE_SUCCESS);
        QSignalSpy unzipped(ISysVersionController::getInstance(), SIGNAL(signalUnZipFileStatue(bool)));
        updateReply("unzipUpdateFileCallBack", SystemSetupDef::UPDATE_UNZIP_SUCCESS);
        ASSERT_TRUE(setuptest::settle([&] { return unzipped.count() == 1; }));
        barrier();
        // Marks anew after the question has been posted, so the preparation and the first progress
        // messages stay out of the comparison. The disk journal is cleared for the same reason.
        from = mark();
        mDisk.journal.clear();
        close(93, Yes);
        ASSERT_TRUE(
            mPeer->waitFor([&](const std::vector<Frame>&) { return count(kUpdate, Step1, from) > 0; }));
        // Created before the first step reply, since the signals are emitted while later waits
        // process events.
        QSignalSpy first(ISysVersionController::getInstance(), SIGNAL(signalIsFirstError()));
        QSignalSpy second(ISysVersionController::getInstance(), SIGNAL(signalIsScendError()));
        QSignalSpy finished(ISysVersionController::getInstance(), SIGNAL(signalUpdateFinish()));
        if (c.failures == 0) {
            updateReply("updateStep1CallBack", SystemSetupDef::UPDATE_STEP1_SUCCESS);
            updateReply("updateStep2CallBack", SystemSetupDef::UPDATE_STEP2_SUCCESS);
            updateReply("updateStep3CallBack", SystemSetupDef::UPDATE_STEP3_SUCCESS);
            ASSERT_TRUE(
                mPeer->waitFor([&](const std::vector<Frame>&) { return count(kUpdate, Clean, from) > 0; }));
            updateReply("cleanUpdateFileCallBack", SystemSetupDef::UPDATE_CLEAN_SUCCESS);
            ASSERT_TRUE(setuptest::settle([&] { return finished.count() == 1; }));
        } else {
            updateReply("updateStep1CallBack", SystemSetupDef::UPDATE_STEP1_FAILED);
            ASSERT_TRUE(setuptest::settle([&] { return first.count() == 1; }));
            // The second failure can be told only about a repeated step, so message 89 is closed
            // with Ok and the second Step1 request awaited before the next failing reply goes out.
            if (c.failures == 2) {
                close(89, Ok);
                ASSERT_TRUE(mPeer->waitFor(
                    [&](const std::vector<Frame>&) { return count(kUpdate, Step1, from) > 1; }));
                updateReply("updateStep1CallBack", SystemSetupDef::UPDATE_STEP1_FAILED);
                ASSERT_TRUE(setuptest::settle([&] { return second.count() == 1; }));
            }
        }
        // The release of the stick may come before or after the operator closes the message. The
        // state is taken on both sides, and either one satisfies the check below.
        const bool unmountedBeforeClose =
            !mDisk.journal.empty() && mDisk.journal.back().rfind("unmount", 0) == 0;
        close(c.closeMessage, c.closeType);
        barrier();
        // Each run opens with 151 "1", which puts up the update's progress; the case adds what
        // follows.
        std::vector<Posted> expected{{151, "1", ""}};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(posted(from), expected);
        std::vector<long long> requests = updateRequests(from);
        // End depends on a clean reply that not each run receives, so it is removed when it stands
        // last; the table lists the requests up to Clean.
        if (!requests.empty() && requests.back() == End)
            requests.pop_back();
        EXPECT_EQ(requests, c.requests);
        EXPECT_EQ(count(kPower, 5, from) > 0, c.powerOff);
        // The one run that goes on is the retry, a single failure closed with Ok. There the stick
        // must still be mounted, so the check demands that no unmount was seen.
        const bool ended = !(c.failures == 1 && c.closeType == Ok);
        const bool unmounted = !mDisk.journal.empty() && mDisk.journal.back().rfind("unmount", 0) == 0;
        EXPECT_EQ(unmounted || unmountedBeforeClose, ended);
        if (!ended) {
            // Let the retried step fail for good so the next case starts clean.
            updateReply("updateStep1CallBack", SystemSetupDef::UPDATE_STEP1_FAILED);
            ASSERT_TRUE(setuptest::settle([&] { return second.count() == 1; }));
            close(90, Cancel);
        }
        if (c.powerOff)
            break; // the unit is going down
    }
}

// A mount answered with 16 takes the progress down again and posts 142. When the device has left
// the list, message 84 comes alone and the journal stays empty, so not even a mount was asked for.
TEST_F(AboutWindow, AFailedMountOrAVanishedDeviceNeverStartsTheUpdate) {
    installedVersion("1.39");
    size_t from = mark();
    startUpdate("VTX-310_1.40_update_package.zip", 16);
    // Without the barrier the zero count below would also hold for a Prepare request that is still
    // on its way.
    barrier();
    EXPECT_EQ(count(kUpdate, Prepare, from), 0u);
    EXPECT_EQ(posted(from), (std::vector<Posted>{{160, "1", ""}, {160, "0", ""}, {142, "", ""}}));

    // The chosen device has left the list by the time Update is released: no progress is put up.
    mDisk.devices.deviceList.clear();
    from = mark();
    mDisk.journal.clear();
    emit static_cast<VidodEventButton*>(mWindow->updateView()->updateButton())->signalReleased(false);
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{84, "", ""}}));
    EXPECT_TRUE(mDisk.journal.empty());
}

// ---- the about window and the licence texts ------------------------------------------------------

// The open-source notices as the build writes them, on the page at its width: a line of a cell ends
// between words only, never inside a hyphenated one ("BSD-1-" above "clause").
TEST_F(AboutWindow, TheOpenSourceNoticesBreakBetweenWordsOnly) {
    // The path is set by the build and names the generated notices. They are copied to where the
    // window looks for its document, so the test covers the real text on the real page.
    QFile built(QStringLiteral(SETUP_OSS_HTML));
    ASSERT_TRUE(built.open(QIODevice::ReadOnly)) << SETUP_OSS_HTML;
    testing_support::TempRootGuard::writeFile(
        SubVersionWindow::documentPath(SubVersionWindow::OpenSource).toStdString(),
        built.readAll().toStdString());
    mWindow->slotReleaseMenuButton(SubVersionWindow::OpenSource, false);
    QTextDocument* doc = mWindow->licenseView()->browser()->document();
    // Guards against an empty page, on which the search for broken lines would find nothing to
    // object to.
    ASSERT_TRUE(doc->toPlainText().contains(QStringLiteral("Licence")));
    // Sets the layout width to that of the viewport explicitly, so that the line breaks examined
    // are those of the page at its shown size.
    doc->setTextWidth(mWindow->licenseView()->browser()->viewport()->width());
    QStringList split;
    int hyphenated = 0;
    // Walks the document's text blocks, including those inside table cells, and looks at the line
    // ends the layout has chosen.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        const QString text = b.text();
        // Counts hyphens between two non-space characters. Matches do not overlap, so
        // "BSD-1-clause" counts once: "D-1" uses up the 1 that the second hyphen would need before
        // it.
        hyphenated += text.count(QRegularExpression(QStringLiteral("\\S-\\S")));
        QTextLayout* layout = b.layout();
        // Stops before a block's last line, whose end is the end of the text and not a break.
        for (int i = 0; i + 1 < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // end is the index of the next line's first character. If "BSD-1-clause" is broken
            // after "BSD-1-", end is 6; character 5 is a hyphen and character 6 is c, neither a
            // space, so the break is recorded as "BSD-1-/clause".
            const int end = line.textStart() + line.textLength();
            if (end > 0 && end < text.size() && !text.at(end - 1).isSpace() && !text.at(end).isSpace())
                split << text.mid(line.textStart(), line.textLength()) + QStringLiteral("/") + text.mid(end);
        }
    }
    EXPECT_GT(hyphenated, 10) << "the notices name licences and versions with hyphens";
    // Nor is a line wider than the page (a row kept whole must still fit).
    EXPECT_LE(doc->idealWidth(), doc->textWidth());
    EXPECT_TRUE(split.isEmpty()) << "cells broken inside a word: "
                                 << split.join(QStringLiteral(" | ")).toStdString();
    snapshot("about-open-source-notices");
}

// One long test that reuses the window: document paths, switching, then touch and pointer
// scrolling. The steps depend on each other, because the text left by one is what the next
// compares against.
TEST_F(AboutWindow, LicenseAndOpenSourceReadTheirDocumentsUnderThePrefixAndAFlickStopsOnTheNextPress) {
    const std::filesystem::path eula =
        SubVersionWindow::documentPath(SubVersionWindow::License).toStdString();
    const std::filesystem::path ossPath =
        SubVersionWindow::documentPath(SubVersionWindow::OpenSource).toStdString();
    // QV_ROOT followed by QV_PREFIX, then the documents' names, as the installation keeps them.
    const std::string prefix = std::string(getenv("QV_ROOT")) + getenv("QV_PREFIX");
    EXPECT_EQ(eula, std::filesystem::path(prefix + "/share/orvanta/EULA.html"));
    EXPECT_EQ(ossPath, std::filesystem::path(prefix + "/share/orvanta/OSS.html"));
    testing_support::TempRootGuard::writeFile(eula, "<html><body><p>End user terms</p></body></html>");
    std::string oss = "<html><body>";
    // Two hundred paragraphs make the text far taller than the page, which gives the scrolling
    // steps room to move.
    for (int i = 0; i < 200; ++i)
        oss += "<p>Notice line " + std::to_string(i) + "</p>";
    oss += "</body></html>";
    testing_support::TempRootGuard::writeFile(ossPath, oss);
    SubVersionLicenseView* view = mWindow->licenseView();
    mWindow->slotReleaseMenuButton(SubVersionWindow::License, false);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(mWindow->versionView()->isVisible());
    EXPECT_EQ(view->browser()->toPlainText(), QStringLiteral("End user terms"));

    // A press released outside changes nothing.
    mWindow->slotPressMenuButton(SubVersionWindow::OpenSource);
    // The release with outside set to true must undo the press: License stays the selected button
    // and its text stays on the page.
    mWindow->slotReleaseMenuButton(SubVersionWindow::OpenSource, true);
    EXPECT_EQ(view->browser()->toPlainText(), QStringLiteral("End user terms"));
    EXPECT_EQ(mWindow->menuButton(SubVersionWindow::License)->getButtonState(), BUTTON_STATE_SELECTED);

    mWindow->slotReleaseMenuButton(SubVersionWindow::OpenSource, false);
    EXPECT_TRUE(view->browser()->toPlainText().startsWith(QStringLiteral("Notice line 0")));
    QScrollBar* bar = view->scrollBar();
    // The scroll range follows from the layout, which may be finished later in the event loop, so
    // the range is awaited rather than read at once.
    ASSERT_TRUE(setuptest::settle([&] { return bar->maximum() > 100; }));
    snapshot("about-open-source");

    QTouchDevice* device = QTest::createTouchDevice();
    QWidget* viewport = view->browser()->viewport();
    const QPoint at(400, 400);
    // Three pixels: no timer, no scroll.
    QTest::touchEvent(viewport, device).press(0, at, viewport);
    // The temporary touch sequence sends its event when it is destroyed at the end of the
    // statement, so press, move and release arrive as three separate events.
    QTest::touchEvent(viewport, device).move(0, at - QPoint(0, 3), viewport);
    EXPECT_FALSE(view->flickRunning());
    QTest::touchEvent(viewport, device).release(0, at - QPoint(0, 3), viewport);
    EXPECT_EQ(bar->value(), 0);

    // Forty pixels up scroll the text down while the finger moves; after the lift it glides on.
    QTest::touchEvent(viewport, device).press(0, at, viewport);
    QTest::touchEvent(viewport, device).move(0, at - QPoint(0, 40), viewport);
    EXPECT_TRUE(view->flickRunning());
    // The text follows the finger by timer, so the bar gets there over several event loop turns.
    // Half of the 40 pixels is enough to show that it moves before the lift.
    ASSERT_TRUE(setuptest::settle([&] { return bar->value() >= 20; }));
    QTest::touchEvent(viewport, device).release(0, at - QPoint(0, 40), viewport);
    const int lifted = bar->value();
    // The glide may already be over when this line runs on a slow machine, so a flick that has
    // stopped is accepted too; the comparison with lifted shows that it did take place.
    EXPECT_TRUE(view->isAutoFilck() || !view->flickRunning());
    ASSERT_TRUE(setuptest::settle([&] { return !view->flickRunning(); }));
    EXPECT_GT(bar->value(), lifted);

    // The pointer drawn up the text (a box without a touch screen) moves it as the finger does.
    bar->setValue(0);
    const int before = bar->value();
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    // Twelve moves of 10 pixels drag the pointer 120 pixels up in all.
    for (int step = 1; step <= 12; ++step) {
        // Built by hand so that the move carries the left button as held, which makes it a drag
        // for the viewport.
        QMouseEvent move(QEvent::MouseMove, at - QPoint(0, 10 * step), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
    }
    EXPECT_TRUE(view->flickRunning());
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at - QPoint(0, 120));
    ASSERT_TRUE(setuptest::settle([&] { return !view->flickRunning(); }));
    // Asks for more than 50 of the 120 pixels, which leaves room for how the timer divides the
    // movement.
    EXPECT_GT(bar->value(), before + 50);

    // A fling and then the other document: the flick stops.
    QTest::touchEvent(viewport, device).press(0, at, viewport);
    QTest::touchEvent(viewport, device).move(0, at - QPoint(0, 300), viewport);
    QTest::touchEvent(viewport, device).release(0, at - QPoint(0, 300), viewport);
    // Confirms that the flick is still going, otherwise the check after switching documents would
    // show nothing.
    EXPECT_TRUE(view->flickRunning());
    mWindow->slotReleaseMenuButton(SubVersionWindow::License, false);
    EXPECT_FALSE(view->flickRunning());
    EXPECT_EQ(view->browser()->toPlainText(), QStringLiteral("End user terms"));

    // A document that is gone leaves the text shown.
    std::filesystem::remove(ossPath);
    // The page still holds the licence from the step before, and with the file missing that text
    // stays instead of giving way to an empty page.
    mWindow->slotReleaseMenuButton(SubVersionWindow::OpenSource, false);
    EXPECT_EQ(view->browser()->toPlainText(), QStringLiteral("End user terms"));
}

// Fills the controller's own records in place and emits its signals, as a reply from the back-end
// would lead to, then reads back what the labels show.
TEST_F(AboutWindow, TheInformationPageShowsTheRecordAndTheDetailListFormatsItsEntries) {
    SysVersionTopView* top = mWindow->versionView();
    EXPECT_TRUE(top->isVisible());
    // Points into the controller, so the assignments below change its record directly; the page
    // shows them once the signal is emitted.
    SystemSetupDef::tagSystemInformation* info = ISysVersionController::getInstance()->getInformationData();
    info->wstrVersion = L"1.40";
    info->wstrSerialNo = L"S123";
    info->wstrUniqueDevID = L"DEV9";
    // Code 1 is shown as "CN". The unknown code 7 further down leaves that label as it was, rather
    // than clearing it.
    info->iArea = 1;
    emit ISysVersionController::getInstance()->signalUpdateInformationData();
    EXPECT_EQ(top->shown(0), QStringLiteral("1.40"));
    EXPECT_EQ(top->shown(1), QStringLiteral("S123"));
    EXPECT_EQ(top->shown(2), QStringLiteral("CN"));
    EXPECT_EQ(top->shown(3), QStringLiteral("DEV9"));
    QStringList captions;
    // Restricted to direct children so that captions of nested widgets, such as those of the
    // detail list, are not mixed in.
    for (const QLabel* l : top->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        captions << l->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("Serial Number :"))) << captions.join('|').toStdString();
    snapshot("about-information");
    info->iArea = 7;
    emit ISysVersionController::getInstance()->signalUpdateInformationData();
    EXPECT_EQ(top->shown(2), QStringLiteral("CN")) << "an unknown model code leaves the label";

    SystemSetupDef::tagSystemVersionParam* v = ISysVersionController::getInstance()->getVersionData();
    v->wstrVersion[0] = L"01.40";
    v->wstrVersion[1] = L"01.05";
    // Entry 24 appears in row 26, while entries 0 and 1 keep their own row numbers; rows 3 and 4
    // are filled from other sources.
    v->wstrVersion[24] = L"2.345.6";
    SysVersionSubView* detail = top->detail();
    emit ISysVersionController::getInstance()->signalUpdateGUI(QStringLiteral("R 3"));
    EXPECT_EQ(detail->value(3), QStringLiteral(": R 3"));
    emit ISysVersionController::getInstance()->signalUpdateVersionData();
    // Row 0 shows its version as received behind a colon, "01.40" included, while row 1 goes
    // through the formatting and turns "01.05" into "1.05".
    EXPECT_EQ(detail->value(0), QStringLiteral(": 01.40"));
    EXPECT_EQ(detail->value(1), QStringLiteral("1.05"));
    EXPECT_EQ(detail->value(26), QStringLiteral("2.34"));
    // An entry left empty in the record gives an empty value, not a formatted zero.
    EXPECT_TRUE(detail->value(8).isEmpty());
    // The player library's own version (the library's 2.04), without the entries' formatting.
    EXPECT_EQ(detail->value(4), QStringLiteral("2.04"));

    // Each opening starts at the top of the list.
    emit static_cast<VidodEventButton*>(top->findChild<VXPushbutton*>())->signalReleased(false);
    ASSERT_TRUE(setuptest::settle([&] { return detail->isVisible(); }));
    EXPECT_EQ(VXDialog::getCurrentDialog(nullptr), detail) << "a message over the list dims the dialog";
    QTest::qWait(50);
    if (!qgetenv("SETUP_PAGES_SNAPSHOTS").isEmpty())
        detail->grab().save(QString::fromLocal8Bit(qgetenv("SETUP_PAGES_SNAPSHOTS")) + "/about-detail.png");
    // Scrolls to the end before closing, so that the next opening has a position to reset; without
    // this the list would stand at the top anyway.
    detail->scrollBar()->setValue(detail->scrollBar()->maximum());
    emit static_cast<VidodEventButton*>(top->detail()->findChild<VXPushbutton*>())->signalReleased(false);
    EXPECT_FALSE(detail->isVisible());
    top->slotShowDetailVersion(false);
    EXPECT_EQ(detail->scrollBar()->value(), detail->scrollBar()->minimum());
    // Closes the dialog again, so that it is not left open when the fixture is taken down.
    top->detail()->slotCloseRelease(false);
}

// ---- the service page ---------------------------------------------------------------------------

enum SetupRequest { ExportFiles = 25, Pause = 26, Resume = 27, Stop = 28, OverWriteOne = 29 };

// ---- the log browser ----------------------------------------------------------------------------

TEST_F(AboutWindow, WithoutTheMarkerThereAreNoLogButtonsAndLogLinesChangeNothing) {
    // Sends the window a log line and works the Start and Save slots although no log buttons
    // exist. The slots must do nothing: no browser, no registration with the log service, and the
    // information page still shown.
    EXPECT_FALSE(mWindow->debugLogMode());
    for (int b = 0; b < SubVersionWindow::LogButtonCount; ++b)
        EXPECT_EQ(mWindow->logButton(static_cast<SubVersionWindow::LogButton>(b)), nullptr) << b;
    // Object 46 with method 3 is the registration for log lines that the LogBrowser tests wait
    // for; here it must not appear.
    const size_t from = mark();
    MessageDefine::_tagLogMessage line;
    line.wstrModule = L"Sys";
    line.wstrText = L"ignored";
    mWindow->sendLogMessage(line);
    mWindow->slotPressStartButton();
    mWindow->slotReleaseStartButton();
    mWindow->slotPressSaveButton(); // no dialog may open: the test would hang here
    // The absence of the registration can be judged only after this, once earlier requests have
    // reached the peer.
    barrier();
    EXPECT_EQ(mWindow->logBrowser(), nullptr);
    EXPECT_EQ(count(46, 3, from), 0u);
    EXPECT_TRUE(mWindow->versionView()->isVisible());
}

// The about window made anew with the marker file in the data root.
class LogBrowser : public AboutWindow {
protected:
    // The log buttons exist only in a window created while the marker file is present. The base
    // fixture's window was made without it, so a second one is created after the file is written.
    void SetUp() override {
        AboutWindow::SetUp();
        // An ASSERT that fails in the base SetUp ends that function alone. Without this check the
        // set-up would go on with controllers or a frame that were not created.
        if (HasFatalFailure())
            return;
        testing_support::TempRootGuard::writeFile(tempRoot.data() / "isSubPrintLog", "");
        mLogWindow = std::make_unique<SubVersionWindow>(&mFont, nullptr);
        mLogWindow->setSysVersionController(ISysVersionController::getInstance());
        mLogWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mLogWindow.get(), 30000));
        ASSERT_TRUE(mLogWindow->debugLogMode());
    }
    void TearDown() override {
        // The pending timer goes first, so that it cannot act on a dialog during the rest. The
        // window goes before the base TearDown, which clears the version controller it was given.
        mAnswer.reset();
        mLogWindow.reset();
        AboutWindow::TearDown();
    }
    VXPushbutton* button(SubVersionWindow::LogButton b) const { return mLogWindow->logButton(b); }
    // With SETUP_PAGES_SNAPSHOTS set, the whole X screen is saved there as a PNG (a picture only).
    void screenSnapshot(const char* name) {
        const QByteArray dir = qgetenv("SETUP_PAGES_SNAPSHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(50); // lets the window paint before the grab
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + QLatin1Char('/') +
                                                             QLatin1String(name) + ".png");
    }
    // Presses Start and waits until the log service has the registration.
    void start() {
        // Lines sent before the registration has arrived could be missed, so tests call this
        // before logLine.
        const size_t from = mark();
        mLogWindow->slotPressStartButton();
        ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return count(46, 3, from) > 0; }));
        mLogWindow->slotReleaseStartButton();
    }
    void logLine(const char* module, const char* text) {
        // Built as a JSON object so that quotes and non-ASCII text are escaped properly. The code
        // 7 is part of the notification but does not show up in the browser's line.
        const QJsonObject o{
            {"wstrModule", QString::fromUtf8(module)}, {"iCode", 7}, {"wstrText", QString::fromUtf8(text)}};
        ASSERT_TRUE(mPeer->send("ILogSenderNotify", "sendLogMessage",
                                QJsonDocument(o).toJson(QJsonDocument::Compact)));
    }
    // From the event loop, hands the next modal dialog of type T to act while the window runs it.
    template <class T> void whenModal(std::function<void(T*)> act) {
        // A modal dialog blocks the caller in its own event loop, so the answer has to be arranged
        // beforehand; this timer fires inside that loop. A new call replaces the earlier timer.
        mAnswer = std::make_unique<QTimer>();
        mAnswer->setInterval(20);
        QTimer* timer = mAnswer.get();
        QObject::connect(timer, &QTimer::timeout, [timer, act] {
            // Polls until the active modal widget is a T; a dialog of another type is left alone
            // and the timer keeps running.
            if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
                // Stopped before act runs, since act may itself process events and would otherwise
                // be entered again.
                timer->stop();
                act(d);
            }
        });
        mAnswer->start();
    }
    // Presses Save, answers the file dialog with path (or cancels it when empty) and returns the text
    // of the error box that followed, closing it; empty when none came.
    QString save(const QString& path) {
        QString title, filter, error;
        // A separate timer for the error box, because mAnswer is taken by the file dialog. Both
        // callbacks refer to locals of save, which is sound while they fire inside
        // slotPressSaveButton.
        auto errorBox = std::make_shared<QTimer>();
        errorBox->setInterval(20);
        QObject::connect(errorBox.get(), &QTimer::timeout, [&, box = errorBox.get()] {
            if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                box->stop();
                error = m->text();
                screenSnapshot("about_log_save_error");
                m->accept();
            }
        });
        whenModal<QFileDialog>([&, path, errorBox](QFileDialog* d) {
            title = d->windowTitle();
            filter = d->nameFilters().join(QLatin1Char('|'));
            // Started only once the file dialog is being answered, as the error box can come no
            // earlier.
            errorBox->start();
            if (path.isEmpty()) {
                d->reject();
                return;
            }
            // Typed as the operator would: an existing file chosen by selectFile is only selected
            // once the folder model has loaded.
            if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(path);
            else
                d->selectFile(path);
            // done is protected in QFileDialog but public in QDialog, hence the cast; the virtual
            // call still reaches the file dialog's version. It bypasses accept and the dialog's
            // own checks of the name, so targets in missing folders reach the window's write code.
            static_cast<QDialog*>(d)->done(QDialog::Accepted);
        });
        // Returns only after the file dialog and a possible error box have been closed by the
        // timers.
        mLogWindow->slotPressSaveButton();
        errorBox->stop();
        mLogWindow->slotReleaseSaveButton();
        // Both texts start empty, so these comparisons also fail if no file dialog came up.
        EXPECT_EQ(title, QStringLiteral("写入文件"));
        EXPECT_EQ(filter, QStringLiteral("保存为 (*.*)"));
        return error;
    }
    // The file as Python decodes it, strictly as UTF-8, its code points shown by ascii().
    static std::string pythonReads(const std::filesystem::path& file) {
        // Uses a decoder independent of Qt. Bytes that are not valid UTF-8 raise an exception,
        // which gives a non-zero exit code and the error text as the result. ascii() adds quotes
        // and escapes, so expected values contain them.
        QProcess py;
        py.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys; print(ascii(open(sys.argv[1], 'rb').read().decode('utf-8')))"),
                  QString::fromStdString(file.string())});
        if (!py.waitForFinished(20000) || py.exitCode() != 0)
            return "python failed: " + py.readAllStandardError().toStdString();
        return py.readAllStandardOutput().trimmed().toStdString();
    }

    std::unique_ptr<SubVersionWindow> mLogWindow;
    std::unique_ptr<QTimer> mAnswer;
};

// The buttons stand 58 pixels apart, 48 of height and 10 of gap: 241, 299, 357. The browser does
// not exist until the first press of Start, which creates it, shows it and registers for lines.
TEST_F(LogBrowser, TheLogButtonsSitBelowThePagesAndStartOpensTheBrowserRegisteredForLines) {
    const struct {
        SubVersionWindow::LogButton button;
        int y;
        const char* text;
    } cases[] = {{SubVersionWindow::Start, 241, "Start"},
                 {SubVersionWindow::Clean, 299, "Clean"},
                 {SubVersionWindow::Save, 357, "Save"}};
    for (const auto& c : cases) {
        ASSERT_NE(button(c.button), nullptr) << c.text;
        EXPECT_EQ(button(c.button)->geometry(), QRect(6, c.y, 284, 48)) << c.text;
        EXPECT_EQ(button(c.button)->text(), QLatin1String(c.text));
        EXPECT_TRUE(button(c.button)->isVisible()) << c.text;
    }
    EXPECT_EQ(mLogWindow->logBrowser(), nullptr);

    const size_t from = mark();
    mLogWindow->slotPressStartButton();
    EXPECT_EQ(button(SubVersionWindow::Start)->getButtonState(), BUTTON_STATE_PRESSED);
    ASSERT_NE(mLogWindow->logBrowser(), nullptr);
    EXPECT_TRUE(mLogWindow->logBrowser()->isVisible());
    EXPECT_EQ(mLogWindow->logBrowser()->geometry(), QRect(334, 86, 848, 540));
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return count(46, 3, from) > 0; }));
    EXPECT_EQ(mPeer->framesTo(46, from).front().number(2), 1) << "client id";
    mLogWindow->slotReleaseStartButton();
    // Releasing Start selects it and puts Information at rest, although the information page
    // itself remains visible.
    EXPECT_EQ(button(SubVersionWindow::Start)->getButtonState(), BUTTON_STATE_SELECTED);
    EXPECT_EQ(mLogWindow->menuButton(SubVersionWindow::Information)->getButtonState(), BUTTON_STATE_REST);
    EXPECT_TRUE(mLogWindow->versionView()->isVisible());
    // Information, now unselected, is pressed as such.
    mLogWindow->slotPressMenuButton(SubVersionWindow::Information);
    EXPECT_EQ(mLogWindow->menuButton(SubVersionWindow::Information)->getButtonState(), BUTTON_STATE_PRESSED);
    mLogWindow->slotReleaseMenuButton(SubVersionWindow::Information, true);
    // A release outside takes the button back to rest, the state it had before the press, and not
    // to selected.
    EXPECT_EQ(mLogWindow->menuButton(SubVersionWindow::Information)->getButtonState(), BUTTON_STATE_REST);

    // Every press registers again; a selected Start is pressed as selected.
    mLogWindow->slotPressStartButton();
    // The selected button has a pressed state of its own. The count from the same mark must now
    // exceed 1, because the first registration is still included.
    EXPECT_EQ(button(SubVersionWindow::Start)->getButtonState(), BUTTON_STATE_SELECTED_PRESSED);
    ASSERT_TRUE(mPeer->waitFor([&](const std::vector<Frame>&) { return count(46, 3, from) > 1; }));
}

// Follows one browser through its life: lines arrive, Clean empties it, page buttons hide it, and
// Start shows it again with its lines kept.
TEST_F(LogBrowser, LinesFromTheLogServiceAppearCleanEmptiesAndThePagesHideAndTakeBackTheButtons) {
    start();
    logLine("SystemSetup", "network applied");
    logLine("录制", "开始 ✓");
    QTextBrowser* browser = mLogWindow->logBrowser();
    // An empty document already has one block, so two blocks mean that both lines have arrived.
    ASSERT_TRUE(setuptest::settle([&] { return browser->document()->blockCount() >= 2; }));
    // A line is shown as module, " : " and text; the Chinese module name and the check mark show
    // that the text survives the way through the connection.
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("SystemSetup : network applied\n录制 : 开始 ✓"));
    screenSnapshot("about_log_browser");

    mLogWindow->slotPressCleanButton();
    EXPECT_EQ(button(SubVersionWindow::Clean)->getButtonState(), BUTTON_STATE_PRESSED);
    EXPECT_TRUE(browser->toPlainText().isEmpty());
    mLogWindow->slotReleaseCleanButton();
    EXPECT_EQ(button(SubVersionWindow::Clean)->getButtonState(), BUTTON_STATE_SELECTED);
    EXPECT_EQ(button(SubVersionWindow::Start)->getButtonState(), BUTTON_STATE_REST);
    // Clean removes the text but not the registration, so a line sent afterwards still arrives.
    logLine("Sys", "after clean");
    ASSERT_TRUE(setuptest::settle([&] { return !browser->toPlainText().isEmpty(); }));
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("Sys : after clean"));

    // Update hides the browser and leaves the log buttons; Information also rests them.
    mLogWindow->slotPressMenuButton(SubVersionWindow::Update);
    EXPECT_FALSE(browser->isVisible());
    mLogWindow->slotReleaseMenuButton(SubVersionWindow::Update, false);
    // Update leaves Clean selected, whereas Information, a few lines on, puts it at rest and sets
    // its text colour back to black.
    EXPECT_EQ(button(SubVersionWindow::Clean)->getButtonState(), BUTTON_STATE_SELECTED);
    mLogWindow->slotPressMenuButton(SubVersionWindow::Information);
    mLogWindow->slotReleaseMenuButton(SubVersionWindow::Information, false);
    EXPECT_EQ(button(SubVersionWindow::Clean)->getButtonState(), BUTTON_STATE_REST);
    EXPECT_EQ(button(SubVersionWindow::Clean)->styleSheet(), QStringLiteral("color:black"));
    EXPECT_FALSE(browser->isVisible());
    mLogWindow->slotPressStartButton();
    EXPECT_TRUE(browser->isVisible());
    EXPECT_EQ(browser->toPlainText(), QStringLiteral("Sys : after clean")) << "the browser keeps its lines";
}

// The registration is still known to the peer when the window is destroyed, so the line really is
// sent. The barrier then processes events long enough for it to be delivered; the test passes if
// handling it touches nothing that is gone.
TEST_F(LogBrowser, LinesArrivingAfterTheWindowIsGoneAreDropped) {
    start();
    mLogWindow.reset();
    logLine("Sys", "nobody listens");
    barrier();
}

// Covers the bytes written, replacement of an existing file, and the process-wide codec, which is
// compared by pointer before and after.
TEST_F(LogBrowser, SaveWritesTheShownTextAsUtf8WithoutTouchingTheProcessCodecAndCancelWritesNothing) {
    start();
    logLine("Sys", "plain line");
    logLine("录制", "Größe 5 ✓");
    QTextBrowser* browser = mLogWindow->logBrowser();
    ASSERT_TRUE(setuptest::settle([&] { return browser->document()->blockCount() >= 2; }));
    QTextCodec* codec = QTextCodec::codecForLocale();

    const std::filesystem::path file = tempRoot.data() / "saved.log";
    EXPECT_EQ(save(QString::fromStdString(file.string())).toStdString(), "");
    EXPECT_EQ(pythonReads(file), R"('Sys : plain line\n\u5f55\u5236 : Gr\xf6\xdfe 5 \u2713')");
    EXPECT_EQ(QTextCodec::codecForLocale(), codec);
    EXPECT_EQ(button(SubVersionWindow::Save)->getButtonState(), BUTTON_STATE_SELECTED);

    // Saved again over the file after Clean: its content is replaced.
    mLogWindow->slotPressCleanButton();
    // The new text is shorter than the saved one, so leftovers of the old content would show up
    // after it.
    logLine("Sys", "second");
    ASSERT_TRUE(setuptest::settle([&] { return !browser->toPlainText().isEmpty(); }));
    EXPECT_EQ(save(QString::fromStdString(file.string())).toStdString(), "");
    EXPECT_EQ(pythonReads(file), "'Sys : second'");

    const std::filesystem::path never = tempRoot.data() / "cancelled.log";
    EXPECT_EQ(save(QString()).toStdString(), "");
    EXPECT_FALSE(std::filesystem::exists(never));
}

// Three targets fail for different reasons: no write permission, a file where a folder is needed,
// and a folder that does not exist. In each case the error text must name the target path and the
// target must not exist afterwards.
TEST_F(LogBrowser, ASaveWhereNothingCanBeWrittenSaysSoAndLeavesNoFile) {
    start();
    logLine("Sys", "kept");
    ASSERT_TRUE(setuptest::settle([&] { return !mLogWindow->logBrowser()->toPlainText().isEmpty(); }));
    const std::filesystem::path base = tempRoot.data() / "targets";
    std::filesystem::create_directories(base / "readonly");
    testing_support::TempRootGuard::writeFile(base / "plainfile", "not a folder");
    // Read and execute without write: the folder can be entered and listed, but nothing can be
    // created in it.
    std::filesystem::permissions(base / "readonly",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const struct {
        const char* name;
        std::filesystem::path target;
        bool needsUnprivileged;
    } cases[] = {{"read-only folder", base / "readonly" / "log.txt", true},
                 {"a file in place of the folder", base / "plainfile" / "log.txt", false},
                 {"missing folder", base / "missing" / "log.txt", false}};
    for (const auto& c : cases) {
        if (c.needsUnprivileged && geteuid() == 0)
            continue; // root writes into a read-only folder all the same
        const QString error = save(QString::fromStdString(c.target.string()));
        EXPECT_TRUE(error.contains(QString::fromStdString(c.target.string())))
            << c.name << ": " << error.toStdString();
        EXPECT_FALSE(std::filesystem::exists(c.target)) << c.name;
    }
    std::vector<std::string> left;
    // Looks for leftovers under other names, such as a temporary file, which the check of the
    // target itself would miss.
    for (const auto& e : std::filesystem::recursive_directory_iterator(base / "readonly"))
        left.push_back(e.path().string());
    // front() is evaluated only when the expectation fails, that is when the list has an element.
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(testing_support::TempRootGuard::readFile(base / "plainfile"), "not a folder");
    // Gives the write permission back, so that the folder can be cleaned up like the others.
    std::filesystem::permissions(base / "readonly", std::filesystem::perms::owner_all);
}

// Opens the service page on top of the about window's fixture and feeds the service controller
// directly with log lists, errors and progress, while the requests it sends are still read at the
// peer.
class ServicePage : public AboutWindow {
protected:
    void SetUp() override {
        AboutWindow::SetUp();
        if (HasFatalFailure())
            return;
        mFrame->setSysServiceController();
        mFrame->slotLoadSysServicePanel();
        mPage = mFrame->serviceView();
        ASSERT_TRUE(mPage->isVisible());
    }
    ISysServiceController* service() { return ISysServiceController::getInstance(); }
    // The back-end's log list: log i has id i + 1, the given size in kilobytes and a name that sorts by i.
    void logs(const std::vector<int>& sizesKB) {
        // Hands over the logs in batches of 20, as a long list would come. For 45 logs iTransPos
        // is 0, 20, 40 and iRemainNum 25, 5, 0; for 13 logs there is one batch with 0 remaining.
        const int n = static_cast<int>(sizesKB.size());
        QSignalSpy done(service(), SIGNAL(signalUpdateServiceLogData()));
        service()->initServiceLogDataCount(n);
        for (int start = 0; start < n; start += 20) {
            SystemSetupDef::tagLogParam batch;
            batch.iTransPos = start;
            batch.iRemainNum = std::max(0, n - start - 20);
            for (int i = start; i < std::min(n, start + 20); ++i) {
                SystemSetupDef::tagLogInfoParam log;
                log.iID = i + 1;
                log.iFileSize = sizesKB[static_cast<size_t>(i)];
                // Padding to three digits makes the order by name equal to the order by number:
                // log002 stands before log010.
                log.wstrFileName = QStringLiteral("log%1.tar").arg(i, 3, 10, QLatin1Char('0')).toStdWString();
                batch.items.push_back(log);
            }
            service()->initServiceLogData(batch);
        }
        ASSERT_TRUE(setuptest::settle([&] { return done.count() >= 1; }));
    }
    // Reads the names from the model's first column in their shown order, newest first.
    QStringList logRows() const {
        QStringList out;
        QAbstractItemModel* m = mPage->logTable()->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data().toString();
        return out;
    }
    // The stick chosen in the drive box and listed.
    void chooseDrive() {
        const QString stick = QString::fromStdString(tempRoot.sys("/media/usb1").string());
        // The subfolder gives the listing an entry, which the test of enabled rows relies on.
        QDir().mkpath(stick + "/logs");
        oneStick();
        mPage->slotPopupShow();
        emit mDisk.signalsGetDeviceDiskListOK();
        ASSERT_EQ(mPage->driveBox()->count(), 1);
        mPage->driveBox()->setCurrentIndex(0);
        mPage->slotDeviceComChanged(QStringLiteral("Stick"));
        // The mount is answered with the path without the temporary root in front, although the
        // folder was created under that root; the page's listing still shows its content, as the
        // folder test further down proves.
        mDisk.replyMount(0, L"/media/usb1");
    }
    // Two logs ticked, the drive chosen and Export released; the export request sent.
    void exportTwo() {
        // Three logs listed newest first put the one of 700 KB in row 0 and the one of 500 KB in
        // row 1; these two are ticked.
        logs({600, 500, 700});
        chooseDrive();
        mPage->tickLog(0, true);
        mPage->tickLog(1, true);
        ASSERT_TRUE(mPage->exportButton()->isEnabled());
        const size_t from = mark();
        emit static_cast<VidodEventButton*>(mPage->exportButton())->signalReleased(false);
        // Export mounts the drive once more, and the request to the back-end leaves only after
        // this reply.
        mDisk.replyMount(0, L"/media/usb1");
        ASSERT_TRUE(
            mPeer->waitFor([&](const std::vector<Frame>&) { return count(kSetup, ExportFiles, from) > 0; }));
    }
    // The fake only records an unmount and does not answer it, so the test chooses the moment of
    // completion and can look at the state before it. The type marks the reply as meant for the
    // service controller.
    void unmountDone() {
        mDisk.unmount.unmountType = ISysServiceController::kUnmountType;
        emit mDisk.signalsDoUnmount();
    }
    size_t unmounts() const {
        size_t n = 0;
        // Counts entries that begin with "unmount " and end in " 5", the type the service page
        // uses. Unmounts by the update page end in " 6" and stay out.
        for (const std::string& j : mDisk.journal)
            n += j.rfind("unmount ", 0) == 0 && j.substr(j.size() - 2) == " 5";
        return n;
    }

    SysServiceView* mPage = nullptr;
};

// Of 13 logs the 11 newest are listed, log012 down to log002. Sizes add up in thousands: 600 + 500
// KB gives "1.1MB", and a further 1200000 KB makes 1201100, shown as "1.2GB". Before the first
// tick the total reads "0.0GB", but after ticking and unticking it reads "0.0MB".
TEST_F(ServicePage, ElevenLogsAreListedNewestFirstAndTheTickedTotalSwitchesToGB) {
    std::vector<int> sizes(13, 100);
    sizes[12] = 600;
    sizes[11] = 500;
    sizes[10] = 1200000;
    logs(sizes);
    const QStringList rows = logRows();
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows.first(), QStringLiteral("log012.tar"));
    EXPECT_EQ(rows.last(), QStringLiteral("log002.tar"));
    EXPECT_EQ(mPage->totalText(), QStringLiteral("0.0GB"));
    mPage->tickLog(0, true);
    mPage->tickLog(1, true);
    EXPECT_EQ(mPage->totalText(), QStringLiteral("1.1MB"));
    EXPECT_FALSE(mPage->exportButton()->isEnabled()) << "no drive chosen";
    mPage->tickLog(2, true);
    EXPECT_EQ(mPage->totalText(), QStringLiteral("1.2GB"));
    mPage->tickLog(0, false);
    mPage->tickLog(1, false);
    mPage->tickLog(2, false);
    EXPECT_EQ(mPage->totalText(), QStringLiteral("0.0MB"));
}

// A system without logs (a fresh one): the table has no rows, not the model's default rows with tick
// boxes and no names beside them.
TEST_F(ServicePage, WithoutLogsTheTableHasNoRows) {
    snapshot("service_no_logs");
    EXPECT_TRUE(logRows().isEmpty()) << logRows().size() << " rows";
    // The table must also fill normally after having been empty: two logs give two rows, the newer
    // one first.
    logs({600, 500});
    EXPECT_EQ(logRows(), (QStringList{"log001.tar", "log000.tar"}));
}

// The unit changes above a thousand of the smaller one: 1000000 KB is still "1000.0MB", 2500000 is
// "2.5GB" and 1500000000 is "1.5TB".
TEST_F(ServicePage, TheRemainingSpaceIsShownInMBGBOrTB) {
    exportTwo();
    snapshot("service");
    const struct {
        double kilobytes;
        const char* shown;
    } cases[] = {{500000, "500.0MB"}, {1000000, "1000.0MB"}, {2500000, "2.5GB"}, {1500000000.0, "1.5TB"}};
    for (const auto& c : cases) {
        FileManagerDefine::_tagDeviceDiskOutParam remain;
        remain.remainDiskSize = c.kilobytes;
        remain.usedDiskPercent = 0.25f;
        mPage->slotUpdateServiceDeviceRemain(&remain);
        EXPECT_EQ(mPage->remainText(), QLatin1String(c.shown)) << c.kilobytes;
    }
    // A null record leaves the last value standing, here the "1.5TB" of the final case.
    mPage->slotUpdateServiceDeviceRemain(nullptr); // ignored
    EXPECT_EQ(mPage->remainText(), QStringLiteral("1.5TB"));

    // The bar beside the value shows the used part in whole percent, and goes with it.
    VXRemainProgressBar* bar = mPage->remainBar();
    EXPECT_EQ(bar->geometry(), QRect(949, 571, 128, 12));
    FileManagerDefine::_tagDeviceDiskOutParam remain;
    remain.remainDiskSize = 2500000;
    // 0.678 gives 67, so the percentage is cut off and not rounded to 68.
    remain.usedDiskPercent = 0.678f;
    mPage->slotUpdateServiceDeviceRemain(&remain);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 67);
    snapshot("service_remain");
    // Choosing a drive again makes the known space invalid, so the bar is hidden and set back to 0
    // until a new value comes.
    mPage->slotDeviceComChanged(QStringLiteral("Stick"));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->value(), 0);
}

// While the drive list is open the other panels take no touches; the lock goes with the list, and
// with a list of drives none of which can be mounted.
TEST_F(ServicePage, TheOpenDriveListHoldsTheCrossPanelTouchLockUntilItCloses) {
    oneStick();
    // Opening takes two steps: the page asks for the devices, then the emitted signal stands for
    // the answer that fills and opens the list.
    auto openList = [&] {
        mPage->slotPopupShow();
        emit mDisk.signalsGetDeviceDiskListOK();
    };
    openList();
    auto* process = VXEventProcessLockObject::instance();
    ASSERT_NE(process, nullptr);
    VXCombobox* box = mPage->driveBox();
    EXPECT_EQ(box->count(), 1);
    // The lock names the widget that holds it, so comparing with the box also shows that nobody
    // else took it.
    EXPECT_EQ(process->currentObject(), box) << "the drive list is open";
    box->hidePopup();
    EXPECT_EQ(process->currentObject(), nullptr);

    openList();
    ASSERT_EQ(process->currentObject(), box);
    // The stick becomes unmountable while the list is open. The next answer then leaves no entry
    // to show, so the box is emptied, the lock is given up and message ID_2008 tells the operator.
    mDisk.devices.deviceList.front().mountable = 0;
    const size_t from = mark();
    openList();
    EXPECT_EQ(process->currentObject(), nullptr);
    EXPECT_EQ(box->count(), 0);
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{static_cast<long long>(MessageDef::ID_2008), "", ""}}));
}

// The usual case of one stick: the box's list must survive the box's own painting (a box of one item
// otherwise turns into a disabled text field, which closes its list).
TEST_F(ServicePage, ALoneDriveStaysChoosableInTheOpenList) {
    oneStick();
    mPage->slotPopupShow();
    emit mDisk.signalsGetDeviceDiskListOK();
    VXCombobox* box = mPage->driveBox();
    ASSERT_EQ(box->count(), 1);
    // repaint paints at once, and the following event processing lets a close that was merely
    // queued take effect before the list is examined.
    box->repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(box->view()->isVisible()) << "the list closed itself";
    // Stands for the operator choosing the entry; the journal then ends with the mount request, so
    // the choice went through.
    emit box->textActivated(box->itemText(0));
    EXPECT_EQ(mDisk.journal.back(), "mount /dev/disk/by-id/usb-Stick 5");
}

// The drive lists are drawn at 24 px like their boxes (the list view does not inherit the box's font).
TEST_F(ServicePage, TheDriveListsShowTheirEntriesAt24Pixels) {
    QFont input;
    // Deliberately different from 24, so that a list which took over the input font would be
    // noticed.
    input.setPixelSize(13);
    mPage->changeIntputLanguageFont(&input);
    EXPECT_EQ(mPage->driveBox()->view()->font().pixelSize(), 24);
    mWindow->updateView()->changeSystemLanguage();
    EXPECT_EQ(mWindow->updateView()->deviceCombo()->view()->font().pixelSize(), 24);
}

// The drive's folders can be opened; its archives are listed for what the folder holds, greyed.
TEST_F(ServicePage, FolderRowsAreEnabledAndArchiveRowsGreyed) {
    const QString stick = QString::fromStdString(tempRoot.sys("/media/usb1").string());
    ASSERT_TRUE(QDir().mkpath(stick));
    // Created before the drive is chosen, because the folder is read when the mount reply arrives.
    QFile archive(stick + "/201412240930_201412270745.zip");
    ASSERT_TRUE(archive.open(QIODevice::WriteOnly));
    chooseDrive();
    VXTreeView* table = mPage->deviceTable();
    QAbstractItemModel* m = table->model();
    // Keyed by name, so the comparison does not depend on the row order, and a missing or
    // additional entry fails it as well.
    std::map<std::string, bool> enabled;
    for (int r = 0; r < m->rowCount(); ++r)
        enabled[m->index(r, 0).data().toString().toStdString()] = table->getItemEnable(m->index(r, 0));
    EXPECT_EQ(enabled,
              (std::map<std::string, bool>{{"logs", true}, {"201412240930_201412270745.zip", false}}));
}

// For the first four cases the order is fixed: closing the message starts the unmount, and Stop
// goes out only after the unmount has been answered. The cancelled write-protection case sends
// Stop without that answer. All five errors carry a file name, but only the drive-full message,
// 67, shows it.
TEST_F(ServicePage, EveryErrorEndReleasesTheDriveBeforeTheExportIsStopped) {
    const struct {
        const char* name;
        int errorType;
        Posted shown;
        int close;
        bool waitsForUnmount; // the disk-full end: 0044 around the release
    } cases[] = {
        {"drive gone", 11, {71, "", ""}, Ok, true},
        {"write error", 5, {159, "", ""}, Ok, true},
        {"too little room", 1, {68, "", ""}, Ok, true},
        {"drive full", 15, {67, "20261219_x.zip", ""}, Ok, true},
        {"write-protected, cancelled", 2, {69, "", ""}, Cancel, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exportTwo();
        size_t from = mark();
        // Leaves the mounts and unmounts of choosing the drive out of the count.
        mDisk.journal.clear();
        SystemSetupDef::tagServiceLogErrorMsgParam error;
        error.iErrorType = c.errorType;
        error.wstrFileName = L"20261219_x.zip";
        service()->serviceErrorList(error);
        close(static_cast<int>(c.shown.id), c.close);
        barrier();
        EXPECT_EQ(unmounts(), 1u);
        if (c.waitsForUnmount) {
            // The barrier above has run and the unmount is still unanswered, so a Stop sent too
            // early would be visible here.
            EXPECT_EQ(count(kSetup, Stop, from), 0u) << "stopped before the drive was released";
            unmountDone();
            barrier();
            // The count rises to 2 because the page asks for a second unmount once the first has
            // been answered.
            EXPECT_EQ(unmounts(), 2u);
            EXPECT_EQ(posted(from),
                      (std::vector<Posted>{c.shown, {61, "200", ""}, {175, "1", ""}, {175, "0", ""}}));
        } else {
            EXPECT_EQ(posted(from), (std::vector<Posted>{c.shown, {61, "200", ""}}));
        }
        EXPECT_EQ(count(kSetup, Stop, from), 1u);
        // The next round lists and ticks the same rows again, so the ticks are taken back first.
        mPage->tickLog(0, false);
        mPage->tickLog(1, false);
    }
}

// Three episodes on one running export: overwriting an existing archive, pausing and resuming, and
// giving up. Each takes a fresh mark, so the messages of one do not appear in the next.
TEST_F(ServicePage, TheArchiveExistsQuestionAndTheCancelQuestionSteerTheExport) {
    exportTwo();
    // Exists: Yes overwrites.
    size_t from = mark();
    SystemSetupDef::tagServiceLogErrorMsgParam exists;
    exists.iErrorType = 6;
    exists.wstrFileName = L"202601010000_202601020000.zip";
    service()->serviceErrorList(exists);
    close(65, Yes);
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{65, "202601010000_202601020000.zip", ""}}));
    EXPECT_EQ(count(kSetup, OverWriteOne, from), 1u);

    // Progress, Cancel on it pauses; No on the cancel question resumes.
    from = mark();
    SystemSetupDef::tagSystemLogExportProcessParam progress;
    progress.iPercent = 10;
    service()->exportNotify(progress);
    close(61, Cancel);
    progress.iPercent = 20;
    // The message list below holds 61 with "10" but no "20": progress that arrives while the
    // cancel question is open is swallowed.
    service()->exportNotify(progress); // not shown while the question is open
    // No sends Resume, which must pair with the single Pause sent when the question was opened.
    close(64, No);
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{61, "10", ""}, {64, "", ""}}));
    EXPECT_EQ(count(kSetup, Pause, from), 1u);
    EXPECT_EQ(count(kSetup, Resume, from), 1u);

    // Exists, Cancel, then Yes on the cancel question: released, 0011, then stopped.
    from = mark();
    mDisk.journal.clear();
    service()->serviceErrorList(exists);
    // Cancel on the archive question leads to the same cancel question, 64, as Cancel on the
    // progress does; Yes there releases the drive.
    close(65, Cancel);
    close(64, Yes);
    barrier();
    EXPECT_EQ(unmounts(), 1u);
    // Still unanswered, the unmount holds back Stop; unmountDone lets it go, takes the waiting
    // message 175 down with "0" and brings the closing message 62.
    EXPECT_EQ(count(kSetup, Stop, from), 0u);
    unmountDone();
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{65, "202601010000_202601020000.zip", ""},
                                                 {64, "", ""},
                                                 {61, "200", ""},
                                                 {175, "1", ""},
                                                 {175, "0", ""},
                                                 {62, "", ""}}));
    EXPECT_EQ(count(kSetup, Stop, from), 1u);
}

// An end value of 200 is posted as 61 with "99" and then "200", and message 63 reports the finish.
// The ticks are gone at once and Export is disabled, while Stop waits for the drive to be
// released.
TEST_F(ServicePage, AFinishedExportClearsTheTicksAndEndsAfterTheDriveIsReleased) {
    exportTwo();
    const size_t from = mark();
    SystemSetupDef::tagSystemLogExportProcessParam progress;
    progress.iPercent = 200;
    service()->exportNotify(progress);
    EXPECT_EQ(mPage->totalText(), QStringLiteral("0.0GB"));
    EXPECT_FALSE(mPage->exportButton()->isEnabled());
    barrier();
    // The barrier before this line makes the zero meaningful: the export has finished on the page,
    // yet the back-end has not been told to stop.
    EXPECT_EQ(count(kSetup, Stop, from), 0u);
    unmountDone();
    barrier();
    EXPECT_EQ(posted(from), (std::vector<Posted>{{61, "99", ""}, {61, "200", ""}, {63, "", ""}}));
    EXPECT_EQ(count(kSetup, Stop, from), 1u);
}

} // namespace
