// The input context of a panel talking to the soft keyboard over the wire: a Python keyboard serves
// interface 95 at the sub panel's identity of a claimed block and journals what it gets (decoded with
// msgpack); an xdotool click on the X server opens the keyboard, and the keyboard's callbacks come
// back through the panel's GUI receiver.
#include "InputContextTestSupport.h"

#include <fixtures/FreePort.h>
#include <ptc/ModuleId.h>
#include <vxstubs/VXStubFactory.h>
#include <vxtoolkit/VXLineEdit.h>

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegExpValidator>
#include <QtTest/QTest>

#include <memory>

using namespace vxtest;

namespace {

// Ceiling for the waits on the peer and on its effects. They return as soon as their condition
// holds, so a passing run does not spend it.
constexpr int kGuardMs = 30000;

// The peer's standard output is one ordered journal: its start line, the requests it receives and
// its confirmations of call(). A test has to read these lines in order, since the next read takes
// whatever line comes first.
class KeyboardWire : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        // Skips before anything is started. googletest still runs TearDown after a skip in SetUp,
        // so TearDown has to cope with null pointers and a peer that never ran.
        if (xvfb::XvfbEnvironment::display().empty())
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        base = fixtures::freeIdentityBase();
        ASSERT_GT(base, 0);
        qputenv(PTC::kTestIdentityBaseVariable, QByteArray::number(static_cast<qlonglong>(base)));
        // Both ends have to count identities from the same base: this process is given it here,
        // the peer through its environment below. The first test then expects the panel at base +
        // 1.
        PTC::setIdentityBase(base);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PTC_TEST_IDENTITY_BASE"), QString::number(base));
        env.insert(QStringLiteral("PYTHONPATH"), QStringLiteral(PTCPEER_DIR));
        env.insert(QStringLiteral("PTC_CATALOGUE"), QStringLiteral(PTC_CATALOGUE_PY));
        peer.setProcessEnvironment(env);
        // Standard error goes to the test's own, so a Python traceback shows up there and stays
        // out of the journal lines that nextLine() parses.
        peer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        peer.start(QStringLiteral(PYTHON3_EXECUTABLE), {QStringLiteral(KEYBOARD_PEER)});
        ASSERT_TRUE(peer.waitForStarted(kGuardMs));
        // Holds back the panel's first request until the keyboard has reported itself ready.
        ASSERT_EQ(nextLine().toString(), QStringLiteral("ready"));

        factory = std::make_unique<vxstubs::VXStubFactory>(vxstubs::kMainPanelOffset);
        ASSERT_TRUE(factory->initialize());
        // Starts null, so a createInstance() that hands out nothing ends at the ASSERT below. The
        // fixture's stub then owns the instance, and the context gets the bare pointer.
        void* p = nullptr;
        factory->createInstance(95, &p);
        stub.reset(static_cast<ISoftKeyBoardController*>(p));
        ASSERT_TRUE(stub);
        VXInputContext::cleanUp();
        ctx = VXInputContext::instance();
        ctx->setSoftKeyBoard(stub.get());

        window.reset(exposedWindow(600, 300));
        ASSERT_TRUE(window);
        window->activateWindow();
        // Qt gives the keyboard focus to a widget of the active window, and click() waits for that
        // focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 30000));
    }

    // Goes from user to used: the context was given the bare stub pointer and is cleaned up before
    // the stub, and the stub goes before the factory that made it.
    void TearDown() override {
        VXInputContext::cleanUp();
        window.reset();
        stub.reset();
        factory.reset();
        if (peer.state() != QProcess::NotRunning) {
            peer.closeWriteChannel();
            peer.kill();
            peer.waitForFinished(kGuardMs);
        }
        // The variable and the base outlive the fixture, so they are reset for the tests that
        // follow in this process.
        qunsetenv(PTC::kTestIdentityBaseVariable);
        PTC::setIdentityBase(1000);
        ToolkitTest::TearDown();
    }

    // The peer's next journal line (the GUI thread keeps running meanwhile).
    QJsonValue nextLine() {
        // qWaitFor() runs the event loop, which both brings in the peer's output and lets its
        // callbacks reach the panel. A peer that has exited may still have left a line in the
        // buffer, so the exit counts as a failure only when no line is left. The null value then
        // reads as an empty object, and the caller's comparison fails instead of crashing.
        while (!peer.canReadLine()) {
            if (!QTest::qWaitFor([&] { return peer.canReadLine() || peer.state() == QProcess::NotRunning; },
                                 kGuardMs) ||
                (peer.state() == QProcess::NotRunning && !peer.canReadLine())) {
                ADD_FAILURE() << "no line from the keyboard peer";
                return QJsonValue();
            }
        }
        const QByteArray line = peer.readLine().trimmed();
        // The parser takes an array or object at the top level, not a bare string, so the line is
        // wrapped: "ready" becomes ["ready"] and at(0) gives the string back.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + line + "]");
        return doc.array().at(0);
    }
    QJsonObject nextRequest() { return nextLine().toObject(); }

    void call(const char* method, const QJsonArray& args) {
        QJsonObject o;
        o[QStringLiteral("call")] = QString::fromLatin1(method);
        o[QStringLiteral("args")] = args;
        // Compact form keeps the command on one line, as in
        // {"args":["xyz"],"call":"sendInputString"}, and the newline ends it.
        peer.write(QJsonDocument(o).toJson(QJsonDocument::Compact) + "\n");
        // Takes the peer's confirmation from the journal, so earlier requests must have been read
        // before call(). It says that the callback was sent, not that the panel has handled it;
        // callers wait for the effect themselves.
        EXPECT_EQ(nextLine().toObject().value(QStringLiteral("sent")).toString(),
                  QString::fromLatin1(method));
    }

    // A left click at the widget's point through the X server.
    void click(QWidget* w, QPoint at = QPoint(10, 10)) {
        const QPoint g = w->mapToGlobal(at);
        xvfb::xdotool({QStringLiteral("mousemove"), QString::number(g.x()), QString::number(g.y()),
                       QStringLiteral("click"), QStringLiteral("1")});
        // Passes at once if the widget already has the focus, so after a repeated click the next
        // journal read is what waits for the click's effect.
        EXPECT_TRUE(QTest::qWaitFor([&] { return w->hasFocus(); }, kGuardMs));
    }

    long base = 0;
    QProcess peer;
    std::unique_ptr<vxstubs::VXStubFactory> factory;
    std::unique_ptr<ISoftKeyBoardController> stub;
    VXInputContext* ctx = nullptr;
    std::unique_ptr<QWidget> window;
};

// Comparing a whole array checks the number of fields too. The call's parentheses also keep the
// commas of the list from splitting the arguments of EXPECT_EQ.
QJsonArray items(std::initializer_list<QJsonValue> v) {
    return QJsonArray(v);
}

} // namespace

TEST_F(KeyboardWire, ClickOpensTheKeyboardAndItsTextComesBack) {
    auto* edit = new QLineEdit(window.get());
    edit->setObjectName(QStringLiteral("2#Rename"));
    edit->setText(QStringLiteral("abc"));
    edit->setMaxLength(8);
    edit->setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[a-z]{0,8}")), edit));
    edit->setGeometry(20, 20, 300, 40);
    edit->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    click(edit);

    const QJsonObject reg = nextRequest();
    // The registration comes before show and carries the adapter first and the panel's identity
    // second. It is an ASSERT because the adapter number read from it is compared in the loop
    // below.
    ASSERT_EQ(reg[QStringLiteral("method")].toString(), QStringLiteral("registerCallBack"));
    EXPECT_EQ(reg[QStringLiteral("id")].toInt(), 10);
    EXPECT_EQ(reg[QStringLiteral("items")].toArray().at(1).toInt(), base + 1); // the panel's own identity
    const int adapter = reg[QStringLiteral("items")].toArray().at(0).toInt();
    const QJsonObject show = nextRequest();
    EXPECT_EQ(show[QStringLiteral("method")].toString(), QStringLiteral("show"));
    // The part of the object name after the # arrives as the title, and the text, the validator's
    // pattern and the maximum length 8 arrive as they were set on the field.
    EXPECT_EQ(show[QStringLiteral("items")].toArray(),
              items({1, "Rename", 2, 100, "abc", 3, -1, -1, 0, "[a-z]{0,8}", 8}));
    const QJsonObject balloon = nextRequest();
    EXPECT_EQ(balloon[QStringLiteral("method")].toString(), QStringLiteral("closeLimitBalloon"));
    EXPECT_EQ(balloon[QStringLiteral("payload")].toString(), QStringLiteral("00000000"));

    call("sendInputStringOnEnterPressing", items({"xyz"}));
    // The incoming text replaces "abc" instead of being added to it, and the cursor ends up behind
    // its three characters.
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text() == QStringLiteral("xyz"); }, kGuardMs));
    EXPECT_EQ(edit->cursorPosition(), 3);

    // Twenty openings of a closed keyboard register with the one adapter.
    for (int i = 0; i < 20; ++i) {
        ctx->closeSoftKeyBoardWindow();
        // The journal has to be empty up to this close: a plain QLineEdit, unlike the VXLineEdit
        // in the next test, sends no limit record for an accepted text.
        EXPECT_EQ(nextRequest()[QStringLiteral("method")].toString(), QStringLiteral("close"));
        click(edit);
        const QJsonObject again = nextRequest();
        ASSERT_EQ(again[QStringLiteral("method")].toString(), QStringLiteral("registerCallBack"));
        // A number that changed from one opening to the next would mean that a new adapter was
        // registered.
        EXPECT_EQ(again[QStringLiteral("items")].toArray().at(0).toInt(), adapter) << "opening " << i;
        EXPECT_EQ(nextRequest()[QStringLiteral("method")].toString(), QStringLiteral("show"));
        EXPECT_EQ(nextRequest()[QStringLiteral("method")].toString(), QStringLiteral("closeLimitBalloon"));
    }
    // The keyboard still reaches the panel through that adapter.
    call("sendInputStringOnEnterPressing", items({"done"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text() == QStringLiteral("done"); }, kGuardMs));
}

TEST_F(KeyboardWire, TooLongInputIsRefusedWithTheLimitRecord) {
    // The 1% stands where the field's maximum length goes: with 5 the message below reads "up to 5
    // characters."
    VXLineEdit::setLimitMessage(QStringLiteral("The following characters cannot be entered."),
                                QStringLiteral("You can only enter up to 1% characters."));
    auto* edit = new VXLineEdit(QString::fromLatin1(kVXTextFieldSkin), window.get());
    edit->setName(QStringLiteral("Name"), false);
    edit->setMaxLength(5);
    edit->setGeometry(20, 20, 300, 40);
    edit->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    click(edit);
    ASSERT_EQ(nextRequest()[QStringLiteral("method")].toString(), QStringLiteral("registerCallBack"));
    const QJsonObject show = nextRequest();
    // With no character class set, the maximum length alone makes the pattern: 5 gives ^.{0,5}$.
    EXPECT_EQ(show[QStringLiteral("items")].toArray().at(9).toString(), QStringLiteral("^.{0,5}$"));
    EXPECT_EQ(nextRequest()[QStringLiteral("method")].toString(), QStringLiteral("closeLimitBalloon"));

    call("sendInputStringOnEnterPressing", items({"abcde"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text() == QStringLiteral("abcde"); }, kGuardMs));
    // The accepted text goes back as the valid record (code 0).
    QJsonObject limit = nextRequest();
    EXPECT_EQ(limit[QStringLiteral("method")].toString(), QStringLiteral("sendLimitInfo"));
    // The fields are caption, message and code; for an accepted text the message is the text
    // itself.
    EXPECT_EQ(limit[QStringLiteral("items")].toArray(), items({"", "abcde", 0}));
    keepPicture(screenOf(window.get()), QStringLiteral("keyboard_wire_field"));

    call("sendInputString", items({"abcdef"}));
    limit = nextRequest();
    EXPECT_EQ(limit[QStringLiteral("method")].toString(), QStringLiteral("sendLimitInfo"));
    EXPECT_EQ(limit[QStringLiteral("items")].toArray(),
              items({"", "You can only enter up to 5 characters.", 4002}));
    // The refusal's record has already made its way to the peer, so the text is compared without
    // another wait.
    EXPECT_EQ(edit->text(), QStringLiteral("abcde"));
}
