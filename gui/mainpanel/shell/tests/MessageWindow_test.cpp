// The window's message boxes alone (no message centre): the routines are driven through the slot the
// controller calls, and a timer acts inside their modal loops. Replies are read from the controller's
// operation-log lines ("cType <close type> <id>").
#include "ShellTestSupport.h"

#include <mainpanelshell/MainMessageController.h>
#include <mainpanelshell/MainWindow.h>

#include <vxtoolkit/VXButtons.h>
#include <xvfb/QtEnvironment.h>

#include <QCheckBox>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

MessageDefine::tagMessageParam param(int id, const wchar_t* arg1 = L"") {
    MessageDefine::tagMessageParam p;
    p.messageID = id;
    p.text = arg1;
    return p;
}

class WindowTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        if (xvfb::XvfbEnvironment::display().empty())
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        ASSERT_TRUE(translator.load(QStringLiteral(MAINPANEL_QM_DIR "/en.qm")));
        QCoreApplication::installTranslator(&translator);
        window = std::make_unique<MainWindow>();
        window->resize(1920, 1080);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
        newOperations();
    }
    void TearDown() override {
        window.reset();
        QCoreApplication::removeTranslator(&translator);
        MainMessageController::clearInstance();
        ShellTest::TearDown();
    }
    // Runs act once the current message dialog is up (inside its modal loop).
    void whenShown(std::function<void(VXMessageDialog*)> act) {
        auto* t = new QTimer(window.get());
        QObject::connect(t, &QTimer::timeout, [this, t, act] {
            VXMessageDialog* d = window->currentMessageDialog();
            if (d && d->isVisible()) {
                t->stop();
                t->deleteLater();
                act(d);
            }
        });
        t->start(10);
    }
    QStringList replies() {
        QStringList out;
        for (const QString& op : newOperations())
            if (op.startsWith(QLatin1String("MsgCtrl|cType ")))
                out << op.mid(14);
        return out;
    }
    QTranslator translator;
    std::unique_ptr<MainWindow> window;
};

TEST_F(WindowTest, CheckBoxBoxRepliesYesOnlyWhenTicked) {
    for (bool tick : {true, false}) {
        whenShown([tick](VXMessageDialog* d) {
            if (tick)
                d->findChild<QCheckBox*>()->setChecked(true);
            d->reject();
        });
        window->slotShowMessage(MessageDefine::BOX_INFO_CHECK, param(38));
        EXPECT_EQ(replies(), QStringList({tick ? "2 38" : "4 38"}));
        EXPECT_EQ(window->currentMessageDialog(), nullptr);
    }
}

TEST_F(WindowTest, LineBreaksBecomeParagraphsInChinese) {
    QTranslator cn;
    ASSERT_TRUE(cn.load(QStringLiteral(MAINPANEL_QM_DIR "/cn.qm")));
    QString english, chinese;
    whenShown([&](VXMessageDialog* d) {
        english = d->detailText()->toPlainText();
        d->reject();
    });
    window->slotShowMessage(MessageDefine::BOX_CONFIRM_SHUTDOWN, param(116));
    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::installTranslator(&cn);
    window->setLanguage(2);
    whenShown([&](VXMessageDialog* d) {
        chinese = d->detailText()->toPlainText();
        d->reject();
    });
    window->slotShowMessage(MessageDefine::BOX_CONFIRM_SHUTDOWN, param(116));
    QCoreApplication::removeTranslator(&cn);
    QCoreApplication::installTranslator(&translator);
    // The texts of the language of the moment, broken into two lines either way (no "<p>" shows).
    EXPECT_EQ(english, QStringLiteral("This change takes effect when the system starts again.\nShut the system "
                                      "down now? Tap Cancel to keep the current setting."));
    EXPECT_TRUE(chinese.startsWith(QStringLiteral("此更改将在系统重新启动后生效。"))) << chinese.toStdString();
    EXPECT_TRUE(chinese.contains(QLatin1Char('\n')) || chinese.contains(QChar(0x2029)))
        << chinese.toStdString();
    EXPECT_FALSE(chinese.contains(QStringLiteral("<p>")));
    // A dialog that ends without a button replies with close type 0.
    EXPECT_EQ(replies(), QStringList({"0 116", "0 116"}));
}

// A device box or Format Drive with nothing to choose is answered by a message that says why: 2019 when
// no USB drive is connected, 2008 when none of those connected can be used.
TEST_F(WindowTest, TheDeviceMessagesSayWhyThereIsNothingToChoose) {
    struct Case {
        MessageDefine::_emBoxType box;
        int id;
        const char* text;
    } cases[] = {
        {MessageDefine::BOX_WARNING_RETRY, 84,
         "No USB drive is connected.\nConnect a USB drive and tap Retry."},
        {MessageDefine::BOX_WARNING_OK, 142,
         "None of the connected USB drives can be used.\nConnect another drive, or format this one with "
         "Format Drive."},
    };
    for (const Case& c : cases) {
        QString text;
        whenShown([&](VXMessageDialog* d) {
            text = d->detailText()->toPlainText();
            d->reject();
        });
        window->slotShowMessage(c.box, param(c.id));
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.id;
    }
}

// A poster's argument takes the place of "%1"; a poster that leaves it out (the streaming service's
// "invalid file" code raises 2042 with no name) gets the sentence without it, never a bare "%1".
TEST_F(WindowTest, AnArgumentLeftOutLeavesNoPlaceholder) {
    struct Case {
        const wchar_t* arg;
        const char* text;
    } cases[] = {
        {L"LIVE.sav", "The settings file LIVE.sav holds no streaming URL.\nChoose another settings file."},
        {L"", "The settings file holds no streaming URL.\nChoose another settings file."},
    };
    for (const Case& c : cases) {
        QString text;
        whenShown([&](VXMessageDialog* d) {
            text = d->detailText()->toPlainText();
            d->reject();
        });
        window->slotShowMessage(MessageDefine::BOX_WARNING_OK, param(MessageDef::ID_2042, c.arg));
        EXPECT_EQ(text, QString::fromUtf8(c.text));
    }
}

TEST_F(WindowTest, WaitingBoxRepliesOnceWhenItEnds) {
    bool shown = false;
    whenShown([&](VXMessageDialog* d) {
        shown = d->loadingIcon() != nullptr;
        for (VXPushbutton* b : d->buttons())
            shown = shown && !b->isVisible();
        // The end of the wait arrives while the box's loop runs.
        window->slotShowMessage(MessageDefine::BOX_PROGRESS, param(151, L"0"));
    });
    window->slotShowMessage(MessageDefine::BOX_PROGRESS, param(151, L"5"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(replies(), QStringList({"0 151"}));
}

TEST_F(WindowTest, ProgressWithoutCancelGreysTheCancelButton) {
    window->slotShowMessage(MessageDefine::BOX_PROGRESS_CANCEL, param(138, L"10"));
    ASSERT_NE(window->progressCancelButton(), nullptr);
    EXPECT_TRUE(window->progressCancelButton()->isEnabled());
    window->slotShowMessage(MessageDefine::BOX_PROGRESS, param(138, L"20"));
    EXPECT_FALSE(window->progressCancelButton()->isEnabled());
    EXPECT_EQ(window->progressCancelButton()->getButtonState(), BUTTON_STATE_DISABLED);
    window->slotShowMessage(MessageDefine::BOX_PROGRESS, param(138, L"abc")); // reads as 0
    EXPECT_EQ(window->progressDialog()->progressBar()->value(), 0);
    EXPECT_TRUE(replies().isEmpty());
    window->slotShowMessage(MessageDefine::BOX_PROGRESS, param(138, L"100"));
    EXPECT_EQ(window->progressDialog(), nullptr);
    EXPECT_EQ(replies(), QStringList({"0 138"}));
}

} // namespace
