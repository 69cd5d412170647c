// The tool boxes' signals as the text tools panel connects them: by signature text with the
// "int_32" type name, directly and queued (the queued form needs the type names registered).
#include <titler/AlignToolBox.h>
#include <titler/BoldToolBox.h>
#include <titler/FamilyToolBox.h>
#include <titler/ItalicToolBox.h>
#include <titler/KerningToolBox.h>
#include <titler/RangeOfMoveText.h>
#include <titler/ShadowToolBox.h>
#include <titler/SizeToolBox.h>

#include <xvfb/QtEnvironment.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <string>
#include <vector>

namespace {

class Receiver : public QObject {
    Q_OBJECT
public:
    std::vector<std::string> got;

public slots:
    void changeSize(QList<int_32> sizes, int_32 id) {
        got.push_back("size " + std::to_string(sizes.value(0)) + " " + std::to_string(id));
    }
    void changeFamily(QString family, int_32 id) {
        got.push_back("family " + family.toStdString() + " " + std::to_string(id));
    }
    void changeValue(int_32 value, int_32 id) {
        got.push_back("value " + std::to_string(value) + " " + std::to_string(id));
    }
    void changeMoveRange(int_32 range, int_32 direction, int_32 id) {
        got.push_back("move " + std::to_string(range) + " " + std::to_string(direction) + " " +
                      std::to_string(id));
    }
    void slotClearSizeBoxLineEditFocus(bool isObject) {
        got.push_back(isObject ? "clear true" : "clear false");
    }
};

TEST(ToolSignatures, ThePanelsSignatureTextsResolveDirectAndQueued) {
    XVFB_REQUIRE_DISPLAY();
    SizeToolBox size(nullptr);
    FamilyToolBox family(nullptr);
    ShadowToolBox shadow(nullptr);
    AlignToolBox align(nullptr);
    BoldToolBox bold(nullptr);
    ItalicToolBox italic(nullptr);
    KerningToolBox kerning(nullptr);
    RangeOfMoveText move(nullptr);
    const struct {
        QObject* sender;
        const char* signal;
        const char* slot;
    } links[] = {
        {&size, SIGNAL(sizeChange(QList<int_32>, int_32)), SLOT(changeSize(QList<int_32>, int_32))},
        {&family, SIGNAL(familyChange(QString, int_32)), SLOT(changeFamily(QString, int_32))},
        {&shadow, SIGNAL(shadowChange(int_32, int_32)), SLOT(changeValue(int_32, int_32))},
        {&align, SIGNAL(alignChange(int_32, int_32)), SLOT(changeValue(int_32, int_32))},
        {&bold, SIGNAL(boldChange(int_32, int_32)), SLOT(changeValue(int_32, int_32))},
        {&italic, SIGNAL(italicChange(int_32, int_32)), SLOT(changeValue(int_32, int_32))},
        {&kerning, SIGNAL(kerningChange(int_32, int_32)), SLOT(changeValue(int_32, int_32))},
        {&move, SIGNAL(moveRangeChanged(int_32, int_32, int_32)),
         SLOT(changeMoveRange(int_32, int_32, int_32))},
        {&shadow, SIGNAL(signalClearSizeBoxLineEditFocus(bool)), SLOT(slotClearSizeBoxLineEditFocus(bool))},
        {&move, SIGNAL(signalClearSizeBoxLineEditFocus(bool)), SLOT(slotClearSizeBoxLineEditFocus(bool))},
    };
    Receiver direct, queued;
    for (const auto& l : links) {
        EXPECT_TRUE(QObject::connect(l.sender, l.signal, &direct, l.slot)) << l.signal;
        EXPECT_TRUE(QObject::connect(l.sender, l.signal, &queued, l.slot, Qt::QueuedConnection)) << l.signal;
    }
    size.setFontSize({40});
    size.fontSizeToNext();
    kerning.setFontSpaceLarger();
    move.moveChanged(1);
    QCoreApplication::processEvents();
    // The kerning box's clear-focus is not linked here: only the shadow's and the move control's.
    const std::vector<std::string> linked{"size 44 1", "value 3 10", "clear true", "move 2 1 11"};
    EXPECT_EQ(direct.got, linked);
    EXPECT_EQ(queued.got, linked);
}

} // namespace

#include "signatures_test.moc"
