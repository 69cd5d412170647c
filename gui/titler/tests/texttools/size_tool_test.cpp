// The font size row on the private X server (the environment is style_tools_test.cpp's): loading
// run sizes, stepping through the size table, choosing from the list, and editing the field with a
// double tap, the soft keyboard's text and its closing. The tap timer runs on a hand-moved clock.
#include "TextToolsTestSupport.h"

#include <titler/MessageBoxController.h>
#include <titler/SizeToolBox.h>

#include <vxinputcontext/VXInputContext.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXTickSource.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWheelEvent>

#include <memory>

namespace {
using texttoolstest::tap;

class RecordingMessages : public MessageBoxController {
public:
    std::vector<int> posted;
    void setFactory(TitlerToolFactory*) override {}
    void postMessage(MessageDef::Message_ID id) override { posted.push_back(int(id)); }
    void postMessage(MessageDef::Message_ID id, QString) override { posted.push_back(int(id)); }
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType, QString) override {
        posted.push_back(int(id));
    }
    void setMessageMainWindow(QWidget*) override {}
    bool GetTitlerIsTop() override { return true; }
    QMap<MessageDef::Message_ID, QString>* getMapData() override { return &map; }
    void closeMessage(MessageDefine::_emCloseType) override {}
    QMap<MessageDef::Message_ID, QString> map;
};

class SizeToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        XVFB_REQUIRE_DISPLAY();
        MessageBoxController::setInstanceForTest(&messages);
        tool = std::make_unique<SizeToolBox>(nullptr);
        QObject::connect(tool.get(), &SizeToolBox::sizeChange, [this](QList<int> sizes, int id) {
            changes.push_back(sizes);
            ids.push_back(id);
        });
        // Low on the screen, as in the panel: the list opens upwards.
        tool->move(100, 1000);
        tool->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tool.get(), 30000));
    }
    void TearDown() override {
        tool.reset();
        MessageBoxController::setInstanceForTest(nullptr);
    }
    QString fieldText() const { return tool->sizeField()->text(); }
    void doubleTap() {
        tap(tool->sizeField());
        ticks.advance(100);
        tap(tool->sizeField());
    }
    // What the input context does with the soft keyboard's text: the field's text replaced.
    void keyboardTypes(const QString& text) {
        tool->sizeField()->selectAll();
        tool->sizeField()->insert(text);
    }
    void keyboardCloses() { QApplication::sendEvent(tool.get(), &VXInputContext::m_eKeyBoardClosed); }

    VXTickSource ticks;
    RecordingMessages messages;
    std::unique_ptr<SizeToolBox> tool;
    std::vector<QList<int>> changes;
    std::vector<int> ids;
};

TEST_F(SizeToolTest, LoadingShowsOneSizeOrTheSmallestWithAPlus) {
    const struct {
        QList<int> sizes;
        const char* shown;
        int index;
    } cases[] = {{{40, 40}, "40", 2},
                 {{60, 40}, "40+", -1},
                 {{96}, "96", 12},
                 {{115, 115}, "115", -1},
                 {{72, 36, 200}, "36+", -1}};
    for (const auto& c : cases) {
        tool->setFontSize(c.sizes);
        EXPECT_EQ(fieldText(), c.shown);
        EXPECT_EQ(tool->sizeBox()->currentIndex(), c.index) << c.shown;
    }
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(tool->getCurrentSize(), 200);
    tool->setFontSize({48});
    EXPECT_EQ(tool->getCurrentSize(), 48);
}

TEST_F(SizeToolTest, StepsMoveEveryRunOneStepOfTheTable) {
    const struct {
        QList<int> from;
        bool next;
        QList<int> to;
        const char* shown;
        bool nextEnabled, previousEnabled;
    } cases[] = {
        {{40, 60}, true, {44, 64}, "64", true, true},
        {{999}, true, {999}, "999", false, true},
        {{20}, false, {20}, "20", true, false},
        {{25}, false, {24}, "24", true, true},
        {{25}, true, {28}, "28", true, true},
        {{857}, true, {999}, "999", false, true},
        {{857, 40}, true, {999, 44}, "44", true, true},
        // Sizes from a loaded title outside the table step to its nearer end.
        {{10}, true, {20}, "20", true, true},
        {{10}, false, {20}, "20", true, false},
        {{1200}, true, {999}, "999", false, true},
        {{1200}, false, {999}, "999", true, true},
    };
    for (const auto& c : cases) {
        tool->setFontSize(c.from);
        tool->setWidgetEnabled();
        changes.clear();
        ids.clear();
        VXPushbutton* b = c.next ? tool->nextButton() : tool->previousButton();
        if (b->isEnabled())
            tap(b);
        else // the enabled look leaves no tap at an end of the table
            c.next ? tool->fontSizeToNext() : tool->fontSizeToPrevious();
        ASSERT_EQ(changes.size(), 1u) << c.shown;
        EXPECT_EQ(changes[0], c.to) << c.shown;
        EXPECT_EQ(ids[0], 1);
        EXPECT_EQ(tool->sizeList(), c.to);
        EXPECT_EQ(fieldText(), c.shown);
        EXPECT_EQ(tool->nextButton()->isEnabled(), c.nextEnabled) << c.shown;
        EXPECT_EQ(tool->previousButton()->isEnabled(), c.previousEnabled) << c.shown;
        EXPECT_EQ(tool->nextButton()->getButtonState(),
                  c.nextEnabled ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    }
}

TEST_F(SizeToolTest, AListChoiceAfterStepsOffTheListAppliesToEveryRun) {
    tool->setFontSize({96, 60});
    tool->setWidgetEnabled();
    tap(tool->nextButton());
    tap(tool->nextButton());
    ASSERT_EQ(tool->sizeList(), (QList<int>{138, 66}));
    changes.clear();

    VXCombobox* box = tool->sizeBox();
    box->showPopup();
    CustomComboBoxView* view = box->listView();
    ASSERT_TRUE(view->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->container(), 30000));
    const QRect row = view->visualRect(box->model()->index(0, 0));
    // Through the touch screen, as a finger on the open list.
    tap(view->viewport(), row.center());
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (QList<int>{32, 32}));
    EXPECT_EQ(fieldText(), "32");
    EXPECT_FALSE(view->isVisible());

    // A finger anywhere else only closes the list.
    box->showPopup();
    ASSERT_TRUE(view->isVisible());
    tap(tool->sizeLabel());
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(SizeToolTest, TheValidatorTakesTwentyToNineHundredNinetyNine) {
    auto* validator = qobject_cast<const ComboxLineEditRegExpValidator*>(tool->sizeField()->validator());
    ASSERT_NE(validator, nullptr);
    std::vector<bool> reports;
    QObject::connect(validator, &ComboxLineEditRegExpValidator::validText,
                     [&](bool v) { reports.push_back(v); });
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"19", false},  {"1000", false}, {"1", false}, {"20", true}, {"999", true},
                 {"099", false}, {"12a", false},  {"", false},  {"100", true}};
    for (const auto& c : cases) {
        QString t = c.text;
        int pos = 0;
        EXPECT_EQ(validator->validate(t, pos), c.ok ? QValidator::Acceptable : QValidator::Invalid) << c.text;
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), c.ok) << c.text;
    }
}

TEST_F(SizeToolTest, ARefusedEditPutsTheOldTextBackAndWarns) {
    tool->setFontSize({64, 64});
    tool->setWidgetEnabled();
    doubleTap();
    ASSERT_TRUE(tool->isEditing());
    ASSERT_FALSE(tool->sizeField()->isReadOnly());
    keyboardTypes("5");
    keyboardCloses();
    EXPECT_EQ(fieldText(), "64");
    EXPECT_EQ(messages.posted, std::vector<int>{int(MessageDef::ID_2013)});
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(tool->sizeField()->isReadOnly());
    EXPECT_FALSE(tool->isEditing());
}

TEST_F(SizeToolTest, ATypedSizeAndKeypadEnterGoToEveryRun) {
    tool->setFontSize({40, 60});
    tool->setWidgetEnabled();
    doubleTap();
    ASSERT_TRUE(tool->isEditing());
    keyboardTypes("120");
    QTest::keyClick(tool->sizeField(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0], (QList<int>{120, 120}));
    EXPECT_EQ(ids[0], 1);
    EXPECT_EQ(tool->sizeList(), (QList<int>{120, 120}));
    EXPECT_EQ(fieldText(), "120");
    EXPECT_TRUE(tool->sizeField()->isReadOnly());
    EXPECT_TRUE(messages.posted.empty());
}

TEST_F(SizeToolTest, ATypedListSizeIsReportedOnce) {
    tool->setFontSize({64, 40});
    tool->setWidgetEnabled();
    doubleTap();
    keyboardTypes("32");
    QTest::keyClick(tool->sizeField(), Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0], (QList<int>{32, 32}));
    // A later choice of another item is applied as usual.
    tool->sizeBox()->setCurrentIndex(1);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1], (QList<int>{36, 36}));
}

TEST_F(SizeToolTest, AMixedDisplayLeftAsItWasChangesNothing) {
    tool->setFontSize({60, 40});
    tool->setWidgetEnabled();
    doubleTap();
    ASSERT_TRUE(tool->isEditing());
    keyboardCloses();
    EXPECT_EQ(fieldText(), "40+");
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(messages.posted.empty());
    EXPECT_EQ(tool->sizeList(), (QList<int>{60, 40}));
}

TEST_F(SizeToolTest, OnlyTwoTapsWithin350MillisecondsStartAnEdit) {
    tool->setFontSize({64});
    tool->setWidgetEnabled();
    tap(tool->sizeField());
    ticks.advance(351);
    tap(tool->sizeField());
    EXPECT_FALSE(tool->isEditing());
    EXPECT_TRUE(tool->sizeField()->isReadOnly());
    ticks.advance(349);
    tap(tool->sizeField());
    EXPECT_TRUE(tool->isEditing());
    EXPECT_EQ(tool->sizeField()->selectedText(), "64");
    // Ended from outside: the typed text is dropped.
    keyboardTypes("88");
    tool->clearFocusOfSizeBoxLineEdit(true);
    EXPECT_FALSE(tool->isEditing());
    EXPECT_TRUE(tool->sizeField()->isReadOnly());
    EXPECT_TRUE(changes.empty());
}

TEST_F(SizeToolTest, OpeningTheListEndsAnEditAndIsAnnounced) {
    std::vector<bool> shown;
    QObject::connect(tool.get(), &SizeToolBox::signalShowSizeComboxList, [&](bool s) { shown.push_back(s); });
    tool->setFontSize({64});
    tool->setWidgetEnabled();
    doubleTap();
    ASSERT_TRUE(tool->isEditing());
    keyboardTypes("88");
    tool->sizeBox()->showPopup();
    EXPECT_FALSE(tool->isEditing());
    EXPECT_TRUE(tool->sizeField()->isReadOnly());
    tool->hideComboxList();
    EXPECT_FALSE(tool->sizeBox()->listView()->isVisible());
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    EXPECT_TRUE(changes.empty());
}

TEST_F(SizeToolTest, TheWheelChangesNothing) {
    tool->setFontSize({64});
    tool->setWidgetEnabled();
    const int index = tool->sizeBox()->currentIndex();
    QWheelEvent wheel(QPointF(10, 10), tool->sizeBox()->mapToGlobal(QPoint(10, 10)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(tool->sizeBox(), &wheel);
    EXPECT_EQ(tool->sizeBox()->currentIndex(), index);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SizeToolTest, LooksAndTheSelfPaintedBox) {
    EXPECT_EQ(tool->sizeField()->objectName(), "3#Font Size#2#2");
    EXPECT_EQ(tool->sizeBox()->count(), SizeToolBox::COMBOBOX_MAXCOUNT);
    EXPECT_EQ(tool->sizeLabel()->text(), "Size");
    EXPECT_EQ(tool->ptLabel()->text(), "pt");
    EXPECT_EQ(tool->nextButton()->getButtonState(), BUTTON_STATE_DISABLED);
    EXPECT_EQ(tool->sizeLabel()->styleSheet(), SizeToolBox::SIZE_LABEL_DISABLED_STYLE);

    tool->setFontSize({999});
    tool->setWidgetEnabled();
    EXPECT_FALSE(tool->nextButton()->isEnabled());
    EXPECT_TRUE(tool->previousButton()->isEnabled());
    EXPECT_EQ(tool->sizeBoxState(), 1);
    EXPECT_EQ(tool->sizeField()->lineEditState(), 1);
    EXPECT_EQ(tool->ptLabel()->styleSheet(), SizeToolBox::PT_LABEL_REST_STYLE);
    // The enabled box: its left end; the pull-down end at the right edge.
    QImage shot = tool->sizeBox()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(2, 24)), QColor(0x3a, 0x4e, 0x6e));
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 2, 24)), QColor(0x58, 0x7d, 0xb0));

    tool->setWidgetDisabled();
    EXPECT_FALSE(tool->sizeBox()->isEnabled());
    EXPECT_FALSE(tool->previousButton()->isEnabled());
    EXPECT_EQ(tool->sizeBoxState(), 0);
    shot = tool->sizeBox()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(2, 24)), QColor(0x2e, 0x2e, 0x2e));
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 2, 24)), QColor(0x40, 0x40, 0x40));
}

} // namespace
