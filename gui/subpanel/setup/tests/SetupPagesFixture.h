// The frame peer fixture of the setup pages' tests: the real hub, controllers and message controller on
// the sub panel's endpoint against the back-end and message centre played by the Python frame peer, the
// setup frame shown, and readers of what reached the peer (requests, posted messages) and of the
// operation log. Each test program includes it once.
#pragma once

#include "SetupTestSupport.h"

#include <subpanelsetup/ISysSetupManagerController.h>
#include <subpanelsetup/SysOthersMainPanel.h>
#include <subpanelsetup/SysSetupMainPanel.h>
#include <subpanelsetup/SysSetupProjectView.h>
#include <subpanelsetup/SysSetupTopViewPanel.h>
#include <subpanelsetup/SysTransRatePickerDialog.h>
#include <subpanelsetup/SysVideoController.h>
#include <subpanelsetup/SysVideoView.h>

#include <subpanelshell/SubMessageController.h>
#include <subpanelshell/SubPanelFactory.h>
#include <subpanelshell/SubPowerController.h>

#include <fixtures/FreePort.h>
#include <fixtures/TempRoot.h>
#include <xvfb/QtEnvironment.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <j4sys_card.h>
#include <ptc/ModuleId.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXPicker.h>
#include <vxtoolkit/VXSlider.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

// QStringList sits in the global namespace, so this overload must too: googletest finds PrintTo by
// argument-dependent lookup. A failed comparison of {"a", "b"} then prints as {a / b}.
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{' << list.join(QStringLiteral(" / ")).toStdString() << '}';
}

// Registered while statics are initialised, so the environment is in place before the first test
// runs; googletest owns and deletes the object.
static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {

using setuptest::Frame;

// These are compared with Frame::object to pick one receiver's frames out of the common list.
constexpr long long kSetup = 114;
constexpr long long kProject = 76;
constexpr long long kMessages = 65;

// Flattens a frame's values to integers so that whole requests compare as vectors. Text that is no
// number becomes 0, so text parameters must be read with Frame::text instead.
std::vector<long long> numbers(const Frame& f) {
    std::vector<long long> out;
    for (const QJsonValue& v : f.values)
        out.push_back(v.isBool() ? (v.toBool() ? 1 : 0) : v.toVariant().toLongLong());
    return out;
}

// A posted message: its number and its text parameter.
struct Posted {
    long long id;
    QString text;
    bool operator==(const Posted& o) const { return id == o.id && text == o.text; }
};
// A touch on the button ends, inside or after sliding off.
[[maybe_unused]] void lift(VidodEventButton* button, bool outside) {
    // Emits the signal directly, without a mouse or touch event, so what is under test starts at
    // the slots connected to it.
    emit button->signalReleased(outside);
}

[[maybe_unused]] void PrintTo(const Posted& p, std::ostream* os) {
    *os << p.id << " \"" << p.text.toStdString() << '"';
}

// Start-up runs from the far end inwards: peer, factory, message controller, hub, then the frame.
// TearDown takes the frame down before the controllers and the factory behind it.
class SetupPages : public testing_support::TempRoot {
protected:
    void SetUp() override {
        j4sys_exit();
        j4sys_init();
        INIT_LOGGING(L"subpanelsetup");
        const long base = fixtures::freeIdentityBase();
        ASSERT_GT(base, 0);
        // The sub panel and the peer must use the same base: it is set here before an endpoint is
        // opened and handed to the peer's process on the next line.
        PTC::setIdentityBase(base);
        mPeer = std::make_unique<setuptest::BackEndPeer>(base, 5, 7, 9);
        ASSERT_TRUE(mPeer->ready());
        mFactory = new SubPanelFactory();
        ASSERT_TRUE(mFactory->initialize());
        ISubMessageController::getInstance()->initialize(mFactory);
        mHub = ISysSetupManagerController::getInstance();
        // The spy exists before initialize so that a signal emitted during the call is counted
        // too; its arrival is awaited further down.
        QSignalSpy projectReady(mHub, SIGNAL(signalSetSysProjectController()));
        mHub->initialize(mFactory);
        // The two start-up frames may arrive in either order, since the whole frame list is
        // scanned again on each poll. Waiting for both keeps them out of what a test reads after
        // its first mark.
        ASSERT_TRUE(mPeer->waitFor([](const std::vector<Frame>& fs) {
            bool video = false, projectNotify = false;
            for (const Frame& f : fs) {
                video = video || (f.object == kSetup && f.method == 12);
                projectNotify = projectNotify || (f.object == kProject && f.method == 10);
            }
            return video && projectNotify;
        }));
        ASSERT_TRUE(setuptest::settle([&] { return projectReady.count() == 1; }));
        mFont.setPixelSize(24);
        mFrame = std::make_unique<SysSetupMainPanel>(&mFont, nullptr);
        mFrame->setSysBackLightController();
        mFrame->setSysOthersController();
        mFrame->setSysProjectController();
        mFrame->resize(1264, 702);
        mFrame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(mFrame.get(), 30000));
        // Reads away the start-up lines, so that a test's first newLog returns what the test
        // itself caused.
        newLog();
    }
    void TearDown() override {
        // The frame goes while the controllers it was connected to still exist. The factory is a
        // raw pointer handed to the controllers, so it is deleted after they are cleared.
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

    // Frames are appended and not removed, so the size now is a stable index: frames from it
    // onwards arrived after this call.
    size_t mark() { return mPeer->frames().size(); }
    // The requests to the object since from with the given method.
    std::vector<std::vector<long long>> sent(long long object, long long method, size_t from) {
        std::vector<std::vector<long long>> out;
        for (const Frame& f : mPeer->framesTo(object, from))
            if (f.method == method)
                out.push_back(numbers(f));
        return out;
    }
    // Method 3 of the message object carries a posted message, with its text at value 4 and its
    // number at value 5.
    std::vector<Posted> posted(size_t from) {
        std::vector<Posted> out;
        for (const Frame& f : mPeer->framesTo(kMessages, from))
            if (f.method == 3)
                out.push_back({f.number(5), f.text(4)});
        return out;
    }
    // Everything the sub panel sent before now has reached the peer: a request sent now arrives after it.
    void barrier() {
        // The mark comes before the request, otherwise the answer frame of an earlier barrier
        // would satisfy the wait at once. A failed ASSERT leaves this helper but not the calling
        // test.
        const size_t from = mark();
        ISysLCDController::getInstance()->getBackLightInfo();
        ASSERT_TRUE(
            mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kSetup, 17, from).empty(); }));
    }
    // Stands in for the message centre reporting a closed message: the signal is emitted locally
    // and no frame passes through the peer.
    void close(int message, int type) {
        MessageDefine::tagCloseParam p;
        p.messageID = message;
        p.closeType = type;
        emit ISubMessageController::getInstance()->signalCloseMessage(p);
    }
    // Operation-log texts written since the last call, as "module|text".
    QStringList newLog() {
        QStringList lines;
        QFile f(QString::fromStdString(tempRoot.sys("/var/log/j4_ope.log").string()));
        if (!f.open(QIODevice::ReadOnly))
            return lines;
        // Continues at the byte where the last call stopped: after 300 bytes read, the next call
        // starts at offset 300. A log that can't be opened gives an empty list and leaves the
        // offset alone.
        f.seek(mLogOffset);
        const QByteArray data = f.readAll();
        mLogOffset += data.size();
        // A line ending in "]: [Mod] 123: text" becomes "Mod|text"; the three-digit number is
        // required but dropped, and lines of another form are skipped.
        static const QRegularExpression form(QStringLiteral("\\]: \\[([^\\]]*)\\] (\\d{3}): (.*)$"));
        for (const QByteArray& raw : data.split('\n')) {
            const auto m = form.match(QString::fromUtf8(raw));
            if (m.hasMatch())
                lines << m.captured(1) + QLatin1Char('|') + m.captured(3);
        }
        return lines;
    }
    void snapshot(const char* name) {
        const QByteArray dir = qgetenv("SETUP_PAGES_SNAPSHOTS");
        if (dir.isEmpty())
            return;
        QTest::qWait(50); // lets the page paint before the grab (a picture only, no check)
        mFrame->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) + ".png");
    }
    // Two stored projects in the project list.
    void listTwoProjects() {
        // Plays the two-step list exchange: request 1 is answered with the count, request 2 with
        // the items. Each reply waits for its request, and iSendNum must agree with the count of 2
        // sent before.
        SysSetupProjectView* page = mFrame->projectView();
        QSignalSpy listed(ISysProjectController::getInstance(), SIGNAL(signalsGetProjectResourceOK()));
        const size_t from = mark();
        mFrame->slotLoadSysProjectPanel();
        ASSERT_TRUE(
            mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kProject, 1, from).empty(); }));
        ASSERT_TRUE(
            mPeer->send("IProjectDataManagerCallBack", "initializeProjectListCallBack", R"({"count": 2})"));
        ASSERT_TRUE(
            mPeer->waitFor([&](const std::vector<Frame>&) { return !sent(kProject, 2, from).empty(); }));
        ASSERT_TRUE(mPeer->send(
            "IProjectDataManagerCallBack", "getProjectListCallBack",
            R"({"iTransPos": 0, "iSendNum": 2, "items": [{"iProjectID": 31, "wstrProjectName": "Concert", "iYear": 2026, "iMonth": 3, "iDay": 4}, {"iProjectID": 32, "wstrProjectName": "Church", "iYear": 2026, "iMonth": 5, "iDay": 6}]})"));
        ASSERT_TRUE(setuptest::settle([&] { return listed.count() == 1; }));
        ASSERT_EQ(page->list()->model()->rowCount(), 2);
    }
    // Calls the selection slot with the model index, so no row needs to be visible or hit by a
    // touch.
    void selectRow(int row) {
        SysSetupProjectView* page = mFrame->projectView();
        page->slotRowSelect(page->list()->model()->index(row, 0));
    }

    std::unique_ptr<setuptest::BackEndPeer> mPeer;
    SubPanelFactory* mFactory = nullptr;
    ISysSetupManagerController* mHub = nullptr;
    QFont mFont;
    std::unique_ptr<SysSetupMainPanel> mFrame;
    qint64 mLogOffset = 0;
};

} // namespace
