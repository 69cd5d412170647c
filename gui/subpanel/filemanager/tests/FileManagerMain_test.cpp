// The file manager page over the real controllers and the Python peer: the first-entry notice and the
// one-time load of the three views (the import view is a stand-in made through the page's maker and
// called by name, as the real one will be), the Format button on Import and Export only, the black
// board around the format dialog, the go-to-titler and hidden unmount buttons and the destructor's
// log lines.
#include <subpaneltest/FmWireSupport.h>
#include "MessagesStandIn.h"

#include <subpanelfilemanager/FileManagerExplorerWidget.h>
#include <subpanelfilemanager/FileManagerExportWidget.h>
#include <subpanelfilemanager/FileManagerFormatDialog.h>
#include <subpanelfilemanager/SubFileManagerMain.h>

#include <subpanelshell/SubCurrentStatusManagerCallBack.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXWidgets.h>

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace fmtest;

// The Qt environment is registered once per program, in ExportView_test.cpp.

namespace {

// What the page calls on its import view, by name.
class ImportStandIn : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE bool isInitialize() { return initialized; }
    Q_INVOKABLE void initialize() { calls << "initialize"; }
    Q_INVOKABLE void updateAll() { calls << "updateAll"; }
    Q_INVOKABLE void connectLocalDataUpdate() { calls << "connectLocalDataUpdate"; }
    Q_INVOKABLE void changeSystemLanguage() { calls << "changeSystemLanguage"; }
    Q_INVOKABLE void changeIntputLanguageFont(QFont*) { calls << "changeIntputLanguageFont"; }
    static QStringList calls;
    static bool initialized;
};
QStringList ImportStandIn::calls;
bool ImportStandIn::initialized = false;

// The main window's part: it receives the page's key releases.
class Window : public QWidget {
public:
    QList<int> keys;

protected:
    void keyReleaseEvent(QKeyEvent* e) override { keys << e->key(); }
};

class FileManagerMainTest : public FmWireTest {
protected:
    void SetUp() override {
        FmWireTest::SetUp();
        if (HasFatalFailure())
            return;
        ImportStandIn::calls.clear();
        ImportStandIn::initialized = false;
        SubFileManagerMain::setImportViewMaker([](QFont*, QWidget* parent) { return new ImportStandIn(); });
        font.setPixelSize(20);
        setNoticeShown(true);
    }
    void TearDown() override {
        page.reset();
        window.reset();
        SubFileManagerMain::setImportViewMaker(nullptr);
        ISubCurrentStatusManager::clearInstance();
        FmWireTest::TearDown();
    }
    // The stored status as the back-end's reply leaves it.
    void setNoticeShown(bool shown) {
        CurrentStatusDefine::_tagCurrentMessageBoxInfoParam reply{};
        reply.flag = shown;
        static_cast<SubCurrentStatusManagerCallBack*>(ISubCurrentStatusManager::getInstance())
            ->getMessageBoxCanShowCallBack(reply);
    }
    void makePage() {
        window = std::make_unique<Window>();
        window->resize(1264, 702);
        page = std::make_unique<SubFileManagerMain>(&font, window.get());
        page->setMessageController(&messages);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    }
    // Operation-log lines holding text.
    int operations(const char* text) {
        QFile f(QString::fromStdString(root.sys("/var/log/j4_ope.log").string()));
        int n = 0;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& line : f.readAll().split('\n'))
                n += line.contains(text);
        return n;
    }
    bool notice() const { return ISubCurrentStatusManager::getInstance()->getShowFileManagerMessageBox(); }

    QFont font;
    Messages messages;
    std::unique_ptr<Window> window;
    std::unique_ptr<SubFileManagerMain> page;
};

} // namespace

TEST_F(FileManagerMainTest, WithoutTheNoticeTheViewsLoadAtOnceAndOnlyOnce) {
    setNoticeShown(false);
    makePage();
    EXPECT_EQ(page->tabWidget()->count(), 3);
    EXPECT_EQ(page->tabWidget()->tabText(2), QString("Export"));
    page->Initialize();
    EXPECT_FALSE(messages.has(MessageDef::ID_0003));
    EXPECT_EQ(ImportStandIn::calls, QStringList{"initialize"});
    EXPECT_FALSE(page->isDataPending());
    // The explorer asks for its lists, the export view listens for its own.
    EXPECT_FALSE(peer.call("IFileManagerController", "initializeProjectList").contains("missing"))
        << peer.pending();

    // Tab switches and later entries never reload; the Format button shows on Import and Export only.
    ImportStandIn::calls.clear();
    page->tabWidget()->setCurrentIndex(1);
    EXPECT_TRUE(page->formatButton()->isVisible());
    page->tabWidget()->setCurrentIndex(2);
    EXPECT_TRUE(page->formatButton()->isVisible());
    page->tabWidget()->setCurrentIndex(0);
    EXPECT_FALSE(page->formatButton()->isVisible());
    page->Initialize();
    EXPECT_EQ(ImportStandIn::calls, (QStringList{"connectLocalDataUpdate", "connectLocalDataUpdate"}));
    EXPECT_EQ(operations("Tap Import Button"), 1);
    EXPECT_EQ(operations("Tap Explorer Button"), 1);

    // The recording tab's report reaches the export view through the page.
    emit page->signalRecordingIsStart(true, "CLIP0003");
    EXPECT_EQ(page->exportView()->recordingBusyNames(), QStringList{"CLIP0003"});

    page->changeSystemLanguage();
    EXPECT_EQ(page->formatButton()->text(), QString("Format Drive"));
    // For a look at the page as drawn on the test screen.
    page->tabWidget()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral(EXPORT_SCREENSHOT_DIR "/filemanager.png"));
    EXPECT_TRUE(ImportStandIn::calls.contains("changeSystemLanguage"));
}

TEST_F(FileManagerMainTest, TheFirstEntryNoticeIsStoredAsDoNotShowOnlyWhenAnsweredYes) {
    makePage();
    page->Initialize();
    ASSERT_EQ(messages.of(MessageDef::ID_0003).size(), 1);
    EXPECT_TRUE(page->isDataPending());
    page->Initialize(); // entering again while it is open posts it once more
    EXPECT_EQ(messages.of(MessageDef::ID_0003).size(), 2);
    messages.close(MessageDef::ID_0012, 2); // another view's box
    EXPECT_TRUE(page->isDataPending());
    messages.close(MessageDef::ID_0003, kNo);
    EXPECT_FALSE(page->isDataPending());
    EXPECT_TRUE(notice());
    EXPECT_EQ(ImportStandIn::calls, QStringList{"initialize"});

    // The next start offers it again; Yes stores the flag, and an import view already loaded is updated.
    page.reset();
    ImportStandIn::calls.clear();
    ImportStandIn::initialized = true;
    makePage();
    page->Initialize();
    ASSERT_EQ(messages.of(MessageDef::ID_0003).size(), 3);
    messages.close(MessageDef::ID_0003, kYes);
    EXPECT_FALSE(notice());
    EXPECT_EQ(ImportStandIn::calls, QStringList{"updateAll"});
    page->Initialize();
    EXPECT_EQ(messages.of(MessageDef::ID_0003).size(), 3);
}

TEST_F(FileManagerMainTest, TheFormatDialogRunsBetweenTheBlackBoardKeysAndOutsideReleasesDoNothing) {
    makePage();
    emit page->formatButton()->signalReleased(true, -1);
    emit page->gotoTitlerButton()->signalReleased(true, -1);
    EXPECT_TRUE(window->keys.isEmpty());
    EXPECT_EQ(operations("Tap Go To Titler Button"), 0);

    // The dialog is modal and comes with a list that names a drive: the list is answered and Cancel
    // tapped from inside its loop.
    QTimer::singleShot(0, page.get(), [this] {
        QSignalSpy arrived(ISubDiskController::getInstance(),
                           &ISubDiskController::signalsGetFormatDeviceDiskListOK);
        EXPECT_FALSE(peer.call("IRemoteDeviceController", "getFormatDeviceList").contains("missing"));
        peer.reply("dev", "getFormatDeviceListCallBack",
                   {{"clientID", 12},
                    {"num", 1},
                    {"size", 0},
                    {"deviceList", QJsonArray{QJsonObject{{"devicePath", "/dev/disk/by-id/usb-STICK"},
                                                          {"deviceName", "STICK"},
                                                          {"mountable", 1}}}}});
        EXPECT_TRUE(waitFor([&] { return arrived.count() > 0; }));
        QTimer::singleShot(0, page.get(), [this] {
            EXPECT_TRUE(waitFor([this] { return page->formatDialog()->isVisible(); }, 10000));
            EXPECT_EQ(window->keys, QList<int>{Qt::Key_F34});
            emit page->formatDialog()->cancelButton()->signalReleased(false, -1);
        });
    });
    emit page->formatButton()->signalReleased(false, -1);
    EXPECT_FALSE(page->formatDialog()->isVisible());
    EXPECT_EQ(window->keys, (QList<int>{Qt::Key_F34, Qt::Key_F35}));

    emit page->gotoTitlerButton()->signalReleased(false, -1);
    EXPECT_EQ(operations("Tap Go To Titler Button"), 1);
}

TEST_F(FileManagerMainTest, TheHiddenUnmountButtonUnmountsTheMountedDeviceWithTheTabsTag) {
    makePage();
    EXPECT_FALSE(page->unmountButton()->isVisible());
    EXPECT_FALSE(page->unmountButton()->isEnabled());
    std::wstring stick = L"/dev/disk/by-id/usb-STICK";
    disk->mountUFD(stick, true, FileManagerDefine::UNMOUNT_TYPE_FILEMANAGER);
    ASSERT_FALSE(peer.call("IRemoteDeviceController", "mountUFD").contains("missing"));
    peer.reply("dev", "mountDeviceCallback",
               {{"clientID", 12},
                {"deviceUUID", QString::fromStdWString(stick)},
                {"mountPath", "/media/usb"},
                {"result", 0}});
    ASSERT_TRUE(waitFor([&] { return page->unmountButton()->isEnabled(); }));
    emit page->unmountButton()->released();
    const QJsonObject u = peer.call("IRemoteDeviceController", "unmount");
    EXPECT_EQ(u.value("unmountType").toInt(), 2) << peer.pending();
    EXPECT_FALSE(page->unmountButton()->isEnabled());
    EXPECT_FALSE(page->unmountButton()->isVisible());

    clearLog();
    page.reset();
    EXPECT_EQ(logLinesWith("[~SubFileManagerMain]"), 2) << allLog();
}

#include "FileManagerMain_test.moc"
