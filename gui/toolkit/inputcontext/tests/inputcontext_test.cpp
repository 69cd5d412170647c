// The input context against a recording keyboard: the record a widget opens the keyboard with, the
// edit target while the keyboard is open, text, selections, keys and the closing notice put into the
// target, the titler's exception, and the registrations.
#include "InputContextTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QGraphicsView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QtTest/QTest>

#include <memory>

using namespace vxtest;

namespace {

// Qt's request for the panel, as a widget hands it to the context.
void request(QWidget*) {
    // The event carries no widget and the parameter is unnamed, so the context answers for
    // whatever setFocusWidget gave it last. Callers that need a certain target must set it first.
    QEvent e(QEvent::RequestSoftwareInputPanel);
    VXInputContext::instance()->filterEvent(&e);
}

QString text(const std::wstring& w) {
    return QString::fromStdWString(w);
}

// A widget that counts the keyboard-closed events it gets.
class ClosedCounter : public QWidget {
public:
    int closed = 0;

protected:
    // QObject::event passes types from QEvent::User (1000) upwards to customEvent, which is how a
    // notice of type 1100 arrives here.
    void customEvent(QEvent* e) override {
        if (e->type() == VXInputContext::m_eKeyBoardClosed.type())
            ++closed;
    }
};

// The text item type the titler's canvas edits.
class CanvasText : public QGraphicsTextItem {
public:
    using QGraphicsTextItem::QGraphicsTextItem;
    // UserType is 65536, so this gives 65546 and keeps the item apart from a stock
    // QGraphicsTextItem wherever type() is compared.
    int type() const override { return UserType + 10; }
    QList<VXSoftKeyboardCursorSettingEvent> got;
    int closed = 0;

protected:
    bool sceneEvent(QEvent* e) override { return QGraphicsTextItem::sceneEvent(e); }
    void customEvent(QEvent* e) override {
        // The type check has to come before the static_cast. The event is copied into the list
        // because the original need not outlive its delivery.
        if (e->type() == VXSoftKeyboardCursorSettingEvent::myType)
            got << *static_cast<VXSoftKeyboardCursorSettingEvent*>(e);
        else if (e->type() == VXInputContext::m_eKeyBoardClosed.type())
            ++closed;
    }
};

} // namespace

TEST(InputContextBasics, TypesAndNames) {
    EXPECT_EQ(VXInputContext::m_eKeyBoardClosed.type(), 1100);
    EXPECT_EQ(SoftKeyBoardCloseType, 1100);
    EXPECT_GE(static_cast<int>(VXSoftKeyboardCursorSettingEvent::myType), static_cast<int>(QEvent::User));
    // CanvasText::customEvent tells the two events apart by type alone, so equal numbers would
    // make a closing notice look like a cursor setting.
    EXPECT_NE(static_cast<int>(VXSoftKeyboardCursorSettingEvent::myType), 1100);
}

// The line edit's object name sets up the keyboard.
struct NameCase {
    const char* name;
    // Parts are separated by '#'. For a line edit the first is the keyboard mode, the second the
    // title and the third the selection mode.
    const char* objectName;
    int inputMode, keyboardMode, selectionMode;
    const char* title;
};

class InputContextNames : public ContextTest, public ::testing::WithParamInterface<NameCase> {};

// Calls getSendData directly, with no keyboard opened, so each row tests only how the name and the
// edit's own state become a record. "4#Name#1#" for example gives keyboard mode 4, title "Name"
// and selection mode 1, with input mode 2.
TEST_P(InputContextNames, ObjectNamePartsSetUpTheKeyboard) {
    const NameCase& c = GetParam();
    QLineEdit edit;
    edit.setObjectName(QString::fromUtf8(c.objectName));
    edit.setText(QStringLiteral("hello"));
    const auto d = VXInputContext::getSendData(&edit);
    EXPECT_EQ(d.iInputMode, c.inputMode);
    EXPECT_EQ(d.iKeyboardMode, c.keyboardMode);
    EXPECT_EQ(d.iSelectionMode, c.selectionMode);
    EXPECT_EQ(text(d.wstrTitle), QString::fromUtf8(c.title));
    EXPECT_EQ(d.iReserved, 100);
    // "hello" has five characters, and the record's position is the length of the text.
    EXPECT_EQ(d.iCursorPos, 5);
    // No validator is set on this edit, so there is no pattern to report.
    EXPECT_EQ(text(d.wstrLimitCondition), QString());
    EXPECT_EQ(d.iMaxLength, 32767); // QLineEdit's own default maximum
}

// A trailing '#' counts as a further, empty part: "2#Rename" expects selection mode 0, but
// "2#Rename#" expects 2. A name without any '#' is not taken as a title, so "Rename" gives the
// same record as an empty name.
INSTANTIATE_TEST_SUITE_P(Table, InputContextNames,
                         ::testing::Values(NameCase{"TwoParts", "2#Rename", 1, 2, 0, "Rename"},
                                           NameCase{"ThreeParts", "2#Rename#", 1, 2, 2, "Rename"},
                                           NameCase{"FourParts", "4#Name#1#", 2, 4, 1, "Name"},
                                           NameCase{"FiveParts", "3#Title#1#x#y", 2, 3, 1, "Title"},
                                           NameCase{"OnePart", "Rename", 1, 0, 0, ""},
                                           NameCase{"Empty", "", 1, 0, 0, ""}),
                         [](const ::testing::TestParamInfo<NameCase>& i) {
                             // gtest appends this to the test name, so row names must be unique
                             // and made of letters and digits.
                             return std::string(i.param.name);
                         });

class InputContextTable : public ContextTest {
protected:
    // A plain line edit as the media table's rename edit is set up.
    void makeRename(QLineEdit& e) {
        e.setObjectName(QStringLiteral("2#Rename"));
        e.setText(QStringLiteral("abc"));
        e.setMaxLength(8);
        // The edit is the validator's parent and deletes it, so the tests can keep the edit on the
        // stack. The pattern allows up to 8 letters, in step with the maximum length above.
        e.setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[a-z]{0,8}")), &e));
    }
    // The focus widget comes first because the request itself names no target. If the keyboard is
    // still open for another widget, the context may keep that one, so tests close it before they
    // open a second field.
    void open(QWidget* w) {
        ctx->setFocusWidget(w);
        request(w);
    }
};

TEST_F(InputContextTable, RequestOpensTheKeyboardWithTheRecordOfTheLineEdit) {
    QLineEdit edit;
    makeRename(edit);
    open(&edit);
    EXPECT_EQ(kb.named("show").size(), 1u);
    // Stops the test before calls[1] is read if the sequence is short. The record is copied out
    // here because take() below empties the list.
    ASSERT_EQ(kb.calls.size(), 3u);
    const auto d = kb.calls[1].init;
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"registerCallBack", "show", "closeLimitBalloon"}));
    EXPECT_EQ(kb.callback, static_cast<ISoftKeyBoardControllerCallBack*>(ctx));
    EXPECT_EQ(d.iInputMode, 1);
    EXPECT_EQ(text(d.wstrTitle), QStringLiteral("Rename"));
    EXPECT_EQ(d.iKeyboardMode, 2);
    EXPECT_EQ(d.iReserved, 100);
    EXPECT_EQ(text(d.wstrText), QStringLiteral("abc"));
    EXPECT_EQ(d.iCursorPos, 3);
    // -1 at both ends means that nothing is selected, as QLineEdit::selectionStart() reports it.
    EXPECT_EQ(d.iSelectionStart, -1);
    EXPECT_EQ(d.iSelectionEnd, -1);
    EXPECT_EQ(d.iSelectionMode, 0);
    EXPECT_EQ(text(d.wstrLimitCondition), QStringLiteral("[a-z]{0,8}"));
    EXPECT_EQ(d.iMaxLength, 8);
    EXPECT_FALSE(ctx->isSoftKeyboardClosed());
    EXPECT_EQ(ctx->limitCondition(), QStringLiteral("[a-z]{0,8}"));
    EXPECT_EQ(ctx->editTarget(), &edit);

    // Open already: no second registration; closed again: registers again.
    request(&edit);
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"show", "closeLimitBalloon"}));
    ctx->closeSoftKeyBoardWindow();
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"close"}));
    EXPECT_TRUE(ctx->isSoftKeyboardClosed());
    // Closing drops the edit target, although the widget in focus can still be used by a later
    // request.
    EXPECT_EQ(ctx->editTarget(), nullptr);
    ctx->closeSoftKeyBoardWindow(); // closed already: nothing
    EXPECT_TRUE(kb.take().empty());
    open(&edit);
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"registerCallBack", "show", "closeLimitBalloon"}));
}

TEST_F(InputContextTable, SelectedTextGivesItsRange) {
    QLineEdit edit;
    edit.setText(QStringLiteral("abcdefg"));
    // Start 1 and length 3 select "bcd", so the end is 1 + 3 = 4, one past the last selected
    // character. QLineEdit leaves its cursor at 4 too, yet the record says 7, the length of the
    // text.
    edit.setSelection(1, 3);
    const auto d = VXInputContext::getSendData(&edit);
    EXPECT_EQ(d.iSelectionStart, 1);
    EXPECT_EQ(d.iSelectionEnd, 4);
    EXPECT_EQ(d.iCursorPos, 7);
}

// Two ways of having nothing to work on give different answers: without a controller the request
// is consumed, without a target it is passed on. The same event object serves for both calls.
TEST_F(InputContextTable, WithoutControllerOrTarget) {
    QLineEdit edit;
    ctx->setSoftKeyBoard(nullptr);
    ctx->setFocusWidget(&edit);
    QEvent e(QEvent::RequestSoftwareInputPanel);
    EXPECT_TRUE(ctx->filterEvent(&e)); // consumed, nothing done
    EXPECT_TRUE(ctx->isSoftKeyboardClosed());
    ctx->setSoftKeyBoard(&kb);
    ctx->setFocusWidget(nullptr);
    EXPECT_FALSE(ctx->filterEvent(&e)); // no target: passes
    EXPECT_TRUE(kb.take().empty());
    // Callbacks without a target do nothing; a key marks the keyboard closed.
    ctx->sendInputStringOnEnterPressing(L"xyz");
    SubCommonDefine::_tagSoftKeyBoardKeyData k;
    k.iType = QEvent::KeyPress;
    k.iKey = Qt::Key_A;
    ctx->sendSoftKeyboardState(false);
    ctx->sendKey(k);
    EXPECT_TRUE(ctx->isSoftKeyboardClosed());
    EXPECT_TRUE(kb.take().empty());
}

TEST_F(InputContextTable, TextIsPutInByReplacingOrOnlyValidated) {
    QLineEdit edit;
    makeRename(edit);
    open(&edit);
    kb.take();
    // The first two calls only check the text against the limit, so "abc" stays. The Enter call is
    // the one that replaces the whole content, and it leaves the cursor behind the third
    // character.
    ctx->sendInputString(L"xyz");
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    ctx->sendInputStringOnTextChanged(L"xyz");
    EXPECT_EQ(edit.text(), QStringLiteral("abc"));
    ctx->sendInputStringOnEnterPressing(L"xyz");
    EXPECT_EQ(edit.text(), QStringLiteral("xyz"));
    EXPECT_EQ(edit.cursorPosition(), 3);
    // The validator refuses: the text stays.
    ctx->sendInputStringOnEnterPressing(L"XYZ");
    EXPECT_EQ(edit.text(), QStringLiteral("xyz"));
    EXPECT_TRUE(kb.take().empty()); // a validator's owner sends the balloon, not the context

    // Without a validator the context clears the balloon itself.
    QLineEdit plain;
    // Without this close the keyboard would still be open for the first edit, and the context
    // would ignore the move to the new one.
    ctx->closeSoftKeyBoardWindow();
    open(&plain);
    kb.take();
    ctx->sendInputString(L"q");
    EXPECT_EQ(plain.text(), QString());
    const auto limits = kb.named("sendLimitInfo");
    ASSERT_EQ(limits.size(), 1u);
    // Code 0 with an empty message is the form in which the balloon is cleared. The text "q"
    // itself is not put in, because sendInputString only validates.
    EXPECT_EQ(limits[0].limit.iCode, 0);
    EXPECT_EQ(text(limits[0].limit.wstrMessage), QString());
}

struct SelectionCase {
    const char* name;
    // The four values sent in the record. The two fields after them are the cursor position and
    // the selected text expected afterwards.
    int begin, end, current, mode;
    int cursor;
    const char* selected;
};

class InputContextSelections : public InputContextTable,
                               public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(InputContextSelections, SelectionRecordMovesCursorOrSelects) {
    const SelectionCase& c = GetParam();
    QLineEdit edit;
    edit.setText(QStringLiteral("abcdefg"));
    // setText leaves the cursor at 7. Moving it to 6 gives a start that differs from the results
    // of modes 0, 1 and 2, so a row that expects 6 proves that nothing moved.
    edit.setCursorPosition(6);
    open(&edit);
    SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos pos;
    pos.iBegin = c.begin;
    pos.iEnd = c.end;
    pos.iCurrent = c.current;
    pos.iMode = c.mode;
    ctx->sendInputStringSelectionPos(pos);
    EXPECT_EQ(edit.selectedText(), QString::fromUtf8(c.selected));
    EXPECT_EQ(edit.cursorPosition(), c.cursor);
}

// Mode 1 selects from begin up to but not including end: 2 to 5 of "abcdefg" is "cde", with the
// cursor at 5. Mode 0 ignores the range and puts the cursor at current, here 4. Mode 2 selects
// everything whatever the positions say, and mode 3 changes nothing.
INSTANTIATE_TEST_SUITE_P(Table, InputContextSelections,
                         ::testing::Values(SelectionCase{"Range", 2, 5, 0, 1, 5, "cde"},
                                           SelectionCase{"Cursor", 2, 5, 4, 0, 4, ""},
                                           SelectionCase{"All", 0, 0, 0, 2, 7, "abcdefg"},
                                           SelectionCase{"OtherMode", 2, 5, 1, 3, 6, ""}),
                         [](const ::testing::TestParamInfo<SelectionCase>& i) {
                             return std::string(i.param.name);
                         });

// The widget has the focus but no request is sent, so the keyboard stays closed. With it open, the
// same record would select "cde".
TEST_F(InputContextTable, SelectionIsIgnoredWhileClosed) {
    QLineEdit edit;
    edit.setText(QStringLiteral("abcdefg"));
    ctx->setFocusWidget(&edit);
    SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos pos;
    pos.iBegin = 2;
    pos.iEnd = 5;
    pos.iMode = 1;
    ctx->sendInputStringSelectionPos(pos);
    EXPECT_EQ(edit.selectedText(), QString());
}

TEST_F(InputContextTable, ClosingNoticeGoesToTheLineEditOrTheComboBoxParent) {
    ClosedCounter parent;
    // The combo box belongs to the stack widget and is deleted with it. That parent, not the combo
    // box, is where the closing notice is counted.
    auto* combo = new QComboBox(&parent);
    combo->setEditable(true);
    open(combo);
    EXPECT_FALSE(ctx->isSoftKeyboardClosed());
    SubCommonDefine::_tagSoftKeyBoardKeyData k;
    // With this type sendKey treats the record as the keyboard's closing notice instead of a key
    // to deliver, so iKey is not needed.
    k.iType = SoftKeyBoardCloseType;
    ctx->sendKey(k);
    EXPECT_EQ(parent.closed, 1);
    EXPECT_TRUE(ctx->isSoftKeyboardClosed());

    // A combo box's line edit is edited as the combo box: its record, its text.
    combo->lineEdit()->setObjectName(QStringLiteral("2#Combo"));
    combo->setEditText(QStringLiteral("one"));
    kb.take();
    open(combo);
    ASSERT_EQ(kb.named("show").size(), 1u);
    EXPECT_EQ(text(kb.named("show")[0].init.wstrTitle), QStringLiteral("Combo"));
    EXPECT_EQ(text(kb.named("show")[0].init.wstrText), QStringLiteral("one"));
    ctx->sendInputStringOnEnterPressing(L"two");
    EXPECT_EQ(combo->currentText(), QStringLiteral("two"));
}

// A line edit that sees what the context delivers.
class KeyRecorder : public QLineEdit {
public:
    QList<int> keys;
    QStringList texts;
    QList<bool> sending;

protected:
    // The base class is not called, so the keys are recorded but never edit the text. The sending
    // flag has to be read here, during delivery, because it is false again once sendKey returns.
    void keyPressEvent(QKeyEvent* e) override {
        keys << e->key();
        texts << e->text();
        sending << VXInputContext::instance()->isSendingKeyEvent();
    }
};

TEST_F(InputContextTable, KeysReachTheTargetAndEnterClosesOnlyWithoutALimit) {
    KeyRecorder withLimit;
    // The validator is what makes this field limited; the second recorder has none. Enter is sent
    // to both, so the limit alone decides whether the keyboard closes.
    withLimit.setValidator(new QRegExpValidator(QRegExp(QStringLiteral("[0-9]*")), &withLimit));
    KeyRecorder plain;
    SubCommonDefine::_tagSoftKeyBoardKeyData k;
    k.iType = QEvent::KeyPress;
    k.iKey = Qt::Key_A;
    k.wstrText = L"a";

    open(&withLimit);
    kb.take();
    ctx->sendKey(k);
    k.iKey = Qt::Key_Enter;
    ctx->sendKey(k);
    EXPECT_EQ(withLimit.keys, (QList<int>{Qt::Key_A, Qt::Key_Enter}));
    // The record carried "a", yet both events arrive with empty text. Key events bring only the
    // key code; content comes through the sendInputString calls.
    EXPECT_EQ(withLimit.texts, (QStringList{QString(), QString()}));
    EXPECT_EQ(withLimit.sending, (QList<bool>{true, true}));
    EXPECT_FALSE(ctx->isSendingKeyEvent());
    EXPECT_TRUE(kb.take().empty());
    EXPECT_FALSE(ctx->isSoftKeyboardClosed());

    // Right after the limited field, a field without a limit closes on Enter.
    ctx->closeSoftKeyBoardWindow();
    open(&plain);
    kb.take();
    // k still holds Enter from the limited field.
    ctx->sendKey(k);
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"close"}));
    EXPECT_TRUE(ctx->isSoftKeyboardClosed());
    // The target receives Enter as well, so closing does not swallow the key.
    EXPECT_EQ(plain.keys, (QList<int>{Qt::Key_Enter}));
}

// No field is opened here: a physical key press is forwarded while the keyboard is closed too, and
// filterEvent returns true to consume it.
TEST_F(InputContextTable, KeyPressesAreForwardedToTheKeyboard) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"), true);
    EXPECT_TRUE(ctx->filterEvent(&press));
    const auto keys = kb.named("sendKey");
    ASSERT_EQ(keys.size(), 1u);
    // 6 is the value of QEvent::KeyPress. The record holds plain integers, so the key and the
    // modifiers are compared after a cast.
    EXPECT_EQ(keys[0].key.iType, 6);
    EXPECT_EQ(keys[0].key.iKey, static_cast<int>(Qt::Key_B));
    EXPECT_EQ(keys[0].key.iModifiers, static_cast<int>(Qt::ShiftModifier));
    EXPECT_EQ(text(keys[0].key.wstrText), QStringLiteral("B"));
    EXPECT_TRUE(keys[0].key.bAutoRepeat);
    // The application's key filter reaches the context through its face.
    EXPECT_EQ(VXKeyForwarding::current(), static_cast<VXKeyForwarding*>(ctx));
}

TEST_F(InputContextTable, TitlerKeepsTheKeyboardCountedOpenAndFollowsFocus) {
    QLineEdit a, b;
    a.setObjectName(QStringLiteral("2#A"));
    b.setObjectName(QStringLiteral("2#B"));
    // Both passes share one context and one recorder, so each has to leave the recorder empty for
    // the next.
    for (const bool titler : {false, true}) {
        SCOPED_TRACE(titler ? "titler" : "panel");
        // The context recognises the titler by the application's object name. The fixture's
        // TearDown clears the name again, so it cannot reach later tests.
        qApp->setObjectName(titler ? QStringLiteral("Titler") : QString());
        ctx->dummyCloseSoftKeyBoardWindow();
        open(&a);
        ctx->setFocusWidget(&b); // a focus change while open
        ctx->closeSoftKeyBoardWindow();
        // The controller is told to close in both passes; only the state the context keeps
        // differs.
        EXPECT_EQ(kb.named("close").size(), 1u);
        EXPECT_EQ(ctx->isSoftKeyboardClosed(), !titler);
        ctx->sendSoftKeyboardState(true);
        kb.take();
        // The argument has no effect on the target. The title in the new record therefore shows
        // which widget the context held: "A" if it ignored the focus change, "B" if it followed
        // it.
        request(&a);
        ASSERT_EQ(kb.named("show").size(), 1u);
        // The titler's context took the focus change; the panel's ignored it while open.
        EXPECT_EQ(text(kb.named("show")[0].init.wstrTitle),
                  titler ? QStringLiteral("B") : QStringLiteral("A"));
        kb.take();
    }
}

TEST_F(InputContextTable, ClosesAndTheMask) {
    QLineEdit a;
    open(&a);
    kb.take();
    ctx->showMaskOnSoftKeyboard();
    ctx->hideMaskOnSoftKeyboard();
    ctx->cancelLimitInfo();
    ctx->showLimitInfo(QString(), QStringLiteral("m"), 4001);
    EXPECT_EQ(kb.take(),
              (std::vector<std::string>{"showMask", "hideMask", "closeLimitBalloon", "sendLimitInfo"}));
    // This call stays in the recorder until the next take(), which is why "simpleClose" heads the
    // list checked there.
    ctx->simpleCloseSoftKeyBoardWindow();
    EXPECT_TRUE(ctx->isSoftKeyboardClosed());
    // Closed: the balloon and the mask are not sent; the unconditional closes still are.
    ctx->showMaskOnSoftKeyboard();
    ctx->showLimitInfo(QString(), QStringLiteral("m"), 4001);
    ctx->dummyCloseSoftKeyBoardWindow();
    // Two entries from four calls: the mask and the limit message were dropped because the
    // keyboard was closed.
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"simpleClose", "dummyClose"}));
    // Qt's close request closes and forgets the target.
    open(&a);
    kb.take();
    QEvent close(QEvent::CloseSoftwareInputPanel);
    ctx->filterEvent(&close);
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"close"}));
    EXPECT_TRUE(ctx->isSoftKeyboardClosed());
    EXPECT_EQ(ctx->editTarget(), nullptr);
}

TEST_F(InputContextTable, DestroyedTargetIsForgotten) {
    // Held by pointer so that the edit can be destroyed while the keyboard is open for it. The
    // context must then see no target, since a kept address would be used by the next text.
    auto edit = std::make_unique<QLineEdit>();
    open(edit.get());
    edit.reset();
    EXPECT_EQ(ctx->editTarget(), nullptr);
    ctx->sendInputStringOnEnterPressing(L"x"); // nothing to put it in
}

TEST_F(InputContextTable, GraphicsTextItemIsEditedThroughItsView) {
    QGraphicsScene scene;
    auto* frame = scene.addRect(0, 0, 200, 100);
    // The item hangs below a rectangle instead of directly in the scene, so the context has to
    // find it deeper in the tree. The scene owns the frame, and the frame owns the item.
    auto* item = new CanvasText(QStringLiteral("hi"), frame);
    // Needed for the item to be found at all: only an editable text item counts as a target, as
    // the last check of this test shows.
    item->setTextInteractionFlags(Qt::TextEditorInteraction);
    // Eleven parts in a different order from a line edit's name: the input mode first, then the
    // title and the keyboard mode. The tenth part is the pattern and the eleventh the maximum
    // length, here 12.
    item->setObjectName(QStringLiteral("1#Caption#2#100#ignored#1#0#0#0#[a-z]*#12"));
    QGraphicsView view(&scene);
    open(&view);
    const auto shows = kb.named("show");
    ASSERT_EQ(shows.size(), 1u);
    const auto d = shows[0].init;
    EXPECT_EQ(d.iInputMode, 1);
    EXPECT_EQ(text(d.wstrTitle), QStringLiteral("Caption"));
    EXPECT_EQ(d.iKeyboardMode, 2);
    EXPECT_EQ(text(d.wstrText), QStringLiteral("hi"));
    EXPECT_EQ(d.iCursorPos, 1);
    EXPECT_EQ(text(d.wstrLimitCondition), QStringLiteral("[a-z]*"));
    EXPECT_EQ(d.iMaxLength, 12);
    kb.take();

    // textCursor() returns a copy, so the new position takes effect only through setTextCursor.
    QTextCursor c = item->textCursor();
    c.setPosition(1);
    item->setTextCursor(c);
    // A text item gets the text inserted at its cursor, where a line edit has its content
    // replaced. "X" at position 1 of "hi" gives "hXi", and the cursor moves on to 2.
    ctx->sendInputStringOnEnterPressing(L"X");
    EXPECT_EQ(item->toPlainText(), QStringLiteral("hXi"));
    EXPECT_EQ(item->textCursor().position(), 2);

    SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos pos;
    pos.iBegin = 1;
    pos.iEnd = 2;
    pos.iCurrent = 2;
    pos.iMode = 1;
    ctx->sendInputStringSelectionPos(pos);
    // The selection reaches the item as an event carrying begin, end and mode; for a line edit the
    // context sets the selection itself.
    ASSERT_EQ(item->got.size(), 1);
    EXPECT_EQ(item->got[0].getCursorBeginPos(), 1);
    EXPECT_EQ(item->got[0].getCursorEndPos(), 2);
    EXPECT_EQ(item->got[0].getCursorSelectionMode(), 1);

    // Qt's close request leaves a view's keyboard open.
    QEvent close(QEvent::CloseSoftwareInputPanel);
    EXPECT_TRUE(ctx->filterEvent(&close));
    EXPECT_FALSE(ctx->isSoftKeyboardClosed());
    SubCommonDefine::_tagSoftKeyBoardKeyData k;
    k.iType = SoftKeyBoardCloseType;
    ctx->sendKey(k);
    // The notice goes to the text item inside the view, which counts it in customEvent.
    EXPECT_EQ(item->closed, 1);

    // A name of ten parts sets nothing; an item that is not editable is not found.
    item->setObjectName(QStringLiteral("1#Caption#2#100#x#1#0#0#0#[a-z]*"));
    EXPECT_EQ(text(VXInputContext::getSendData(&view).wstrTitle), QString());
    item->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The item still contains "hXi", so an empty text here means that it was not found.
    EXPECT_EQ(text(VXInputContext::getSendData(&view).wstrText), QString());
}

// ---- real focus and clicks on the X server ------------------------------------------------------

class InputContextFocus : public InputContextTable {
protected:
    // GTEST_SKIP in SetUp keeps the test body from running, so the body can use the window without
    // checking it. TearDown still runs after a skip.
    void SetUp() override {
        InputContextTable::SetUp();
        window.reset(exposedWindow(400, 300));
        if (!window)
            GTEST_SKIP() << "needs the X server";
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get(), 30000))
            GTEST_SKIP() << "the window did not become active";
    }
    // Owns the fields the tests create as its children. It is released with the fixture object,
    // after TearDown has cleaned up the context.
    std::unique_ptr<QWidget> window;
};

TEST_F(InputContextFocus, FocusMovedWhileOpenKeepsTheFirstTargetAndLeavingEditablesCloses) {
    auto* a = new QLineEdit(window.get());
    auto* b = new QLineEdit(window.get());
    auto* button = new QPushButton(QStringLiteral("ok"), window.get());
    button->setFocusPolicy(Qt::StrongFocus);
    b->move(0, 50);
    button->move(0, 100);
    a->show();
    b->show();
    button->show();
    a->setFocus();
    // Focus arrives through the event loop, so the test waits for it before clicking.
    ASSERT_TRUE(QTest::qWaitFor([&] { return a->hasFocus(); }));
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // One registration and one show after both the focus and the click: gaining the focus did not
    // open the keyboard by itself.
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"registerCallBack", "show", "closeLimitBalloon"}));
    b->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return b->hasFocus(); }));
    // The focus is on b by now, but the text goes to a, for which the keyboard was opened.
    ctx->sendInputStringOnEnterPressing(L"xyz");
    EXPECT_EQ(a->text(), QStringLiteral("xyz"));
    EXPECT_EQ(b->text(), QString());
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"sendLimitInfo"})); // no validator: the balloon cleared
    // Focus on a widget that edits nothing closes the keyboard.
    button->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"close"}));
    EXPECT_TRUE(ctx->isSoftKeyboardClosed());
    // A click on a focused field opens it again (the keyboard is open: no registration).
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // Lets posted events run first, so that late calls are counted in the check below.
    QCoreApplication::processEvents();
    EXPECT_EQ(kb.take(), (std::vector<std::string>{"registerCallBack", "show", "closeLimitBalloon", "show",
                                                   "closeLimitBalloon"}));
    // Fields marked as the keyboard's own and read-only fields open nothing.
    button->setFocus();
    // Discards whatever the focus change caused, so the last check sees only what the two clicks
    // do.
    kb.take();
    b->setProperty(kVXInputContextOnSoftKeyboard, true);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The mark is removed before the second click, so that click tests the read-only state alone.
    b->setProperty(kVXInputContextOnSoftKeyboard, false);
    a->setReadOnly(true);
    QTest::mouseClick(a, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_TRUE(kb.named("show").empty());
}
