// The X key mapping on the test's own X server, read back with xmodmap: the sets rewrite only their
// key codes, and the keymap as it was comes back when the keyboard closes.
#include <softkeyboard/KeysysConvert.h>
#include <subpanelsoftkeyboard/SoftKeyBoardWindow.h>

#include "KeyboardTestSupport.h"

#include <QMap>
#include <QRegularExpression>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {
// "keycode  24 = exclam exclam" lines by key code.
QMap<int, QString> keymap() {
    QMap<int, QString> out;
    static const QRegularExpression form(QStringLiteral("^keycode\\s+(\\d+)\\s*=\\s*(.*)$"));
    for (const QString& line : skbtest::run("xmodmap", {"-pke"}).split('\n')) {
        const auto m = form.match(line);
        if (m.hasMatch())
            out.insert(m.captured(1).toInt(), m.captured(2).trimmed());
    }
    return out;
}

QStringList changedCodes(const QMap<int, QString>& a, const QMap<int, QString>& b) {
    QStringList changed;
    for (auto it = b.begin(); it != b.end(); ++it)
        if (a.value(it.key()) != it.value())
            changed << QString::number(it.key());
    return changed;
}

class KeymapTest : public skbtest::KeyboardTest {
protected:
    void SetUp() override {
        skbtest::KeyboardTest::SetUp();
        if (xvfb::XvfbEnvironment::display().empty())
            GTEST_SKIP() << xvfb::XvfbEnvironment::skipReason();
        if (skbtest::run("xmodmap", {"-pke"}).isEmpty())
            GTEST_SKIP() << "xmodmap is not installed";
    }
    void TearDown() override {
        KeysysConvert::clearInstance();
        skbtest::KeyboardTest::TearDown();
    }
};

TEST_F(KeymapTest, LimitedSymbolSetRewritesItsRows) {
    KeysysConvert* x = KeysysConvert::getInstance();
    ASSERT_TRUE(x->hasDisplay());
    x->changeKeyboardMapping(5);
    const QMap<int, QString> map = keymap();
    EXPECT_TRUE(map.value(24).startsWith("exclam exclam")) << map.value(24).toStdString();
    EXPECT_TRUE(map.value(52).startsWith("less less")) << map.value(52).toStdString();
    EXPECT_TRUE(map.value(255).startsWith("VoidSymbol")) << map.value(255).toStdString();
    EXPECT_TRUE(map.value(47).startsWith("space space")) << map.value(47).toStdString();
    EXPECT_EQ(x->ConvertKeySymToCode(QStringLiteral("0xffe1")), 50);
    EXPECT_EQ(x->ConvertKeySymToCode(QStringLiteral("!")), 24);
}

TEST_F(KeymapTest, SetOutsideTheSixRewritesOnlyKeyCode255) {
    KeysysConvert* x = KeysysConvert::getInstance();
    const QMap<int, QString> before = keymap();
    x->changeKeyboardMapping(7);
    const QMap<int, QString> after = keymap();
    EXPECT_EQ(changedCodes(before, after), QStringList{"255"});
}

TEST_F(KeymapTest, ClosingRestoresTheKeymapBeforeOpening) {
    skbtest::run("xmodmap", {"-e", "keycode 24 = a A"});
    const QMap<int, QString> before = keymap();
    ASSERT_TRUE(before.value(24).startsWith("a A")) << before.value(24).toStdString();
    KeysysConvert* x = KeysysConvert::getInstance();
    x->changeKeyboardMapping(1);
    x->changeKeyboardMapping(3);
    EXPECT_FALSE(changedCodes(before, keymap()).isEmpty());
    // Closing the keyboard window.
    x->resetDefaultMapping();
    EXPECT_EQ(changedCodes(before, keymap()), QStringList());
    // A symbol page again, then the process's end (power-off, termination) takes the instance down.
    x->changeKeyboardMapping(4);
    KeysysConvert::clearInstance();
    EXPECT_EQ(changedCodes(before, keymap()), QStringList());
    skbtest::run("xmodmap", {"-e", "keycode 24 = q Q"});
}
// The keyboard window owns the mapping: hiding it (every close path, power-off) restores the key codes,
// and its end (the process's, after power-off or a termination signal) releases the mapping.
TEST_F(KeymapTest, KeyboardWindowRestoresOnHideAndOnItsEnd) {
    const QMap<int, QString> before = keymap();
    auto* window = new SoftKeyBoardWindow;
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 30000));
    KeysysConvert::getInstance()->changeKeyboardMapping(2);
    window->hide();
    EXPECT_EQ(changedCodes(before, keymap()), QStringList());
    window->show();
    KeysysConvert::getInstance()->changeKeyboardMapping(5);
    EXPECT_FALSE(changedCodes(before, keymap()).isEmpty());
    delete window;
    EXPECT_EQ(KeysysConvert::existingInstance(), nullptr);
    EXPECT_EQ(changedCodes(before, keymap()), QStringList());
}
} // namespace
