// The toolkit's text fields with the input context on a recording keyboard: refusals with their limit
// records and log lines, the keypad Enter rule, the keyboard-closed event, the balloon of a cut-off
// text, the name for the keyboard, skinned painting, and the label's inline editor.
#include "InputContextTestSupport.h"

#include <vxtoolkit/VXLineEdit.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

using namespace vxtest;

namespace {

const QString kLimitMsg = QStringLiteral("The following characters cannot be entered.");
const QString kLengthMsg = QStringLiteral("You can only enter up to 1% characters.");
const QString kRefused = QStringLiteral("\\ / : , ; * ? \" < > | [ ] = .");

QString text(const std::wstring& w) {
    return QString::fromStdWString(w);
}

// Qt reports the keypad's Enter as Key_Enter with the keypad modifier and the main one as
// Key_Return, so the modifier follows the key. The event goes straight to the widget, which needs
// neither focus nor a window, and the result tells whether it was handled.
bool keypad(QWidget* w, int key) {
    QKeyEvent e(QEvent::KeyPress, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    return QApplication::sendEvent(w, &e);
}

// The recording keyboard kb gathers the calls of a whole test. Steps therefore empty it, through
// kb.take() or limits(), before they check what the next action sends.
class LineEditTest : public ContextTest {
protected:
    void SetUp() override {
        ContextTest::SetUp();
        // The messages are static, shared by all fields, so they are set before a test makes its
        // first one.
        VXLineEdit::setLimitMessage(kLimitMsg, kLengthMsg);
    }
    // Opens the keyboard for w, as a touch on it does.
    void open(QWidget* w) {
        // The request event names no widget, so the focus widget has to be set first. Handing the
        // event to the filter directly works without an X server, and the final take() drops the
        // calls of the opening, so that a test sees just what follows it.
        ctx->setFocusWidget(w);
        QEvent e(QEvent::RequestSoftwareInputPanel);
        ctx->filterEvent(&e);
        kb.take();
    }
    // Returns the limit records since the last emptying and then clears all recorded calls, not
    // just these. Other calls of interest have to be read before it.
    std::vector<SubCommonDefine::_tag_limitInfo> limits() {
        std::vector<SubCommonDefine::_tag_limitInfo> out;
        for (const KeyboardCall& c : kb.named("sendLimitInfo"))
            out.push_back(c.limit);
        kb.calls.clear();
        return out;
    }
};

} // namespace

// One row of the refusal table: how the field is set up, how long a text it takes, and what the
// keyboard and the log get for a longer one. With an empty string or -1 the matching setter is not
// called at all.
struct RefusalCase {
    const char* name;
    const char* limitClass; // empty: none
    int maxLength;          // -1: none
    const char* network;    // empty: none
    int accepted;           // characters of the offer that pass
    int offered;
    // 4002 is expected for a text over the maximum length, 4001 for a field with a class and no
    // maximum length, 4003 for a field with a network message.
    int code;
    const char* message;
    // Compared exactly after "Message 400: ", spacing included. It differs from the message: the
    // line break of the class message, for one, is a space here.
    const char* logged;
};

// WithParamInterface adds the parameter to the existing fixture; TestWithParam would bring in a
// second testing::Test base.
class LineEditRefusals : public LineEditTest, public ::testing::WithParamInterface<RefusalCase> {};

// Each row offers two texts: one that just passes, then one a character longer. For LengthOnly,
// five letters are taken with code 0, then six are refused with 4002 and the field keeps its five.
TEST_P(LineEditRefusals, RefusedInputKeepsTheTextAndSendsItsRecordAndLogLine) {
    const RefusalCase& c = GetParam();
    SyslogCapture syslog;
    VXLineEdit edit(QString::fromLatin1(kVXTextFieldSkin), nullptr);
    if (c.maxLength >= 0)
        edit.setMaxLength(c.maxLength);
    if (*c.limitClass)
        edit.setLimitText(QString::fromUtf8(c.limitClass));
    // A network field has separate texts for keyboard and log: the first setter's text comes back
    // as the record's message, the second's as the log line.
    if (*c.network) {
        edit.setNetWorkLimitText(QString::fromUtf8(c.network));
        edit.setMessageLogText(QStringLiteral("Network address refused"));
    }
    open(&edit);
    ctx->sendInputStringOnEnterPressing(QString(c.accepted, QLatin1Char('a')).toStdWString());
    EXPECT_EQ(edit.text().length(), c.accepted);
    // Also empties the recorder, so the second limits() below returns the refusal's record alone.
    auto got = limits();
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().iCode, 0); // the accepted text
    EXPECT_FALSE(edit.isLastInvalid());

    // The offer has c.offered characters and differs in its last one. The Network row sends
    // "aaa1": four characters are well under its limit of 15, so it is the digit, outside [a-z],
    // that gets it refused.
    const QString offer = QString(c.offered - 1, QLatin1Char('a')) + QLatin1Char(*c.network ? '1' : 'a');
    ctx->sendInputString(offer.toStdWString());
    // A refused text is dropped as a whole; the field does not take the part that would have
    // fitted.
    EXPECT_EQ(edit.text().length(), c.accepted);
    got = limits();
    // Exactly one record per refusal, and an ASSERT because got[0] is read next.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].iCode, c.code);
    EXPECT_EQ(text(got[0].wstrCaption), QString());
    EXPECT_EQ(text(got[0].wstrMessage), QString::fromUtf8(c.message));
    EXPECT_TRUE(edit.isLastInvalid());
    // The whole list is compared and the capture began before the first text, so this also shows
    // that the accepted text wrote no line.
    EXPECT_EQ(syslog.lines(), QStringList{QStringLiteral("Message 400: ") + QString::fromUtf8(c.logged)});
}

// ClassAlone shows that a class without a maximum length still has a limit: 300 letters pass and
// 301 are refused, though every one of them is in [a-z], and the code is 4001 rather than 4002.
// The row names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LineEditRefusals,
    ::testing::Values(
        RefusalCase{"LengthOnly", "", 5, "", 5, 6, 4002, "You can only enter up to 5 characters.",
                    "4002, You can only enter up to 5characters."},
        RefusalCase{"ClassAlone", "[a-z]", -1, "", 300, 301, 4001,
                    "The following characters cannot be entered.\n\\ / : , ; * ? \" < > | [ ] = .",
                    "4001, The following characters cannot be entered. \\ / : , ; * ? \" < > | [ ] =  ."},
        RefusalCase{"ClassAndLength", "[a-z]", 8, "", 8, 9, 4002, "You can only enter up to 8 characters.",
                    "4002, You can only enter up to 8characters."},
        RefusalCase{"Network", "[a-z]", 15, "Enter an address such as 192.168.0.1.", 3, 4, 4003,
                    "Enter an address such as 192.168.0.1.", "Network address refused"}),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

TEST_F(LineEditTest, OnlyTheKeypadEnterCompletesAndNotRightAfterARefusal) {
    VXLineEdit edit(QString::fromLatin1(kVXTextFieldSkin), nullptr);
    edit.setMaxLength(3);
    QSignalSpy complete(&edit, &VXLineEdit::signalEntreComplete);
    open(&edit);
    ctx->sendInputString(L"abcd"); // refused
    // Drops the refusal's limit record, so that the empty take() below proves that the first Enter
    // sent the keyboard nothing.
    kb.take();
    EXPECT_TRUE(keypad(&edit, Qt::Key_Enter)); // swallowed: only clears the refusal
    EXPECT_EQ(complete.count(), 0);
    EXPECT_TRUE(kb.take().empty());
    EXPECT_FALSE(ctx->isSoftKeyboardClosed());
    // The main Return key completes nothing, even though the refusal has been cleared by now.
    keypad(&edit, Qt::Key_Return);
    EXPECT_EQ(complete.count(), 0);
    // With the refusal cleared by the first Enter, the second one completes the editing and closes
    // the keyboard with a single call.
    keypad(&edit, Qt::Key_Enter);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"close"}));
    EXPECT_TRUE(ctx->isSoftKeyboardClosed());
}

TEST_F(LineEditTest, KeyboardClosedEventEndsTheEditing) {
    VXLineEdit edit(nullptr);
    VXFileLineEdit file(nullptr);
    QSignalSpy complete(&edit, &VXLineEdit::signalEntreComplete);
    QSignalSpy save(&file, &VXFileLineEdit::signalSaveArchive);
    edit.setMaxLength(2);
    open(&edit);
    edit.setText(QStringLiteral("ab"));
    // setText() of this field leaves the cursor at 0, so it is moved to 2; otherwise the check for
    // 0 after the closing would prove nothing.
    edit.setCursorPosition(2);
    ctx->sendInputString(L"abc");
    // Three characters against a limit of two leave a refusal standing. Unlike the keypad Enter,
    // the close event completes the editing at once in that state and clears the refusal as well.
    ASSERT_TRUE(edit.isLastInvalid());
    SubCommonDefine::_tagSoftKeyBoardKeyData k;
    k.iType = SoftKeyBoardCloseType;
    ctx->sendKey(k);
    EXPECT_EQ(complete.count(), 1);
    EXPECT_FALSE(edit.isLastInvalid());
    EXPECT_EQ(edit.cursorPosition(), 0);
    // Makes the file field the focus widget, so the same key data now reaches it. It answers with
    // signalSaveArchive.
    open(&file);
    ctx->sendKey(k);
    EXPECT_EQ(save.count(), 1);
}

TEST_F(LineEditTest, NamesForTheKeyboard) {
    VXLineEdit edit(nullptr);
    // The flag picks the number in front of the #: true gives 3, false gives 2.
    edit.setName(QStringLiteral("Fader"), true);
    EXPECT_EQ(edit.objectName(), QStringLiteral("3#Fader"));
    edit.setName(QStringLiteral("Fader"), false);
    EXPECT_EQ(edit.objectName(), QStringLiteral("2#Fader"));
    edit.setText(QStringLiteral("hello"));
    // A plain QLineEdit would leave the cursor at the end, at 5.
    EXPECT_EQ(edit.cursorPosition(), 0);
}

TEST_F(LineEditTest, TypedTextReachesNoLog) {
    SyslogCapture syslog;
    VXLineEdit edit(QString::fromLatin1(kVXTextFieldSkin), nullptr);
    edit.setMaxLength(8);
    edit.setLimitText(QStringLiteral("[a-zA-Z]"));
    open(&edit);
    // The four texts all begin with SECRET and take different ways in: 11 letters over the limit
    // of 8, a colon outside the class, 7 letters that are accepted, and a text that is too long
    // through the text-changed callback. Just the accepted one is in the field afterwards.
    ctx->sendInputString(L"SECRETWORDS");
    ctx->sendInputString(L"SECRET:");
    ctx->sendInputStringOnEnterPressing(L"SECRETW");
    ctx->sendInputStringOnTextChanged(L"SECRETWORDX");
    EXPECT_EQ(edit.text(), QStringLiteral("SECRETW"));
    // Without this the loop would pass on an empty log; the refusals have to have written
    // something.
    ASSERT_FALSE(syslog.lines().isEmpty());
    for (const QString& l : syslog.lines())
        EXPECT_FALSE(l.contains(QStringLiteral("SECRET"))) << l.toStdString();
    for (const char* log : {"/var/log/j4_ope.log", "/var/log/j4_ope_debug.log"}) {
        QFile f(QString::fromStdString(tempRoot.sys(log).string()));
        // A log file that cannot be opened is passed over and does not fail the test.
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(f.readAll().contains("SECRET")) << log;
        }
    }
}

// ---- on the X server ----------------------------------------------------------------------

class LineEditScreen : public LineEditTest {
protected:
    void SetUp() override {
        LineEditTest::SetUp();
        window.reset(exposedWindow(500, 200));
        if (!window)
            GTEST_SKIP() << "needs the X server";
    }
    // Parent of the fields and labels that the tests create with new, and so the one that deletes
    // them.
    std::unique_ptr<QWidget> window;
};

TEST_F(LineEditScreen, CutOffTextShowsItsBalloonOnALongPressWhoseReleaseIsSwallowed) {
    auto* edit = new VXLineEdit(QString::fromLatin1(kVXTextFieldSkin), window.get());
    edit->setGeometry(20, 120, 120, 40);
    edit->setText(QStringLiteral("a text far too long for the field"));
    edit->show();
    QSignalSpy released(edit, &VXLineEdit::signalMouseReleaseEvent);
    // Paints at once instead of at the next pass of the event loop, so the checks below see the
    // state for this text.
    edit->repaint();
    EXPECT_TRUE(edit->isElided());
    EXPECT_EQ(edit->tipInterval(), 700);
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    ASSERT_TRUE(edit->tipTimer());
    EXPECT_TRUE(edit->tipTimer()->isActive());
    EXPECT_EQ(edit->tipTimer()->interval(), 700);
    EXPECT_TRUE(edit->tipTimer()->isSingleShot());
    edit->slotTimeOutToShowTip(); // the 700 ms are up (the timer's timeout runs this slot)
    ASSERT_TRUE(edit->tip());
    keepPicture(screenOf(window.get()), QStringLiteral("lineedit_balloon"));
    // The release that ends a long press takes the balloon away and is not reported, so it does
    // not count as a tap on the field.
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(released.count(), 0);
    EXPECT_EQ(edit->tip(), nullptr);
    // The next press and release are plain.
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The swallowing holds for one release. This click lets go long before the 700 ms are up, so
    // no balloon comes between and the release is reported.
    EXPECT_EQ(released.count(), 1);

    // A text that fits has no balloon.
    edit->setText(QStringLiteral("ok"));
    edit->repaint();
    EXPECT_FALSE(edit->isElided());
    EXPECT_EQ(edit->tipInterval(), -1);
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    // The timer object from the earlier presses is still there, but with an interval of -1 the
    // press does not start it.
    EXPECT_FALSE(edit->tipTimer()->isActive());
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
    EXPECT_EQ(released.count(), 2);
}

TEST_F(LineEditScreen, SkinnedFieldDrawsItsTextCaretAndSelection) {
    auto* edit = new VXLineEdit(QString::fromLatin1(kVXTextFieldSkin), window.get());
    edit->setGeometry(20, 20, 300, 40);
    edit->setText(QStringLiteral("HHHH"));
    edit->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 30000));
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
    edit->setCursorPosition(4);
    // The field is a direct child of the window, so its geometry is also its rectangle in the
    // picture of the window.
    const QImage shot = screenOf(window.get()).copy(edit->geometry());
    keepPicture(shot, QStringLiteral("lineedit_caret"));
    int textPixels = 0, caretPixels = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            // Text counts as bright grey, with equal red, green and blue above 150; the caret is
            // matched by its exact green, so no pixel counts as both. The limits of 20 and 10 are
            // low on purpose of showing presence, not an exact shape.
            if (c.red() > 150 && c.red() == c.green() && c.green() == c.blue())
                ++textPixels;
            if (c == QColor(0, 232, 0))
                ++caretPixels;
        }
    EXPECT_GT(textPixels, 20);
    EXPECT_GT(caretPixels, 10);

    // Selects the first two of the four letters; the selection is then recognised by its exact
    // background colour.
    edit->setSelection(0, 2);
    const QImage selected = screenOf(window.get()).copy(edit->geometry());
    keepPicture(selected, QStringLiteral("lineedit_selection"));
    int selectionPixels = 0;
    for (int y = 0; y < selected.height(); ++y)
        for (int x = 0; x < selected.width(); ++x)
            if (selected.pixelColor(x, y) == QColor(23, 54, 163))
                ++selectionPixels;
    EXPECT_GT(selectionPixels, 50);
}

// A skinned field's text stands clear of the field's ends in every state: its first column of text
// lies a few pixels right of the left end's picture (a host name read as touching its frame).
TEST_F(LineEditScreen, TheTextStandsClearOfTheFieldsEnds) {
    // Each state has its own left end picture, whose width and brightness the checks below are
    // measured against.
    struct State {
        const char* name;
        bool readOnly, enabled;
        const char* leftEnd;
    } states[] = {{"editable", false, true, ":/TextField/Textbox_Editable_Left"},
                  {"read-only", true, true, ":/TextField/Textbox_Readonly_Left"},
                  {"disabled", false, false, ":/TextField/Textbox_Disable_Left"}};
    for (const State& s : states) {
        auto* edit = new VXLineEdit(QString::fromLatin1(kVXTextFieldSkin), window.get());
        edit->setGeometry(20, 20, 300, 48);
        edit->setText(QStringLiteral("Hostname"));
        edit->setReadOnly(s.readOnly);
        edit->setEnabled(s.enabled);
        edit->show();
        edit->repaint();
        const QImage end(QString::fromLatin1(s.leftEnd));
        // A picture that failed to load has width 0 and no pixels to read, so the test stops here.
        ASSERT_FALSE(end.isNull()) << s.leftEnd;
        // The middle of the end picture serves as the field's background grey. Text is whatever is
        // more than 30 brighter, which adapts the threshold to each state.
        const int ground = qGray(end.pixel(end.width() / 2, end.height() / 2));
        const QImage shot = screenOf(window.get()).copy(edit->geometry());
        int first = -1;
        // Goes column by column from the left and stops at the first with a bright pixel. It
        // starts at 0, inside the end picture, so a bright pixel in the frame itself would be
        // taken for text.
        for (int x = 0; x < shot.width() && first < 0; ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (qGray(shot.pixel(x, y)) > ground + 30) {
                    first = x;
                    break;
                }
        ASSERT_GE(first, 0) << s.name << ": no text drawn";
        // With an end 10 pixels wide, for example, the text may begin at x 13 but not at 12.
        EXPECT_GE(first - end.width(), 3) << s.name << ": the text begins at x " << first
                                          << ", the field's end is " << end.width() << " wide";
        // The next state's field takes the same place in the window, so this one has to be gone
        // before the next picture is taken.
        delete edit;
    }
}

TEST_F(LineEditScreen, LabelEditorTakesTheNewTextElidedOrKeepsTheOld) {
    auto* label = new VXLabel(window.get());
    label->setGeometry(20, 20, 150, 40);
    label->setText(QStringLiteral("Old"));
    label->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get(), 30000));
    QSignalSpy ended(label, &VXLabel::textEditEnd);
    label->textEdit(QStringLiteral("Old"), QStringLiteral("Scene"));
    // The label keeps this editor and uses it again: the pointer is still used after the second
    // textEdit() below.
    VXLineEdit* editor = label->getTextEdit();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->objectName(), QStringLiteral("2#Scene#"));
    EXPECT_EQ(editor->size(), label->size());
    EXPECT_EQ(editor->selectedText(), QStringLiteral("Old"));
    // The label asked for the keyboard for its editor; the name's three parts select all.
    ASSERT_EQ(kb.named("show").size(), 1u);
    EXPECT_EQ(text(kb.named("show")[0].init.wstrTitle), QStringLiteral("Scene"));
    EXPECT_EQ(kb.named("show")[0].init.iSelectionMode, 2);
    // 32767 is QLineEdit's default maximum length. The editor's real limit of 20 characters
    // travels in the pattern checked next.
    EXPECT_EQ(kb.named("show")[0].init.iMaxLength, 32767);
    EXPECT_EQ(text(kb.named("show")[0].init.wstrLimitCondition), QStringLiteral("^.{0,20}$"));
    keepPicture(screenOf(window.get()), QStringLiteral("label_editor"));

    // The 21st character is refused.
    ctx->sendInputStringOnEnterPressing(std::wstring(21, L'x'));
    EXPECT_EQ(editor->text(), QStringLiteral("Old"));
    const QString wide = QStringLiteral("A new name much wider than the label");
    // The first 20 characters, "A new name much wide", are exactly at the limit, so they are
    // accepted, yet they are too wide for the 150 pixel label.
    ctx->sendInputStringOnEnterPressing(wide.left(20).toStdWString());
    EXPECT_EQ(editor->text(), wide.left(20));
    keypad(editor, Qt::Key_Enter);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(editor->isVisible());
    // The label's text() is itself the shortened string ending in the ellipsis, not the full name
    // that was typed.
    EXPECT_TRUE(label->text().endsWith(QChar(0x2026)));
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());

    // Escape keeps the old text, and the name is set anew.
    label->setText(QStringLiteral("Kept"));
    label->textEdit(QStringLiteral("Kept"), QStringLiteral("Scene"));
    EXPECT_EQ(editor->objectName(), QStringLiteral("2#Scene#"));
    // The editor takes this text, so the Escape that follows has a real change to throw away.
    ctx->sendInputStringOnEnterPressing(L"Other");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(editor, &esc);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(label->text(), QStringLiteral("Kept"));
    // Still the one signal from the keypad Enter: leaving with Escape does not report an end of
    // editing.
    EXPECT_EQ(ended.count(), 1);
}
