// Key output: the uinput writer's bytes read back with Python's struct module, the key presses a Qt
// probe window on the test's X server receives through XTest, and the key converter towards the input
// method.
#include <softkeyboard/KeyEvent.h>
#include <softkeyboard/KeyEventConvert.h>
#include <softkeyboard/KeysysConvert.h>
#include <softkeyboard/VXSoftKeyBoard.h>
#include <softkeyboard/XTestKeyInjector.h>

#include "KeyboardTestSupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QtTest/QTest>

#include <linux/uinput.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
// The device calls made on the node, and how many creations still fail.
std::vector<std::pair<unsigned long, unsigned long>> gIoctls;
int gFailCreations = 0;

// Stands in for ioctl in the writer. A request is logged before the failure check, so a refused
// UI_DEV_CREATE is on record too, and errno is set along with the -1 as a real ioctl would do.
int recordIoctl(int, unsigned long request, unsigned long argument) {
    gIoctls.emplace_back(request, argument);
    if (request == UI_DEV_CREATE && gFailCreations > 0) {
        --gFailCreations;
        errno = EINVAL;
        return -1;
    }
    return 0;
}

// The events after the device record, as "type,code,value" read by Python's struct.
QString readEvents(const std::string& path) {
    // The device record takes 80 + 4 * 2 + 4 + 256 * 4 = 1116 bytes, which the slice drops. Each
    // event is 24 bytes: two 64-bit time fields, ignored here, then type, code and value.
    // iter_unpack raises an error if the rest is not a multiple of 24.
    const QString script = QStringLiteral(
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read()[1116:]\n"
        "print(' '.join('%d,%d,%d'%(t,c,v) for _,_,t,c,v in struct.iter_unpack('<qqHHi',d)))\n");
    return skbtest::run(PYTHON3_EXECUTABLE, {"-c", script, QString::fromStdString(path)}).trimmed();
}

// Refuses every insertion, which sends the pair key down the path without the step back.
class NoRoom : public InsertAbleInterface {
public:
    bool canInsert(QString) override { return false; }
};

class UinputOutputTest : public skbtest::KeyboardTest {
protected:
    void SetUp() override {
        skbtest::KeyboardTest::SetUp();
        XVFB_REQUIRE_DISPLAY();
        // Both globals outlive a test, and DeviceRecordAndEnabledCodes compares the whole log, so
        // calls left over from an earlier test would break it.
        gIoctls.clear();
        gFailCreations = 0;
        // The node is an ordinary file, so what the writer sends stays there to be read back.
        node = tempRoot.sys("/dev-uinput").string();
        testing_support::TempRootGuard::writeFile(node, "");
    }
    void TearDown() override {
        // pad() picks the character set on a shared instance; dropping it keeps one test's choice
        // out of the next.
        KeysysConvert::clearInstance();
        skbtest::KeyboardTest::TearDown();
    }
    // A key pad on a page, typing into the file through the uinput writer.
    std::unique_ptr<VXSoftKeyBoard> pad(KEYBOARD_STATE state, int set) {
        // The state reads as language, mode and page: {9, 0, 1} is the upper-case letter page of
        // language 9. The writer moves into the pad, so the tests judge it by the file and the
        // call log.
        auto writer = std::make_unique<KeyEvent>(std::vector<std::string>{node}, &recordIoctl);
        auto p = std::make_unique<VXSoftKeyBoard>(nullptr, nullptr, std::move(writer));
        // The set has to suit the page: the tests pair 0 with letters and 2 with symbols.
        KeysysConvert::getInstance()->changeKeyboardMapping(set);
        p->readData(&state);
        return p;
    }
    std::string node;
};

TEST_F(UinputOutputTest, UpperCaseLetterIsTypedWithShift) {
    auto p = pad({9, 0, 1}, 0);
    SoftKeyBoardButton* a = p->findKey("A");
    ASSERT_NE(a, nullptr);
    // Code 42 is left shift and 30 is A, each change followed by a 0,0,0 sync event. Shift is
    // released before the letter, which is still upper case because shift was down when the letter
    // was pressed.
    p->KeyClickEvent(a);
    EXPECT_EQ(readEvents(node).toStdString(), "1,42,1 0,0,0 1,30,1 0,0,0 1,42,0 0,0,0 1,30,0 0,0,0");
}

TEST_F(UinputOutputTest, LowerCaseLetterIsTypedAlone) {
    auto p = pad({9, 0, 0}, 0);
    p->KeyClickEvent(p->findKey("q"));
    EXPECT_EQ(readEvents(node).toStdString(), "1,16,1 0,0,0 1,16,0 0,0,0");
}

TEST_F(UinputOutputTest, PairKeyStepsBackOnlyWhenBothFit) {
    auto p = pad({9, 2, 0}, 2);
    // Key codes of X are 8 above those of the kernel, so 29 and 30 are written as 21 and 22. Code
    // 105, KEY_LEFT, then puts the cursor between the brackets.
    p->KeyClickEvent(p->findKey("( )"));
    // "(" and ")" sit on key codes 29 and 30 of the symbol set; then cursor left.
    EXPECT_EQ(readEvents(node).toStdString(),
              "1,21,1 0,0,0 1,21,0 0,0,0 1,22,1 0,0,0 1,22,0 0,0,0 1,105,1 0,0,0 1,105,0 0,0,0");
    // Declared before q, so it is destroyed after the pad that was given its address.
    NoRoom noRoom;
    auto q = pad({9, 2, 0}, 2);
    q->setInsertAbleInterface(&noRoom);
    // Drops the events p has left behind the record. The writer of q keeps its file offset just
    // past its own record, so its events still start at byte 1116, where readEvents looks for
    // them.
    testing_support::TempRootGuard::writeFile(node, "");
    q->KeyClickEvent(q->findKey("( )"));
    EXPECT_EQ(readEvents(node).toStdString(), "1,21,1 0,0,0 1,21,0 0,0,0 1,22,1 0,0,0 1,22,0 0,0,0");
}

TEST_F(UinputOutputTest, DeviceRecordAndEnabledCodes) {
    auto p = pad({9, 0, 0}, 0);
    // Unpacks the whole record: an 80-byte name, four 16-bit id fields, the 32-bit effect count
    // and 256 axis values, of which only the number of non-zero ones is printed.
    const QString script = QStringLiteral(
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read(1116)\n"
        "f=struct.unpack('<80sHHHHI256i',d)\n"
        "print(f[0].rstrip(b'\\0').decode(), f[1], f[2], f[3], f[4], f[5], sum(1 for v in f[6:] if v))\n");
    const QStringList fields =
        skbtest::run(PYTHON3_EXECUTABLE, {"-c", script, QString::fromStdString(node)}).trimmed().split(' ');
    // The name may contain spaces and split into several fields, so the six numbers are taken from
    // the end of the list.
    ASSERT_GE(fields.size(), 6);
    EXPECT_FALSE(fields[0].isEmpty());
    // bus type USB, vendor 0, product 0, version 4, no effects, every axis value 0
    EXPECT_EQ(fields.mid(fields.size() - 6), (QStringList{"3", "0", "0", "4", "0", "0"}));

    // The arguments are kept in call order, so the comparisons below check the order as well as
    // the values.
    std::vector<unsigned long> keys, events, rel;
    for (const auto& [request, argument] : gIoctls) {
        if (request == UI_SET_KEYBIT)
            keys.push_back(argument);
        else if (request == UI_SET_EVBIT)
            events.push_back(argument);
        else if (request == UI_SET_RELBIT)
            rel.push_back(argument);
    }
    EXPECT_EQ(events, (std::vector<unsigned long>{EV_KEY, EV_REL}));
    EXPECT_EQ(rel, (std::vector<unsigned long>{REL_X, REL_Y, REL_WHEEL}));
    // 256 key codes from 0 to 255 plus seven button codes make 263; 272, the left button, is
    // requested twice. The size is asserted first because the loop and the iterator range below
    // rely on it.
    ASSERT_EQ(keys.size(), 263u);
    for (unsigned long i = 0; i < 256; ++i)
        EXPECT_EQ(keys[i], i);
    EXPECT_EQ(std::vector<unsigned long>(keys.begin() + 256, keys.end()),
              (std::vector<unsigned long>{272, 330, 272, 274, 273, 277, 278}));
    // The kernel accepts capability bits only before the device is created, so this request has to
    // come last.
    EXPECT_EQ(gIoctls.back().first, static_cast<unsigned long>(UI_DEV_CREATE));
}

// A device whose creation failed is made again at the next key instead of writing into nothing.
TEST_F(UinputOutputTest, FailedCreationIsRetriedAtTheNextKey) {
    gFailCreations = 1;
    // The constructor already tries to create the device and uses up the one planned failure.
    KeyEvent writer({node}, &recordIoctl);
    EXPECT_FALSE(writer.isOpen());
    EXPECT_TRUE(systemLog().join('\n').contains("create uinput device: "));
    writer.kbdms_send_button_event(16, 1); // lost while the device is made again
    EXPECT_TRUE(systemLog().join('\n').contains("please call dbdms_init_dev first"));
    EXPECT_TRUE(writer.isOpen());
    writer.kbdms_send_button_event(16, 0);
    // Only the release is found. Its place right after byte 1116 also shows that the retry left
    // one device record in the file, not two.
    EXPECT_EQ(readEvents(node).toStdString(), "1,16,0 0,0,0");
}

// A top-level window that keeps every key press it receives.
class Probe : public QWidget {
public:
    struct Press {
        QString text;
        quint32 nativeKey;
        int key;
    };
    QList<Press> presses;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        // The values are copied because the event does not outlive the handler.
        presses.append({e->text(), e->nativeVirtualKey(), e->key()});
    }
};

class XTestOutputTest : public skbtest::KeyboardTest {
protected:
    void SetUp() override {
        skbtest::KeyboardTest::SetUp();
        XVFB_REQUIRE_DISPLAY();
        probe.setGeometry(100, 100, 300, 200);
        probe.show();
        probe.activateWindow();
        // XTest presses go to whichever window has the focus, so a key sent before the probe is
        // active would be lost. A failed assertion here also keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&probe, 30000));
    }
    void TearDown() override {
        KeysysConvert::clearInstance();
        skbtest::KeyboardTest::TearDown();
    }
    std::unique_ptr<VXSoftKeyBoard> pad(KEYBOARD_STATE state, int set) {
        auto p = std::make_unique<VXSoftKeyBoard>(nullptr, nullptr, std::make_unique<XTestKeyInjector>());
        KeysysConvert::getInstance()->changeKeyboardMapping(set);
        p->readData(&state);
        return p;
    }
    // The presses that carry text, once count of them have come.
    QStringList texts(int count) {
        // Shift and the cursor keys arrive as presses without text and are left out.
        auto typed = [this] {
            QStringList t;
            for (const Probe::Press& p : probe.presses)
                if (!p.text.isEmpty())
                    t << p.text;
            return t;
        };
        // Presses come back through the X server some time after the click, hence the wait. The
        // list is built anew afterwards, so a surplus press shows up in the caller's comparison.
        EXPECT_TRUE(skbtest::waitFor([&] { return typed().size() >= count; }));
        return typed();
    }
    Probe probe;
};

TEST_F(XTestOutputTest, UpperCaseLetterArrivesAsOneTextPress) {
    auto p = pad({9, 0, 1}, 0);
    p->KeyClickEvent(p->findKey("A"));
    EXPECT_EQ(texts(1), QStringList{"A"});
    QList<Probe::Press> letters;
    for (const Probe::Press& press : probe.presses)
        if (!press.text.isEmpty())
            letters << press;
    ASSERT_EQ(letters.size(), 1);
    // On X11 the native key is the keysym, which for Latin letters equals the character code: 0x41
    // is A, where an unshifted press would give 0x61.
    EXPECT_EQ(letters[0].nativeKey, 0x41u);
}

// The limited page's brackets are on no set: they come from the server's own keymap.
TEST_F(XTestOutputTest, LimitedPagePairTypesBrackets) {
    auto p = pad({11, 2, 0}, 5);
    p->KeyClickEvent(p->findKey("( )"));
    EXPECT_EQ(texts(2), (QStringList{"(", ")"}));
}

TEST_F(XTestOutputTest, PairKeyTypesBothAndStepsLeft) {
    auto p = pad({9, 2, 0}, 2);
    p->KeyClickEvent(p->findKey("( )"));
    EXPECT_EQ(texts(2), (QStringList{"(", ")"}));
    // Cursor left has no text, so texts() does not wait for it. Requiring it as the last press
    // also checks that it follows both brackets.
    EXPECT_TRUE(skbtest::waitFor(
        [&] { return !probe.presses.isEmpty() && probe.presses.last().key == Qt::Key_Left; }));
}

class KeyInjectorChoiceTest : public skbtest::KeyboardTest {};

TEST_F(KeyInjectorChoiceTest, SettingChoosesXTestAndUinputFallsBackToIt) {
    setenv("SOFTKEYBOARD_KEY_OUTPUT", "xtest", 1);
    // The injector is a temporary that dies with this statement; its pointer is only compared with
    // null.
    EXPECT_NE(dynamic_cast<XTestKeyInjector*>(makeKeyInjector().get()), nullptr);
    unsetenv("SOFTKEYBOARD_KEY_OUTPUT");
    if (access("/dev/uinput", F_OK) == 0 || access("/dev/input/uinput", F_OK) == 0)
        GTEST_SKIP() << "a uinput node exists here: the product's choice would make a real device";
    // With no node to open, the uinput attempt fails and XTest takes over. The log line below
    // proves that uinput was tried first.
    EXPECT_NE(dynamic_cast<XTestKeyInjector*>(makeKeyInjector().get()), nullptr);
    EXPECT_TRUE(systemLog().join('\n').contains("call kbdms_open_dev failure"));
}

TEST(KeyEventConvertTest, OnlyTableKeysPass) {
    KeyEventConvert convert;
    // Key_A is 0x41 whatever the case; the lower-case 0x61 comes from the event's text.
    const QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    const IMEDefine::_ime_key_event ea = convert.keyConvert(&a);
    EXPECT_EQ(ea.iState, 0x41); // key code
    EXPECT_EQ(ea.iKey, 0x61);   // character
    // A key outside the table gives zero in both fields, although it carries text. Cursor left
    // below is in the table but has no character, so only its iKey is 0.
    const QKeyEvent bracket(QEvent::KeyPress, Qt::Key_BracketLeft, Qt::NoModifier, "[");
    const IMEDefine::_ime_key_event eb = convert.keyConvert(&bracket);
    EXPECT_EQ(eb.iState, 0);
    EXPECT_EQ(eb.iKey, 0);
    const QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    EXPECT_EQ(convert.keyConvert(&left).iState, Qt::Key_Left);
    EXPECT_EQ(convert.keyConvert(&left).iKey, 0);
    // A second converter going does not empty the table of the first.
    { KeyEventConvert other; }
    EXPECT_EQ(convert.keyConvert(&a).iState, 0x41);
}
} // namespace
