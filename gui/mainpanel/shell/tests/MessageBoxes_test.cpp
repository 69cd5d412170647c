// The main window's message boxes against the real back-end's message centre, on the private X
// server: a panel played by the Python frame peer (message_peer.py) posts messages as the sub panel
// would; the boxes appear as the message controller selects them, xdotool presses their buttons, and
// the replies come back to the peer as the centre's broadcasts.
//
// The show routines run nested modal loops, so the test is driven by a timer whose steps run inside
// whichever loop is current.
#include "ShellTestSupport.h"

#include <mainpanelshell/MainMessageController.h>
#include <mainpanelshell/MainPanelFactory.h>
#include <mainpanelshell/MainWindow.h>

#include <ptc/ModuleId.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXWidgets.h>
#include <xvfb/QtEnvironment.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QTranslator>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using shelltest::waitFor;

struct Step {
    const char* what;
    std::function<bool()> ready; // the step's action runs once this holds
    std::function<void()> action;
};

class MessageBoxesTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (xvfb::XvfbEnvironment::display().empty())
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        if (QString::fromLatin1(PEER_UCS).isEmpty())
            GTEST_SKIP() << "needs the real back-end, which is not built";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(PEER_PYTHONPATH));
        env.insert(QStringLiteral("ORVANTA_BUILD"), QStringLiteral(PEER_BUILD));
        env.insert(QStringLiteral("UCS_PROGRAM"), QStringLiteral(PEER_UCS));
        env.insert(QStringLiteral("SYSDAEMONS"), QStringLiteral(PEER_SYSDAEMONS));
        env.insert(QStringLiteral("PTC_WORKERS"), QStringLiteral(PEER_WORKERS));
        env.insert(QStringLiteral("PTC_CATALOGUE"), QStringLiteral(PEER_CATALOGUE));
        // The peer's back-end makes its own root; this process keeps the test's.
        for (const char* v : {"QV_ROOT", "QV_PREFIX", "QV_DATA", "PTC_TEST_IDENTITY_BASE"})
            env.remove(QString::fromLatin1(v));
        // The back-end's folders go inside this test's root, which goes with the test.
        const QString tmp = QString::fromStdString(tempRoot.root().string()) + QStringLiteral("/peer-tmp");
        QDir().mkpath(tmp);
        env.insert(QStringLiteral("TMPDIR"), tmp);
        peer_.setProcessEnvironment(env);
        peer_.setProgram(QStringLiteral("/usr/bin/python3"));
        peer_.setArguments({QStringLiteral(MESSAGE_PEER)});
        peer_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer_.start();
        ASSERT_TRUE(peer_.waitForStarted(30000));
        // The back-end starts from its factory data; that takes a while on a loaded machine.
        QString ready;
        while (!ready.startsWith(QLatin1String("ready "))) {
            ASSERT_TRUE(peer_.canReadLine() || peer_.waitForReadyRead(150000))
                << "the back-end did not start";
            ready = QString::fromUtf8(peer_.readLine()).trimmed();
        }
        PTC::setIdentityBase(ready.mid(6).toLong());
        factory_ = std::make_unique<MainPanelFactory>();
        ASSERT_TRUE(factory_->initialize());
        controller_ = MainMessageController::getInstance();
        controller_->initialize(factory_.get());
        // The English texts, as the window's language part installs them.
        ASSERT_TRUE(translator_.load(QStringLiteral(MAINPANEL_QM_DIR "/en.qm")));
        QCoreApplication::installTranslator(&translator_);
        window_ = std::make_unique<MainWindow>();
        window_->setGeometry(0, 0, 1920, 1080);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get(), 30000));
        ASSERT_TRUE(waitFor([&] { return controller_->clientId() != -1; }));
        // Broadcasts reach the panel once the notify registration is in: the panel's own message,
        // taken back before showing starts, shows it has gone through.
        controller_->postMessage(MessageDef::ID_0020);
        ASSERT_TRUE(
            waitFor([&] { return !controller_->queue(MainMessageController::INFORMATION).isEmpty(); }));
        controller_->closeMessage(MessageDefine::CLOSE_NO_BUTTON, MessageDef::ID_0020);
        ASSERT_TRUE(waitFor([&] {
            readReplies();
            return replies_.contains(QStringLiteral("close 17 0"));
        }));
        replies_.clear();
        // As the system-setup controller does once the language is known.
        controller_->initFinish();
    }
    void TearDown() override {
        window_.reset();
        QCoreApplication::removeTranslator(&translator_);
        MainMessageController::clearInstance();
        factory_.reset();
        if (peer_.state() != QProcess::NotRunning) {
            peer_.write("quit\n");
            peer_.closeWriteChannel();
            if (!peer_.waitForFinished(90000))
                peer_.kill();
        }
        ShellTest::TearDown();
    }

    void post(const QString& command) { peer_.write((QStringLiteral("post ") + command + "\n").toUtf8()); }
    void readReplies() {
        while (peer_.canReadLine())
            replies_ << QString::fromUtf8(peer_.readLine()).trimmed();
    }
    // The message dialog up on screen for the message whose identifier text is number.
    VXMessageDialog* shownBox(const QString& number) {
        VXMessageDialog* d = window_->currentMessageDialog();
        if (!d || !d->isVisible() || !QTest::qWaitForWindowExposed(d, 10))
            return nullptr;
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->text() == number)
                return d;
        return nullptr;
    }
    // Presses and releases the dialog's button of that label with the X server's pointer.
    void click(VXMessageDialog* d, const QString& label) {
        for (VXPushbutton* b : d->buttons()) {
            if (b->text() != label)
                continue;
            const QPoint p = b->mapToGlobal(b->rect().center());
            xvfb::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y())});
            xvfb::xdotool({"click", "1"});
            return;
        }
        ADD_FAILURE() << "no button " << label.toStdString();
    }
    void keep(const QString& name) {
        const QByteArray dir = qgetenv("VX_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            xvfb::grabScreen().save(QDir(QString::fromUtf8(dir)).filePath(name + ".png"));
    }
    // Runs the steps in order from a timer (inside any modal loop); false when one did not come within
    // the guard, after which every box still up is closed so that the nested loops unwind.
    bool run(std::vector<Step> steps) {
        size_t next = 0;
        bool late = false;
        QElapsedTimer guard;
        guard.start();
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            readReplies();
            if (!late && next < steps.size() && guard.elapsed() > 60000) {
                late = true;
                ADD_FAILURE() << "step not reached: " << steps[next].what;
            }
            if (late) {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible())
                        d->reject();
                return;
            }
            while (next < steps.size() && steps[next].ready()) {
                steps[next].action();
                ++next;
                guard.restart();
            }
        });
        timer.start(20);
        while (!waitFor([&] { return next == steps.size() || late; })) {
        }
        return !late;
    }
    bool has(const QString& reply) const { return replies_.contains(reply); }

    QProcess peer_;
    QTranslator translator_;
    std::unique_ptr<MainPanelFactory> factory_;
    MainMessageController* controller_ = nullptr;
    std::unique_ptr<MainWindow> window_;
    QStringList replies_;
};

auto always = [] { return true; };

TEST_F(MessageBoxesTest, ConfirmationYesAndNo) {
    QSize size;
    run({{"post 41", always, [&] { post("41"); }},
         {"41 shown", [&] { return shownBox("1001") != nullptr; },
          [&] {
              size = xvfb::xdotoolWindowGeometry(shownBox("1001")->winId()).size();
              keep(QStringLiteral("message-41"));
              click(shownBox("1001"), QStringLiteral("Yes"));
          }},
         {"Yes sent", [&] { return has(QStringLiteral("close 41 2")); }, [&] { post("41"); }},
         {"41 again", [&] { return shownBox("1001") != nullptr; },
          [&] { click(shownBox("1001"), QStringLiteral("No")); }},
         {"No sent", [&] { return has(QStringLiteral("close 41 4")); }, [] {}}});
    EXPECT_EQ(size, QSize(727, 274));
    EXPECT_EQ(replies_, QStringList({"close 41 2", "close 41 4"}));
}

TEST_F(MessageBoxesTest, ErrorDisplacesConfirmationWhichIsAnsweredAfterwards) {
    run({{"post 41", always, [&] { post("41"); }},
         {"41 shown", [&] { return shownBox("1001") != nullptr; }, [&] { post("13 -1 Title1"); }},
         {"13 shown", [&] { return shownBox("3030") != nullptr; },
          [&] {
              keep(QStringLiteral("message-13-over-41"));
              EXPECT_TRUE(replies_.isEmpty()) << replies_.join(' ').toStdString();
              click(shownBox("3030"), QStringLiteral("OK"));
          }},
         {"OK sent", [&] { return has(QStringLiteral("close 13 1")); }, [] {}},
         {"41 back", [&] { return shownBox("1001") != nullptr; },
          [&] {
              EXPECT_EQ(replies_, QStringList({"close 13 1"}));
              click(shownBox("1001"), QStringLiteral("Yes"));
          }},
         {"Yes sent", [&] { return has(QStringLiteral("close 41 2")); }, [&] { post("17"); }},
         // A later message's box shows the controller has moved on; nothing more came for 41.
         {"17 shown", [&] { return shownBox("0020") != nullptr; },
          [&] { click(shownBox("0020"), QStringLiteral("OK")); }},
         {"17 answered", [&] { return has(QStringLiteral("close 17 1")); }, [] {}}});
    EXPECT_EQ(replies_, QStringList({"close 13 1", "close 41 2", "close 17 1"}));
}

TEST_F(MessageBoxesTest, ProgressBarShowsItsValuesAndClosesAtHundred) {
    std::vector<int> values;
    auto bar = [&]() -> VXProgressBar* {
        VXMessageDialog* d = window_->progressDialog();
        return d && d->isVisible() ? d->progressBar() : nullptr;
    };
    run({{"post 138 at 10", always, [&] { post("138 14 10"); }},
         {"bar at 10", [&] { return bar() && bar()->value() == 10; },
          [&] {
              values.push_back(bar()->value());
              EXPECT_NE(window_->progressCancelButton(), nullptr);
              EXPECT_TRUE(QTest::qWaitForWindowExposed(window_->progressDialog(), 30000));
              keep(QStringLiteral("progress-10"));
              post("138 14 50");
          }},
         {"bar at 50", [&] { return bar() && bar()->value() == 50; },
          [&] {
              values.push_back(bar()->value());
              post("138 14 100");
          }},
         {"closed", [&] { return has(QStringLiteral("close 138 0")); }, [] {}}});
    EXPECT_EQ(values, std::vector<int>({10, 50}));
    EXPECT_EQ(window_->progressDialog(), nullptr);
    EXPECT_EQ(replies_, QStringList({"close 138 0"}));
}

} // namespace
