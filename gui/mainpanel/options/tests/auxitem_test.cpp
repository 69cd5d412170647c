// The AUX row: live or still by its entry, the renderer texture of each AUX type, the texts of
// missing files and media players, title sources over several lines, format warnings and the clone
// the list floats while a row moves.
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpaneloptions/OptionListViews.h>
#include <mainpaneloptions/OptionNames.h>
#include <mainpaneloptions/VXAuxOptionItemWidget.h>

#include <mainpanelvideo/GLVideoView.h>

#include <QApplication>

#include <gtest/gtest.h>

namespace {

using Entry = VXAuxOptionItemWidget::Entry;

// Builds an entry whose id and name follow from its type: type 12 gets id 112 and the name "Source
// 12". Paths, detail and thumbnail stay empty, so a case sets just what it is about. An input of
// -1 means none.
Entry entry(int type, bool animate, int input = -1) {
    auto a = std::make_shared<SceneCommonDefine::tagAuxItem>();
    a->iAuxID = 100 + type;
    a->iType = type;
    a->bIsAnimate = animate;
    a->iInputID = input;
    a->wstrName = L"Source " + std::to_wstring(type);
    return a;
}

// Rows are made as children of holder but owned by the unique_ptr that make() returns. That works
// because a case's row is destroyed before the fixture, and a deleted QWidget takes itself off its
// parent.
class AuxItemTest : public vxtest::ToolkitTest {
protected:
    QFont font;
    std::unique_ptr<QWidget> holder{new QWidget};
    std::unique_ptr<VXAuxOptionItemWidget> make(Entry e) {
        return std::make_unique<VXAuxOptionItemWidget>(nullptr, std::move(e), &font, holder.get());
    }
};

// One case of the table: the entry's type, animate flag and input, then the expected preview.
// videoId is compared only for live rows, so still ones carry -1.
struct TypeRow {
    const char* name;
    int type;
    bool animate;
    int input;
    bool still;
    int videoId;
};

class AuxTypes : public AuxItemTest, public ::testing::WithParamInterface<TypeRow> {};

TEST_P(AuxTypes, ChoosesThePreviewAndTheTextureByTheEntry) {
    const TypeRow& p = GetParam();
    auto row = make(entry(p.type, p.animate, p.input));
    EXPECT_EQ(row->size(), QSize(505, 139));
    EXPECT_EQ(row->getIsStill(), p.still);
    // A still row must have no renderer view at all, so there is no texture to compare.
    if (p.still) {
        EXPECT_EQ(row->getGLVideoView(), nullptr);
    } else {
        ASSERT_NE(row->getGLVideoView(), nullptr);
        EXPECT_EQ(row->getGLVideoView()->getVideoID(), p.videoId);
    }
}

// Rows shown from an input use texture input + 4: input 2 gives 6, the live title image on input 1
// gives 5, and unknown type 0 on input 4 gives 8. Type 5 is listed twice because its animate flag
// alone decides between still and live. Types 8 to 12 share texture 3 and are live even where
// animate is false.
INSTANTIATE_TEST_SUITE_P(
    Types, AuxTypes,
    ::testing::Values(
        TypeRow{"Pgm", 1, true, -1, false, 0}, TypeRow{"Clean", 2, true, -1, false, 2},
        TypeRow{"Input2", 3, true, 2, false, 6}, TypeRow{"TitleResource", 4, false, -1, true, -1},
        TypeRow{"TitleImage", 5, false, -1, true, -1}, TypeRow{"LiveTitleImage", 5, true, 1, false, 5},
        TypeRow{"ColourBar", 6, true, -1, false, 11}, TypeRow{"Black", 7, true, -1, false, 10},
        TypeRow{"PlayerStillImage", 8, false, -1, false, 3},
        TypeRow{"PlayerStillResource", 9, false, -1, false, 3},
        TypeRow{"PlayerStreaming", 10, true, -1, false, 3},
        TypeRow{"PlayerRecording", 11, false, -1, false, 3}, TypeRow{"PlayerMovie", 12, true, -1, false, 3},
        TypeRow{"Unknown", 0, true, 4, false, 8}),
    [](const ::testing::TestParamInfo<TypeRow>& i) { return std::string(i.param.name); });

// The entry has no thumbnail path. The row then leaves its name empty and puts the message in the
// description, in the yellow of the style sheet.
TEST_F(AuxItemTest, AStillWithoutPictureShowsTheMissingPictureAndFileNotFound) {
    auto row = make(entry(5, false));
    EXPECT_EQ(row->getThumbnail(), QImage(OptionDef::NO_THUMBNAIL));
    EXPECT_EQ(row->getTextLabel()->getName(), "");
    EXPECT_EQ(row->getTextLabel()->getDescriptionLabel()->text(), "File not found");
    EXPECT_TRUE(row->getTextLabel()->getDescriptionLabel()->styleSheet().contains("255, 220, 0"));
}

TEST_F(AuxItemTest, ATitleSourceShowsItsTwoLinesAndNoDescription) {
    auto e = entry(4, false);
    e->wstrThumbnailPath = L"/title.png";
    // The line break splits the detail into two labels, counted from 1. The description shrinks to
    // nothing to leave them the room.
    e->wstrDetail = L"Top line\nBottom line";
    auto row = make(e);
    ASSERT_NE(row->getTextLabel()->titleLine(1), nullptr);
    ASSERT_NE(row->getTextLabel()->titleLine(2), nullptr);
    EXPECT_EQ(row->getTextLabel()->getDescriptionLabel()->size(), QSize(0, 0));
    EXPECT_EQ(row->getTextLabel()->size(), QSize(262, 135));
}

TEST_F(AuxItemTest, AMediaPlayerWithoutFileSaysSoUntilItHasOne) {
    auto e = entry(12, true);
    e->wstrName = L"clip.mov";
    e->wstrPath = L".FileNotFound";
    auto row = make(e);
    EXPECT_EQ(row->getTextLabel()->getName(), "Media Player");
    EXPECT_EQ(row->getTextLabel()->getDescriptionLabel()->text(), "File not selected");
    // The path is still .FileNotFound here, yet setName() shows the entry's name, so the message
    // for that path belongs to the construction. Later only an empty path brings it back, as the
    // next step shows.
    row->setName();
    EXPECT_EQ(row->getTextLabel()->getDescriptionLabel()->text(), "clip.mov");
    row->setFilePath(L"");
    row->setName();
    EXPECT_EQ(row->getTextLabel()->getDescriptionLabel()->text(), "File not selected");
}

TEST_F(AuxItemTest, SystemNamesAreTranslatedAndFormatWarningsShown) {
    auto e = entry(3, true, 0);
    e->wstrName = L"Black";
    auto row = make(e);
    EXPECT_EQ(row->getTextLabel()->getName(), "Black");
    // The brackets are dropped and HDCP becomes the only description. The plain format 1080i then
    // has to clear it, not add a second line.
    row->setVideoFormatInfo("(HDCP)");
    EXPECT_EQ(row->getTextLabel()->getDescription(), QVector<QString>{"HDCP"});
    row->setVideoFormatInfo("1080i");
    EXPECT_TRUE(row->getTextLabel()->getDescription().isEmpty());
}

TEST_F(AuxItemTest, TheCloneOfASelectedFocusedRowIsSelectedWithTheFrame) {
    auto row = make(entry(1, true));
    row->setFocusState(true);
    row->setItemSelectedStyle();
    // clone() returns a base pointer that the case owns, and the cast then proves that the copy is
    // an AUX row.
    std::unique_ptr<VXBaseItemWidget> c(row->clone());
    auto* clone = qobject_cast<VXAuxOptionItemWidget*>(c.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->isSelected());
    EXPECT_TRUE(clone->styleSheet().contains("border: 2px solid rgb(0,186,230)"));
    EXPECT_EQ(clone->getAuxId(), row->getAuxId());
    // Deleting the AUX takes the selection off the original row.
    row->slotDeleteAux();
    EXPECT_FALSE(row->isSelected());
}

TEST_F(AuxItemTest, ARowBuiltWithoutEntryStaysEmpty) {
    auto row = make(nullptr);
    EXPECT_EQ(row->getTextLabel(), nullptr);
    EXPECT_EQ(row->getAuxId(), -1);
    // Nothing is compared after these two calls. They must simply return on a row that has no
    // label and no entry.
    row->setName();
    row->changeSystemLanguage();
}

// The AUX pane makes its rows while it is hidden (at the panel's start): a live row's picture (black
// until the renderer gives it a frame) fills its 240 x 135 box once the pane is shown, not a strip in
// the box's corner.
TEST_F(AuxItemTest, ALiveRowMadeWhileTheListIsHiddenShowsItsPictureTheSizeOfItsBox) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(543, 997));
    auto* list = new VXAuxOptionViewWidget(window.get());
    list->setSize(543, 997);
    list->hide();
    // Events are handled while the list is hidden, here and after the row is added, so that the
    // row has really been set up without a visible parent before the show.
    QApplication::processEvents();
    auto pgm = entry(1, true);
    pgm->wstrName = L"PGM";
    auto* row = new VXAuxOptionItemWidget(nullptr, pgm, &font, nullptr);
    list->addWidgetItem(row);
    QApplication::processEvents();
    list->show();
    QApplication::processEvents();
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "aux_row_made_hidden");
    // The box is placed by the view's parent, because the view's own size is what is being tested.
    const QRect box(row->getGLVideoView()->parentWidget()->mapTo(window.get(), QPoint()), QSize(240, 135));
    int black = 0;
    // QRect's bottom() and right() are the last pixels inside, hence <= in both loops.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            black += qGray(shot.pixel(x, y)) < 10;
    // The box has 240 x 135 = 32400 pixels, and 95 percent of them, 30780, must be nearly black. A
    // strip in the corner would fall far short.
    EXPECT_GE(black, 240 * 135 * 95 / 100) << "black pixels in the box";
    EXPECT_EQ(row->getGLVideoView()->size(), QSize(240, 135));
}

TEST_F(AuxItemTest, RowsInTheAuxListShowTheirLooksOnScreen) {
    std::unique_ptr<QWidget> window(vxtest::exposedWindow(543, 997));
    auto* list = new VXAuxOptionViewWidget(window.get());
    list->setSize(543, 997);
    auto pgm = entry(1, true);
    pgm->wstrName = L"PGM";
    pgm->bSpare = true;
    auto player = entry(12, true);
    player->wstrName = L"clip.mov";
    player->wstrPath = L"/clip.mov";
    for (auto e : {pgm, entry(5, false), player})
        list->addWidgetItem(new VXAuxOptionItemWidget(nullptr, e, &font, nullptr));
    list->show();
    QApplication::processEvents();
    const QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "aux_rows");
    QWidget* first = list->getWidgetItem(0);
    // The point lies close to the lower edge of the 139 pixel high row. A blue value from 144 to
    // 184 passes as the selected look.
    EXPECT_NEAR(shot.pixelColor(first->mapTo(window.get(), QPoint(100, 130))).blue(), 164, 20) << "selected";
    QWidget* second = list->getWidgetItem(1);
    const QColor rest = shot.pixelColor(second->mapTo(window.get(), QPoint(100, 130)));
    // In grey the channels are about equal, so blue may exceed red by less than 10.
    EXPECT_LT(rest.blue() - rest.red(), 10) << "the default look is grey";
}

} // namespace
