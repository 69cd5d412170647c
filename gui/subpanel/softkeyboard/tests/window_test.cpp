// The keyboard window against a recording client and a scripted input-method peer: the close modes,
// the "NONE" title, the pad and server choice per input language, the result kinds of the server,
// the pinyin highlight, the symbol conversions and the client's verdicts on offered text.
#include <subpanelsoftkeyboard/IMECallBackController.h>
#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include <softkeyboard/TextEdit.h>
#include <softkeyboard/VXCandidateArea.h>
#include <softkeyboard/VXInputArea.h>

#include "KeyboardTestSupport.h"

#include <IIME.h>
#include <ISoftKeyBoardController.h>

#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <QKeyEvent>

#include <string>
#include <vector>

namespace {

class NullInjector : public IKeyInjector {
public:
    void kbdms_send_button_event(unsigned short, int) override {}
};

// What the window tells the client, one line per call.
class RecordingClient : public ISoftKeyBoardControllerCallBack {
public:
    std::vector<std::string> lines;
    void sendInputString(std::wstring s) override { lines.push_back("text " + utf8(s)); }
    void sendKey(SubCommonDefine::_tagSoftKeyBoardKeyData k) override {
        lines.push_back("key " + std::to_string(k.iType) + " " + std::to_string(k.iKey) + " " +
                        std::to_string(k.iNativeKey));
    }
    void sendInputStringSelectionPos(SubCommonDefine::_tagSoftKeyBoardKeyTextSelectionPos p) override {
        lines.push_back("pos " + std::to_string(p.iBegin) + " " + std::to_string(p.iEnd) + " " +
                        std::to_string(p.iCurrent) + " " + std::to_string(p.iMode));
    }
    void sendInputStringOnEnterPressing(std::wstring s) override { lines.push_back("enter " + utf8(s)); }
    void sendSoftKeyboardState(bool closed) override { lines.push_back(closed ? "state 1" : "state 0"); }
    void sendInputStringOnTextChanged(std::wstring s) override { lines.push_back("changed " + utf8(s)); }

    static std::string utf8(const std::wstring& s) { return QString::fromStdWString(s).toStdString(); }
    // The lines without the cursor reports.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.rfind("pos ", 0) != 0)
                out.push_back(l);
        lines.clear();
        return out;
    }
};

// The input-method peer: records what it receives; the test answers with results of its own making.
class ScriptedIME : public IIME {
public:
    std::vector<std::string> calls;
    void receiveKeyEvent(IMEDefine::_ime_key_event e) override {
        calls.push_back("key " + std::to_string(e.iKey) + " " + std::to_string(e.iState));
    }
    void switchIM(int type) override { calls.push_back("switch " + std::to_string(type)); }
    void setCursorPos(int pos) override { calls.push_back("cursor " + std::to_string(pos)); }
    void registerCallBack(IIMECallBack*) override {}
};

const std::string kReset = "key 16777216 16777216";

// MessagePack raws written out by hand: fixraw (0xA0 | n) or raw16 (0xDA n n), UTF-8 with its NUL.
std::string packed(const std::vector<QString>& strings) {
    std::string out;
    for (const QString& s : strings) {
        std::string bytes = s.toStdString();
        bytes.push_back('\0');
        if (bytes.size() < 32) {
            out.push_back(static_cast<char>(0xA0 | bytes.size()));
        } else {
            out.push_back(static_cast<char>(0xDA));
            out.push_back(static_cast<char>(bytes.size() >> 8));
            out.push_back(static_cast<char>(bytes.size() & 0xFF));
        }
        out += bytes;
    }
    return out;
}

IMEDefine::_controlresult result(int kind, const QString& selection, const std::vector<QString>& composition,
                                 const std::vector<QString>& candidates, int cursor) {
    IMEDefine::_controlresult r;
    r.iResult = kind;
    r.wstrComposition = selection.toStdWString();
    r.firstList = packed(composition);
    r.iFirstSize = static_cast<int>(r.firstList.size());
    r.iFirstCount = static_cast<int>(composition.size());
    r.secondList = packed(candidates);
    r.iSecondSize = static_cast<int>(r.secondList.size());
    r.iSecondCount = static_cast<int>(candidates.size());
    r.iValue = cursor;
    return r;
}

SubCommonDefine::_tagSoftKeyBoardKeyData keyOf(const QString& text, int keySymbol) {
    SubCommonDefine::_tagSoftKeyBoardKeyData k;
    k.iType = 6;
    k.iKey = text.isEmpty() ? 0 : text.at(0).toUpper().unicode();
    k.wstrText = text.toStdWString();
    k.iNativeKey = keySymbol;
    return k;
}

class WindowTest : public skbtest::KeyboardTest {
protected:
    void SetUp() override {
        skbtest::KeyboardTest::SetUp();
        XVFB_REQUIRE_DISPLAY();
        window = std::make_unique<SoftKeyBoardWindow>(nullptr, std::make_unique<NullInjector>());
        window->setSoftKeyBoardCallBack(&client);
    }
    void TearDown() override {
        window.reset();
        skbtest::KeyboardTest::TearDown();
    }

    // The shell's opening sequence.
    void open(int closeMode, int inputLanguage, int inputType = 0, const QString& title = "Name",
              const QString& text = QString(), bool withIME = true) {
        SubCommonDefine::_tagSoftKeyBoardInitData d;
        d.iInputMode = closeMode;
        d.wstrTitle = title.toStdWString();
        d.iKeyboardMode = inputType;
        d.wstrText = text.toStdWString();
        d.iCursorPos = text.size();
        window->setIIME(withIME ? &ime : nullptr);
        window->getInputLanguageInfo(inputLanguage);
        window->getSysLanguageInfo(1);
        window->initSoftKeyBoard(d);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
        client.lines.clear();
        ime.calls.clear();
    }
    void key(const QString& text, int keySymbol) { window->handleKeyEvent(keyOf(text, keySymbol)); }
    void answer(int code, const QString& message = QString()) {
        SubCommonDefine::_tag_limitInfo v;
        v.iCode = code;
        v.wstrMessage = message.toStdWString();
        window->showLimitInfo(v);
    }
    void serve(const IMEDefine::_controlresult& r) {
        IMECallBackController::getInstance()->resultCallBack(r);
    }
    QString edit() const { return window->editBox()->docText().replace(QChar(0x00A0), ' '); }

    RecordingClient client;
    ScriptedIME ime;
    std::unique_ptr<SoftKeyBoardWindow> window;
};

TEST_F(WindowTest, CloseModesAndTheNoneTitle) {
    // Close mode 2: close leaves the window shown, empty and deaf, and tells the client it is open.
    open(2, 2, 0, "Name", "abc");
    window->closeWindowHandlerAuto(false);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(edit(), QString());
    EXPECT_EQ(window->titleText(), QString());
    EXPECT_EQ(client.take(), std::vector<std::string>{"state 0"});
    key("a", 0x61);
    EXPECT_TRUE(client.take().empty());
    EXPECT_EQ(edit(), QString());

    // Close mode 1: simpleClose does nothing; close ends the use.
    window->hide();
    open(1, 2);
    window->simpleCloseWindowHandler();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(client.take().empty());
    window->closeWindowHandlerAuto(true);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(client.take(), (std::vector<std::string>{"key 1100 0 1", "state 1"}));
    window->closeWindowHandlerAuto(false); // hidden: nothing
    EXPECT_TRUE(client.take().empty());

    // Close mode 0: simpleClose closes without telling the client; the close button sends the
    // closed-key record.
    open(0, 2);
    window->simpleCloseWindowHandler();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(client.take().empty());
    open(0, 2);
    window->closeWindowHandlerManual(false); // a new client's registration in mode 0: nothing
    EXPECT_TRUE(window->isVisible());
    window->slotCloseWindowHandlerByCloseBtn();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(client.take(), (std::vector<std::string>{"key 1100 0 1", "state 1"}));

    // The close button in mode 1 sends the text first.
    open(1, 2, 0, "Name", "xy");
    window->slotCloseWindowHandlerByCloseBtn();
    EXPECT_EQ(client.take(), (std::vector<std::string>{"enter xy", "key 1100 0 1", "state 1"}));

    // "NONE": no title, keys ignored until the client shows the keyboard again.
    open(0, 2, 0, "NONE");
    EXPECT_EQ(window->titleText(), QString());
    key("a", 0x61);
    EXPECT_TRUE(client.take().empty());
    SubCommonDefine::_tagSoftKeyBoardInitData again;
    again.iInputMode = 0;
    again.wstrTitle = L"Field";
    window->refreshSoftKeyBoard(again);
    key("a", 0x61);
    EXPECT_EQ(client.take(), std::vector<std::string>{"text a"});
    EXPECT_EQ(edit(), "a");
    EXPECT_EQ(window->titleText(), "Field");
}

TEST_F(WindowTest, InputLanguagePicksThePadAndTheServer) {
    struct Case {
        int inputLanguage;
        int pad;
        std::vector<std::string> server;
    };
    const Case cases[] = {
        {2, 9, {kReset}},
        {7, 8, {kReset, "switch 2"}},
        {8, 2, {kReset, "switch 3"}},
        {9, 0, {kReset, "switch 1"}},
        {10, 1, {kReset, "switch 4"}},
        {3, 6, {kReset}},
        {42, 0, {kReset, "switch 1"}}, // not in the table: Simplified Chinese
    };
    for (const Case& c : cases) {
        window->hide();
        window->setIIME(&ime);
        ime.calls.clear();
        SubCommonDefine::_tagSoftKeyBoardInitData d;
        window->getInputLanguageInfo(c.inputLanguage);
        window->initSoftKeyBoard(d);
        EXPECT_EQ(window->padLanguage(), c.pad) << c.inputLanguage;
        EXPECT_EQ(window->keyboardState().language, static_cast<uint32_t>(c.pad)) << c.inputLanguage;
        EXPECT_EQ(ime.calls, c.server) << c.inputLanguage;
    }
    // A cursor position reaches the server as it is; without a server it goes nowhere.
    ime.calls.clear();
    window->setIMECursorPos(3);
    EXPECT_EQ(ime.calls, std::vector<std::string>{"cursor 3"});
    window->setIIME(nullptr);
    window->setIMECursorPos(4);
    EXPECT_EQ(ime.calls, std::vector<std::string>{"cursor 3"});
}

TEST_F(WindowTest, LimitedDigitPadAndStartModes) {
    open(1, 2, 3);
    KEYBOARD_STATE s = window->keyboardState();
    EXPECT_EQ(s.language, 11u);
    EXPECT_EQ(s.mode, 2u);
    EXPECT_EQ(s.page, 0u);
    EXPECT_EQ(window->mappingCode(), 5);

    // On an Asian pad, a field of input type 1 with Latin text before the cursor opens in mode 1,
    // one with a Han character in mode 0; the first opening after the English pad starts in mode 0.
    window->hide();
    open(0, 9, 1, "Name", "abc");
    EXPECT_EQ(window->keyboardState().mode, 0u);
    window->hide();
    open(0, 9, 1, "Name", "abc");
    EXPECT_EQ(window->keyboardState().mode, 1u);
    window->hide();
    open(0, 9, 1, "Name", QStringLiteral("ab\u4E2D"));
    EXPECT_EQ(window->keyboardState().mode, 0u);
    window->hide();
    open(0, 9, 1, "Name", QString());
    EXPECT_EQ(window->keyboardState().mode, 1u);
}

TEST_F(WindowTest, ResultKinds) {
    open(0, 9); // pinyin pad, close mode 0
    key("n", 0x6E);
    EXPECT_EQ(ime.calls, std::vector<std::string>{"key 110 78"});
    EXPECT_TRUE(client.take().empty()); // the letter went to the server only

    // 0: the composition, underlined, and the candidates.
    serve(result(0, "", {"n"}, {QStringLiteral("\u4F60"), QStringLiteral("\u5462")}, 1));
    EXPECT_TRUE(window->editBox()->hasPinYin());
    EXPECT_EQ(edit(), "n");
    EXPECT_TRUE(client.take().empty());

    // 1: the composition goes, the selection is delivered, the candidates are cleared.
    serve(result(1, QStringLiteral("\u4F60"), {}, {}, 0));
    EXPECT_FALSE(window->editBox()->hasPinYin());
    EXPECT_EQ(edit(), QStringLiteral("\u4F60"));
    EXPECT_EQ(client.take(), std::vector<std::string>{"text \xE4\xBD\xA0"});

    // 2: the composition is complete. The server repeats the committed text in its composition slots
    // and sends follow-on candidates; the selection is delivered once, and the composition goes.
    serve(result(0, "", {"h"}, {QStringLiteral("\u597D")}, 1));
    serve(result(2, QStringLiteral("\u597D"), {QStringLiteral("\u597D")}, {QStringLiteral("\u7684")}, 1));
    EXPECT_EQ(client.take(), std::vector<std::string>{"text \xE5\xA5\xBD"});
    EXPECT_FALSE(window->editBox()->hasPinYin());
    EXPECT_EQ(edit(), QStringLiteral("\u4F60\u597D"));
    // An empty composition list says the same.
    serve(result(0, "", {"h"}, {QStringLiteral("\u597D")}, 1));
    serve(result(2, QStringLiteral("\u597D"), {}, {QStringLiteral("\u7684")}, 0));
    EXPECT_EQ(client.take(), std::vector<std::string>{"text \xE5\xA5\xBD"});
    EXPECT_EQ(edit(), QStringLiteral("\u4F60\u597D\u597D"));
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    window->editBox()->keyEvent(&backspace);
    EXPECT_EQ(edit(), QStringLiteral("\u4F60\u597D"));

    // 8: the strip is emptied.
    serve(result(8, "", {}, {}, 0));
    EXPECT_TRUE(client.take().empty());

    // 6: the last key goes back to the client and into the edit box. Backspace inside a composition
    // goes to the server, which empties the composition and then returns the key.
    serve(result(0, "", {"x"}, {}, 1));
    ime.calls.clear();
    key("", 0xFF08);
    EXPECT_EQ(ime.calls, std::vector<std::string>{"key 0 16777219"});
    serve(result(0, "", {}, {}, 0));
    EXPECT_EQ(edit(), QStringLiteral("\u4F60\u597D"));
    serve(result(6, "", {}, {}, 0));
    EXPECT_EQ(client.take(), std::vector<std::string>{"key 6 16777219 1"});
    EXPECT_EQ(edit(), QStringLiteral("\u4F60"));

    // Any other kind: the last key into the edit box only.
    serve(result(5, "", {}, {}, 0));
    EXPECT_TRUE(client.take().empty());
    EXPECT_EQ(edit(), QString());

    // 3 (Korean step): the selection is delivered, even when empty, and the new composition shown.
    window->hide();
    open(0, 8, 0, "Name", "");
    serve(result(3, "", {QStringLiteral("\u314E")}, {}, 1));
    serve(result(3, QStringLiteral("\uD55C"), {QStringLiteral("\u3131")}, {}, 1));
    EXPECT_EQ(client.take(), (std::vector<std::string>{"text ", "text \xED\x95\x9C"}));
    EXPECT_EQ(edit(), QStringLiteral("\uD55C\u3131"));
    EXPECT_TRUE(window->editBox()->hasPinYin());
}

TEST_F(WindowTest, ListsAreReadWithinTheirStatedSizes) {
    open(0, 9);
    // Two candidates said, one and a half sent: only the whole one is taken.
    IMEDefine::_controlresult r = result(0, "", {"a"}, {"x", "yy"}, 1);
    r.secondList.resize(r.secondList.size() - 2);
    serve(r);
    EXPECT_EQ(edit(), "a");
    // Counts far past the bytes, a size past the bytes, a negative size: no crash, nothing made up.
    r = result(0, "", {"b"}, {"x"}, 1);
    r.iFirstCount = 1000000;
    r.iSecondSize = 1 << 30;
    serve(r);
    EXPECT_EQ(edit(), "b");
    r.iFirstSize = -5;
    serve(r);
    EXPECT_EQ(edit(), "");
    // A size smaller than the bytes cuts the list there.
    r = result(0, "", {"cd", "ef"}, {}, 2);
    r.iFirstSize = 4; // the first raw only
    serve(r);
    EXPECT_EQ(edit(), "cd");
}

TEST_F(WindowTest, PinyinHighlightShowsTheCandidateInTheComposition) {
    open(0, 9);
    serve(result(0, "", {"ni'", "hao"}, {QStringLiteral("\u4F60"), QStringLiteral("\u4F60\u597D")}, 6));
    EXPECT_EQ(edit(), "ni'hao");
    window->onSelectedCandidateChange(QStringLiteral("\u4F60"));
    EXPECT_EQ(edit(), QStringLiteral("\u4F60hao"));
    EXPECT_EQ(window->editBox()->model().getDocCursor(), 4);
    // Backspace while highlighted brings the raw composition back.
    key("", 0xFF08);
    EXPECT_EQ(edit(), "ni'hao");
    // Space with candidates: the client hears Space, the strip moves its highlight.
    client.lines.clear();
    key(" ", 0x20);
    EXPECT_EQ(client.take(), std::vector<std::string>{"key 6 32 1"});
    // Choosing a candidate: the server gets {i, -1}.
    ime.calls.clear();
    window->selectIndexHandler(1);
    EXPECT_EQ(ime.calls, std::vector<std::string>{"key 1 -1"});
}

TEST_F(WindowTest, SymbolConversions) {
    struct Case {
        int inputLanguage;
        QString text;
        int keySymbol;
        std::vector<std::string> client;
        std::vector<std::string> server;
    };
    const Case cases[] = {
        // Japanese letter page: the punctuation goes to the server as ',', '.' and '-'.
        {7, ",", 0x2C, {}, {"key 44 44"}},
        {7, "8", 0x38, {}, {"key 46 46"}},
        {7, "-", 0x2D, {}, {"key 45 45"}},
        // Chinese letter page: full-width comma and full stop; the hyphen stays.
        {9, ",", 0x2C, {"text \xEF\xBC\x8C"}, {}},
        {9, "8", 0x38, {"text \xE3\x80\x82"}, {}},
        {9, "-", 0x2D, {"text -"}, {}},
        // Spanish letter page: the pairs.
        {3, "!", 0x21, {"text \xC2\xA1!"}, {}},
        {3, "?", 0x3F, {"text \xC2\xBF?"}, {}},
        // English: as typed.
        {2, "!", 0x21, {"text !"}, {}},
    };
    for (const Case& c : cases) {
        window->hide();
        open(0, c.inputLanguage);
        key(c.text, c.keySymbol);
        EXPECT_EQ(client.take(), c.client) << c.inputLanguage << " " << c.text.toStdString();
        EXPECT_EQ(ime.calls, c.server) << c.inputLanguage << " " << c.text.toStdString();
    }
    // The won sign on the Korean pad's second half-width symbol page.
    window->hide();
    open(0, 8);
    window->SwitchNumOMotherHandler();
    window->PageDownHandler();
    ASSERT_EQ(window->keyboardState().mode, 2u);
    ASSERT_EQ(window->keyboardState().page, 1u);
    key("", 0x0EFF);
    EXPECT_EQ(client.take(), std::vector<std::string>{"text \xEF\xBF\xA6"});
    // Japanese Space without candidates is the ideographic space.
    window->hide();
    open(0, 7);
    key(" ", 0x20);
    EXPECT_EQ(client.take(), std::vector<std::string>{"text \xE3\x80\x80"});
}

TEST_F(WindowTest, VerdictsAnswerOffersInOrder) {
    // Limited letter pad: fast "ab", A refused and B accepted, inserts only B.
    open(1, 2, 2);
    key("a", 0x61);
    key("b", 0x62);
    EXPECT_EQ(client.take(), (std::vector<std::string>{"text a", "text b"}));
    EXPECT_EQ(edit(), "");
    answer(4001, "Not allowed");
    answer(0);
    EXPECT_EQ(edit(), "b");
    EXPECT_EQ(window->offeredCount(), 0);
    // Both accepted, in order: "ab", never "ba".
    window->hide();
    open(1, 2, 2);
    key("a", 0x61);
    key("b", 0x62);
    answer(0);
    answer(0);
    EXPECT_EQ(edit(), "ab");
    // A verdict with nothing outstanding changes nothing.
    answer(0);
    EXPECT_EQ(edit(), "ab");

    // Left on the limited pad offers the whole text behind U+0007; the acceptance moves the cursor.
    key("", 0xFF51);
    EXPECT_EQ(client.take(), (std::vector<std::string>{"text a", "text b", "text ab"}));
    answer(0);
    EXPECT_EQ(window->editBox()->model().getDocCursor(), 1);

    // A language pad in close mode 1: accepted pieces enter the edit box too, so Enter sends them.
    window->hide();
    open(1, 2);
    key("h", 0x68);
    key("i", 0x69);
    answer(0);
    answer(0);
    EXPECT_EQ(edit(), "hi");
    client.lines.clear();
    key("", 0xFF0D);
    EXPECT_EQ(client.take(), (std::vector<std::string>{"enter hi", "key 6 16777221 1"}));

    // Committed input-method text in mode 2 reaches the edit box once accepted; a raw commit, in
    // the edit box already, is not inserted twice.
    window->hide();
    open(2, 9);
    serve(result(1, QStringLiteral("\u4F60"), {}, {}, 0));
    EXPECT_EQ(client.take(), std::vector<std::string>{"text \xE4\xBD\xA0"});
    answer(0);
    EXPECT_EQ(edit(), QStringLiteral("\u4F60"));
    serve(result(0, "", {"hao"}, {}, 3));
    key("", 0xFF0D); // no candidates: the composition is committed as typed
    EXPECT_EQ(client.take(), std::vector<std::string>{"text \xE4\xBD\xA0hao"});
    answer(0);
    EXPECT_EQ(edit(), QStringLiteral("\u4F60hao"));
}

TEST_F(WindowTest, WithoutTheServerKeysComposeNothingAndThePadStillWorks) {
    open(0, 9, 0, "Name", "ab", false);
    key("n", 0x6E); // lost: no server to compose it
    EXPECT_TRUE(client.take().empty());
    EXPECT_EQ(edit(), "ab");
    window->MotherOAppendHandler(); // the mode key still changes the pad
    EXPECT_EQ(window->keyboardState().mode, 1u);
    key("n", 0x6E); // Latin letters of the "ABC" mode are typed directly
    key("", 0xFF0D);
    EXPECT_EQ(client.take(), (std::vector<std::string>{"text n", "key 6 16777221 1"}));
    EXPECT_EQ(edit(), "abn\n");
    EXPECT_TRUE(ime.calls.empty());
}

TEST_F(WindowTest, CursorReportsOnlyInCloseModeZero) {
    auto reports = [this] {
        std::vector<std::string> out;
        for (const std::string& l : client.lines)
            if (l.rfind("pos ", 0) == 0)
                out.push_back(l);
        client.lines.clear();
        return out;
    };
    open(0, 2, 0, "Name", "abc");
    key("", 0xFF51); // Left: the cursor moves to 2
    EXPECT_EQ(reports(), std::vector<std::string>{"pos 0 0 2 0"});
    window->hide();
    open(1, 2, 0, "Name", "abc");
    key("", 0xFF51);
    EXPECT_TRUE(reports().empty());
}

TEST_F(WindowTest, LooksRightOnScreen) {
    open(0, 9, 0, QStringLiteral("Clip name"), QStringLiteral("Camera one"));
    serve(result(0, "", {"ni"},
                 {QStringLiteral("\u4F60"), QStringLiteral("\u5462"), QStringLiteral("\u5C3C")}, 2));
    QTest::qWait(100);
    // The rows widen the window to the sub panel screen, stacked title, edit box, strip, pad.
    EXPECT_GE(window->width(), 1264);
    EXPECT_LE(window->width(), SoftKeyBoardWindow::MAINWINDOW_WIDTH);
    const int edit = window->inputArea()->mapTo(window.get(), QPoint()).y();
    const int strip = window->candidateStrip()->mapTo(window.get(), QPoint()).y();
    const int pad = window->keyPad()->mapTo(window.get(), QPoint()).y();
    EXPECT_LT(edit, strip);
    EXPECT_LT(strip, pad);
    EXPECT_LE(pad + window->keyPad()->height(), SoftKeyBoardWindow::MAINWINDOW_HEIGHT);
    const QImage shot = xvfb::grabScreen().copy(window->geometry());
    skbtest::keepPicture(shot, "keyboard_window_pinyin");
    // The background is drawn: black around the frame, the frame's dark middle inside it.
    EXPECT_LT(qGray(shot.pixel(2, 400)), 30);
    EXPECT_LT(qGray(shot.pixel(640, 340)), 60);
    // The text is drawn light on the dark edit box, so it reads.
    const QRect box(window->inputArea()->mapTo(window.get(), QPoint(10, 10)), QSize(600, 110));
    int darkest = 255, lightest = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            darkest = qMin(darkest, qGray(shot.pixel(x, y)));
            lightest = qMax(lightest, qGray(shot.pixel(x, y)));
        }
    EXPECT_LT(darkest, 40);
    EXPECT_GT(lightest, 180);
    EXPECT_LT(qGray(shot.pixel(box.right(), box.center().y())), 60);
}

} // namespace

// Shift acts for the one key tapped after it, ended at that key's tap: a second letter tapped before
// the client has handed the first one back is typed in lower case, and the first one's return leaves a
// Shift tapped after it on.
TEST_F(WindowTest, ShiftEndsAtTheTapOfTheKeyItShifts) {
    open(0, 2);
    auto tap = [this](int type, const QString& value) {
        KEYBUTTON_DATA k;
        k.type = type;
        k.value = value;
        window->keyPad()->handleKeyButtonData(k);
    };
    tap(102, QStringLiteral("0xffe1")); // Shift
    EXPECT_EQ(window->keyboardState().page, 1u);
    tap(1, QStringLiteral("w")); // typed shifted; Shift ends at once
    EXPECT_EQ(window->keyboardState().page, 0u);
    tap(102, QStringLiteral("0xffe1")); // Shift again before "W" comes back
    key(QStringLiteral("W"), 0x57);
    EXPECT_EQ(window->keyboardState().page, 1u) << "the first letter's return ended the second Shift";
    tap(1, QStringLiteral("o"));
    EXPECT_EQ(window->keyboardState().page, 0u);
    key(QStringLiteral("O"), 0x4F);
    EXPECT_EQ(window->keyboardState().page, 0u);
    // A key the pad did not type (a hardware keyboard's, through the client) still ends a Shift.
    tap(102, QStringLiteral("0xffe1"));
    key(QStringLiteral("X"), 0x58);
    EXPECT_EQ(window->keyboardState().page, 0u);
}

// Every X client refetches its key map, and its modifier state with it, when the map changes; a client
// that is behind with its key events reads them with what it fetches then, so a map change between a
// Shift's press and its letter's reached a slow field as a lower-case letter. Taps that keep the pad's
// key set change no map; a page of another set does (the observer hears it). The observer is a plain
// core-protocol client of the test's X server.
struct MapCase {
    const char* name;
    std::vector<std::pair<int, QString>> taps; // key type and value
    bool changesTheMap;
};

class KeyMapChanges : public WindowTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(KeyMapChanges, OnlyWhenThePadChangesItsKeySet) {
    const MapCase& c = GetParam();
    open(0, 2);
    skbtest::KeyMapObserver observer;
    ASSERT_TRUE(observer.connected());
    observer.changes();
    for (const auto& [type, value] : c.taps) {
        KEYBUTTON_DATA k;
        k.type = type;
        k.value = value;
        window->keyPad()->handleKeyButtonData(k);
    }
    const int seen = observer.changes();
    EXPECT_EQ(seen > 0, c.changesTheMap) << seen << " key map changes";
}

INSTANTIATE_TEST_SUITE_P(
    Taps, KeyMapChanges,
    ::testing::Values(MapCase{"ShiftAndTheLetterItShifts", {{102, "0xffe1"}, {1, "w"}, {1, "o"}}, false},
                      MapCase{"CapsLockOnAndOff", {{101, ""}, {1, "w"}, {101, ""}}, false},
                      MapCase{"TheSymbolPage", {{103, ""}}, true}),
    [](const ::testing::TestParamInfo<MapCase>& i) { return i.param.name; });

// A secret's field opens the keyboard masked: its edit box shows one mask character per character of
// the text and of what is typed, and a plain field's next opening shows its text again.
// A request's cursor and selection may lie anywhere: the box opens and refreshes on its text with each
// position held to it, whatever the selection mode.
TEST_F(WindowTest, PositionsOutsideTheTextAreHeldToIt) {
    const QString text = QString(200, QLatin1Char('w')) + QStringLiteral("\nend");
    const int outside[] = {2147483647, -2147483647 - 1, -1, static_cast<int>(text.size()) + 1};
    window->getInputLanguageInfo(2);
    for (int mode = 0; mode <= 3; ++mode)
        for (int position : outside) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(position));
            SubCommonDefine::_tagSoftKeyBoardInitData d;
            d.iInputMode = 1;
            d.wstrTitle = L"Name";
            d.wstrText = text.toStdWString();
            d.iSelectionMode = mode;
            d.iCursorPos = d.iSelectionStart = d.iSelectionEnd = position;
            window->initSoftKeyBoard(d);
            window->refreshSoftKeyBoard(d);
            d.iSelectionStart = 0;
            window->refreshSoftKeyBoard(d);
            TextControl& model = window->editBox()->model();
            EXPECT_EQ(edit(), text);
            for (int held :
                 {model.getDocCursor(), model.getDocSelectionStart(), model.getDocSelectionEnd()}) {
                EXPECT_GE(held, 0);
                EXPECT_LE(held, text.size());
            }
        }
}

TEST_F(WindowTest, ASecretFieldIsMaskedInTheEditBox) {
    SubCommonDefine::_tagSoftKeyBoardInitData d;
    d.iInputMode = 1;
    d.wstrTitle = L"Stream Key";
    d.iReserved = SubCommonDefine::SOFTKEYBOARD_TEXT_MASKED;
    d.wstrText = L"KEY12";
    d.iCursorPos = 5;
    window->getInputLanguageInfo(2);
    window->initSoftKeyBoard(d);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    const QString shown = window->editBox()->toPlainText();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown, QString(5, shown.at(0)));
    EXPECT_FALSE(shown.contains(QLatin1Char('K')));
    EXPECT_EQ(edit(), QStringLiteral("KEY12")); // the text itself is kept
    window->hide();
    open(1, 2, 0, "Name", "abc");
    EXPECT_EQ(window->editBox()->toPlainText(), QStringLiteral("abc"));
}
