// The option row in both forms: geometry, the preview it builds for each kind (still or live, and the
// renderer texture of a live one), the missing-picture and error entries, and the lock and protect
// marks.
#include "OptionTestSupport.h"

#include <mainpanelvideo/GLVideoView.h>

#include <QApplication>
#include <QGraphicsView>

#include <gtest/gtest.h>

namespace {

using namespace OptionDef;
using namespace OptionDef::OptionType;
using namespace optionstest;

// Common ground for the row tests: a font, a parent widget and builders for a row and a picture.
// Rows are locals of a test body while the parent is a member, so each row is destroyed before its
// parent. The other way round the parent would delete its child first and the unique_ptr would
// delete it again.
class ItemTest : public vxtest::ToolkitTest {
protected:
    QFont font;
    std::unique_ptr<QWidget> holder{new QWidget};
    // The record comes in by value, so the address given to the constructor is good only until
    // this function returns. The kind says which entry of the record the row shows.
    std::unique_ptr<VXOptionItemWidget> make(OptionRecord record, OPTIONLIST_TYPE kind) {
        return std::make_unique<VXOptionItemWidget>(nullptr, &record, &font, kind, holder.get());
    }
    // The picture is square, so it reaches 240 x 135 only if scaling ignores the aspect; keeping
    // it would give 135 x 135. Each call in a test writes the same file again and returns the same
    // path.
    std::wstring picture() {
        const QString path = QString::fromStdString(tempRoot.sys("/thumb.png").string());
        QImage img(100, 100, QImage::Format_RGB32);
        img.fill(QColor(200, 40, 40));
        img.save(path);
        return path.toStdWString();
    }
};

TEST_F(ItemTest, TheCompactFormIsANameRowWithTheSkipMarkAndTheFullFormHasPreviewAndArrow) {
    // A record with nothing filled in for the kind gives the compact form. The same kind with its
    // entry filled in gives the full form below.
    auto compact = make(OptionRecord(), LOGO1);
    EXPECT_EQ(compact->size(), QSize(512, 48));
    EXPECT_EQ(compact->getOptionType(), OPTIONBUTTON_L);
    ASSERT_NE(compact->getTitleNameLabel(), nullptr);
    EXPECT_EQ(compact->getTitleNameLabel()->pos(), QPoint(13, 0));
    EXPECT_EQ(compact->getTitleNameLabel()->text(), "Logo1");
    EXPECT_EQ(compact->getSkipLabel()->geometry(), QRect(478, 16, 12, 17));
    EXPECT_FALSE(compact->isSelected());
    EXPECT_TRUE(compact->haveOnlyOneChild());
    EXPECT_EQ(compact->getLeftButton(), nullptr);

    OptionRecord r;
    r.logo1 = logo(1, picture());
    auto full = make(r, LOGO1);
    EXPECT_EQ(full->size(), QSize(512, 147));
    EXPECT_EQ(full->getOptionType(), OPTIONBUTTON_H);
    EXPECT_TRUE(full->isSelected());
    EXPECT_EQ(full->getPreviewHolder()->parentWidget(), full->getLeftButton());
    // A 240 x 135 preview at (215, 4) ends at x 455 and y 139, inside the 457 x 143 left button.
    EXPECT_EQ(full->getPreviewHolder()->pos(), QPoint(215, 4));
    EXPECT_EQ(full->getLeftButton()->geometry(), QRect(2, 2, 457, 143));
    // The two buttons meet at 2 + 457 = 459, and 459 + 51 = 510 leaves the same 2-pixel frame on
    // the right of the 512-wide row. In height, 2 + 143 + 2 gives 147.
    EXPECT_EQ(full->getRightButton()->geometry(), QRect(459, 2, 51, 143));
    EXPECT_EQ(full->getSkipLabel()->parentWidget()->parentWidget(), full->getRightButton());
    EXPECT_EQ(full->getTextLabelWidget()->getName(), "Logo1");
    EXPECT_EQ(full->getThumbnail().size(), QSize(240, 135)) << "scaled without keeping the aspect";
    EXPECT_EQ(full->getThumbnail().pixelColor(120, 60), QColor(200, 40, 40));
    // The label may not exist at all, hence the null test first. isVisibleTo is used because the
    // holder is never shown, so isVisible would be false whatever the row did.
    EXPECT_FALSE(full->getWarningLabel() && full->getWarningLabel()->isVisibleTo(full.get()));
}

// One case of the table. The name becomes the test's suffix, so it must be unique and hold only
// letters, digits and underscores. The fill function must set the entry that belongs to the kind,
// or the row would come out compact. The video id is compared for live rows only; still rows carry
// -1.
struct PreviewRow {
    const char* name;
    OPTIONLIST_TYPE kind;
    std::function<void(OptionRecord&)> fill;
    bool still;
    int videoId;
};

class PreviewTable : public ItemTest, public ::testing::WithParamInterface<PreviewRow> {};

TEST_P(PreviewTable, BuildsTheStillOrTheLiveViewOfTheEntry) {
    OptionRecord r;
    GetParam().fill(r);
    auto item = make(r, GetParam().kind);
    EXPECT_EQ(item->getOptionType(), OPTIONBUTTON_H);
    EXPECT_EQ(item->getIsStill(), GetParam().still);
    // A newly built row has just one of the two views and the other pointer is null. That changes
    // once a row is given new data of the other sort, as the swap test further down shows.
    if (GetParam().still) {
        EXPECT_NE(item->getThumbnailView(), nullptr);
        EXPECT_EQ(item->getVideoView(), nullptr);
    } else {
        ASSERT_NE(item->getVideoView(), nullptr);
        EXPECT_EQ(item->getVideoView()->getVideoID(), GetParam().videoId);
        EXPECT_EQ(item->getVideoView()->size(), QSize(240, 135));
        EXPECT_EQ(item->getThumbnailView(), nullptr);
    }
}

// For a title the second argument of liveTitle sets the texture: 2 gives 6 here, and 1 gives 5 in
// the swap test. An aux input follows the same step of four, so input 3 gives 7, with type 3 as
// well as type 0. The other aux types have fixed ids: 1 gives 0, 2 gives 2, 6 gives 11, 7 gives
// 10, and both 8 and 12 give 3. Type 8 is live even with its flag false, while type 5 with a
// picture path is still.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PreviewTable,
    ::testing::Values(
        PreviewRow{"StillTitle", TITLE1, [](OptionRecord& r) { r.title1 = stillTitle(101, L"x.png"); }, true,
                   -1},
        PreviewRow{"LiveTitleOnPort2", TITLE2, [](OptionRecord& r) { r.title2 = liveTitle(101, 2); }, false,
                   6},
        PreviewRow{"Snapshot", CAMERA, [](OptionRecord& r) { r.cameraSs = snapshot(1, L"s.png"); }, true, -1},
        PreviewRow{"Transition", TRANS, [](OptionRecord& r) { r.trans = trans(2, L"t.png"); }, true, -1},
        PreviewRow{"Effect", EFFECT, [](OptionRecord& r) { r.effect = effect(2); }, true, -1},
        PreviewRow{"Logo", LOGO2, [](OptionRecord& r) { r.logo2 = logo(1, L"l.png"); }, true, -1},
        PreviewRow{"AuxPgm", AUX, [](OptionRecord& r) { r.aux = aux(1, 1, true); }, false, 0},
        PreviewRow{"AuxClean", AUX, [](OptionRecord& r) { r.aux = aux(1, 2, true); }, false, 2},
        PreviewRow{"AuxInput3", AUX, [](OptionRecord& r) { r.aux = aux(1, 3, true, 3); }, false, 7},
        PreviewRow{"AuxTypeZeroInput3", AUX, [](OptionRecord& r) { r.aux = aux(1, 0, true, 3); }, false, 7},
        PreviewRow{"AuxColourBar", AUX, [](OptionRecord& r) { r.aux = aux(1, 6, true); }, false, 11},
        PreviewRow{"AuxBlack", AUX, [](OptionRecord& r) { r.aux = aux(1, 7, true); }, false, 10},
        PreviewRow{"AuxMediaStillWithoutMovingFlag", AUX, [](OptionRecord& r) { r.aux = aux(1, 8, false); },
                   false, 3},
        PreviewRow{"AuxMediaMovie", AUX, [](OptionRecord& r) { r.aux = aux(1, 12, false); }, false, 3},
        PreviewRow{"AuxTitleImage", AUX, [](OptionRecord& r) { r.aux = aux(1, 5, false, -1, L"", L"a.png"); },
                   true, -1}),
    [](const ::testing::TestParamInfo<PreviewRow>& i) { return std::string(i.param.name); });

// A snapshot record not filled in keeps the default path "undefined", which names no file: it is not
// opened, so a picture that happens to lie in the working folder under that name (or with a picture
// suffix) is not shown.
TEST_F(ItemTest, TheDefaultPathOfARecordNotFilledInOpensNoFile) {
    const std::filesystem::path work = tempRoot.sys("/work");
    std::filesystem::create_directories(work);
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(QColor(200, 40, 40));
    // The format is named outright because "undefined" has no suffix from which QImage::save could
    // choose one.
    for (const char* name : {"undefined", "undefined.png"})
        ASSERT_TRUE(img.save(QString::fromStdString((work / name).string()), "PNG"));
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder belongs to the whole process, so the old one is kept and put back as soon
    // as the row is built.
    std::filesystem::current_path(work);
    OptionRecord r;
    r.cameraSs = std::make_shared<CameraCtrl::tagCameraSsData>();
    // The test rests on this default. With another path the two pictures would never be candidates
    // and the last check would prove nothing.
    ASSERT_EQ(r.cameraSs->wstrThumbnailPath, L"undefined");
    auto item = make(r, CAMERA);
    std::filesystem::current_path(before);
    ASSERT_NE(item->getThumbnailView(), nullptr);
    // The thumbnail is a null image here, not the NO_THUMBNAIL picture that the next test expects.
    EXPECT_TRUE(item->getThumbnail().isNull());
}

TEST_F(ItemTest, AnEmptyThumbnailPathShowsTheWarningAndTheMissingPictureYetEndsSelected) {
    OptionRecord r;
    r.title1 = stillTitle(101, L"");
    auto item = make(r, TITLE1);
    ASSERT_NE(item->getWarningLabel(), nullptr);
    EXPECT_TRUE(item->getWarningLabel()->isVisibleTo(item.get()));
    EXPECT_EQ(item->getThumbnail(), QImage(NO_THUMBNAIL));
    // The warning does not cost the row its selected state, unlike the logo error in the next
    // test.
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(item->getTextLabelWidget()->getDescriptionLabel()->styleSheet().contains("255, 220, 0"));
}

TEST_F(ItemTest, ALogoInErrorShowsTheMissingPictureAndTheItemTurnsGrey) {
    OptionRecord r;
    r.logo1 = logo(1, picture());
    auto item = make(r, LOGO1);
    EXPECT_TRUE(item->isSelected());
    OptionRecord bad;
    // The path still names a real picture, so it is the id of -2 alone that puts the entry in
    // error.
    bad.logo1 = logo(-2, picture());
    item->setOptionData(&bad);
    EXPECT_EQ(item->getThumbnail(), QImage(NO_THUMBNAIL));
    EXPECT_TRUE(item->getWarningLabel()->isVisibleTo(item.get()));
    EXPECT_FALSE(item->isSelected());
    EXPECT_TRUE(item->getTextLabelWidget()->getDescriptionLabel()->styleSheet().contains("255, 220, 0"));
    // A record without a logo leaves the item as it was.
    OptionRecord none;
    item->setOptionData(&none);
    EXPECT_EQ(item->getThumbnail(), QImage(NO_THUMBNAIL));
}

TEST_F(ItemTest, ALiveTitleReplacedByAStillOneSwapsTheViews) {
    OptionRecord r;
    r.title1 = liveTitle(101, 1);
    auto item = make(r, TITLE1);
    ASSERT_NE(item->getVideoView(), nullptr);
    // Port 1 gives texture 5, one below the 6 that the table expects for port 2.
    EXPECT_EQ(item->getVideoView()->getVideoID(), 5);
    OptionRecord still;
    still.title1 = stillTitle(102, picture());
    item->setOptionData(&still);
    EXPECT_TRUE(item->getIsStill());
    ASSERT_NE(item->getThumbnailView(), nullptr);
    // The old video view is hidden but not destroyed, so after a swap both pointers are set and
    // visibility tells which one is in use.
    EXPECT_FALSE(item->getVideoView()->isVisibleTo(item.get()));
    EXPECT_TRUE(item->getThumbnailView()->isVisibleTo(item.get()));
}

TEST_F(ItemTest, AMediaPlayerAuxWithoutAFileWarnsUntilItHasOne) {
    OptionRecord r;
    r.aux = aux(1, 3, true, 0);
    auto item = make(r, AUX);
    OptionRecord player;
    // Type 10 shows texture 3, like types 8 and 12 in the table. Between the two updates only the
    // last argument changes, so the warning has to follow the file and nothing else.
    player.aux = aux(2, 10, true, -1, L"");
    item->setOptionData(&player);
    EXPECT_EQ(item->getVideoView()->getVideoID(), 3);
    EXPECT_TRUE(item->getWarningLabel()->isVisibleTo(item.get()));
    player.aux = aux(2, 10, true, -1, L"/clip.mov");
    item->setOptionData(&player);
    EXPECT_FALSE(item->getWarningLabel()->isVisibleTo(item.get()));
}

TEST_F(ItemTest, SlotLockShowsTheLockOnAuxAndTheProtectMarkOnTitles) {
    OptionRecord r;
    r.aux = aux(1, 1, true);
    r.title1 = stillTitle(101, picture());
    // One record serves both rows, since each reads only the entry of its own kind.
    auto auxItem = make(r, AUX);
    auto titleItem = make(r, TITLE1);
    auxItem->slotLock(true);
    titleItem->slotLock(true);
    EXPECT_TRUE(auxItem->getLockLabel()->isVisibleTo(auxItem.get()));
    EXPECT_EQ(auxItem->getLockLabel()->styleSheet(), LOCK_STYLE_H);
    EXPECT_TRUE(titleItem->getLockLabel()->isVisibleTo(titleItem.get()));
    // The same call on the same label gives a title another style than an aux row.
    EXPECT_EQ(titleItem->getLockLabel()->styleSheet(), PROTECT_STYLE_H);
    auxItem->slotLock(false);
    EXPECT_FALSE(auxItem->getLockLabel()->isVisibleTo(auxItem.get()));
    // The compact form uses the lock label too, but with a style sheet of its own.
    auto compactAux = make(OptionRecord(), AUX);
    compactAux->slotLock(true);
    EXPECT_EQ(compactAux->getLockLabel()->styleSheet(), LOCK_STYLE_L);
    EXPECT_TRUE(compactAux->getLockLabel()->isVisibleTo(compactAux.get()));
}

TEST_F(ItemTest, PressLooksOfTheFullFormFollowTheSelection) {
    OptionRecord r;
    r.cameraSs = snapshot(1, picture());
    auto item = make(r, CAMERA);
    item->setLeftChildPressedStyle();
    EXPECT_TRUE(item->getLeftButton()->styleSheet().contains("147, 162, 208"));
    // The pressed colour is expected on the row as well as on its left button.
    EXPECT_TRUE(item->styleSheet().contains("147, 162, 208")) << "unfocused: the frame stays";
    item->setLeftChildReleaseStyle();
    EXPECT_TRUE(item->getLeftButton()->styleSheet().contains("stop:0 rgb(56, 84, 178)"));
}

} // namespace
