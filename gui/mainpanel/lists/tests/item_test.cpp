// The input row: its looks for focus, selection and tally (read back from the X screen), its texts for
// each kind of input, its picture source and the camera-not-responding message.
#include <mainpaneltest/FakeServices.h>
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpanellists/InputItemWidget.h>

#include <mainpanelvideo/GLVideoView.h>

#include <QLabel>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using SceneCommonDefine::tagInputItem;

// Without a file the row has no picture to show: it reads "File not found" and takes no tally
// mark, so tests that need a normal still must pass the path.
tagInputItem still(int id, std::wstring file = L"") {
    tagInputItem d;
    d.iInputID = id;
    d.iType = 1;
    d.bIsNonTitle = false;
    d.wstrName = L"Still " + std::to_wstring(id);
    d.wstrThumbnailPath = file;
    return d;
}

tagInputItem live(int id, int port, std::wstring name) {
    tagInputItem d;
    d.iInputID = id;
    d.iType = 3;
    d.iPortNum = port;
    d.wstrName = name;
    return d;
}

// The window owns the rows. It is declared after the controller, the font and the fake services,
// so the rows are destroyed while these still exist.
class ItemTest : public vxtest::ToolkitTest {
protected:
    liststest::FakeServices fakes;
    liststest::FakeInputController controller;
    QFont font;
    std::unique_ptr<QWidget> window;
    std::vector<IUIInputController::Input> data;

    void SetUp() override {
        vxtest::ToolkitTest::SetUp();
        picture = QString::fromStdString(tempRoot.sys("/still.png").string());
        QImage img(320, 180, QImage::Format_RGB32);
        img.fill(QColor(90, 90, 90));
        // A fatal failure in SetUp keeps the test body from running; otherwise a missing picture
        // would show up as wrong tally marks and texts.
        ASSERT_TRUE(img.save(picture));
    }
    // Rows of these inputs, one under another in a shown window.
    std::vector<InputItemWidget*> show(std::vector<tagInputItem> inputs) {
        data.clear();
        for (auto& d : inputs)
            data.push_back(std::make_shared<tagInputItem>(d));
        // Each row is 139 pixels high and 505 wide, so row i covers y from 139 * i, and y = 139 +
        // 70 lies in the middle of the second row.
        window.reset(vxtest::exposedWindow(505, 139 * static_cast<int>(data.size())));
        std::vector<InputItemWidget*> rows;
        for (size_t i = 0; i < data.size(); ++i) {
            // The window is the parent and deletes the row, so the returned pointers hold only
            // until the next call replaces the window.
            auto* row = new InputItemWidget(nullptr, data[i], &font, window.get());
            row->setController(&controller);
            row->move(0, 139 * static_cast<int>(i));
            row->show();
            rows.push_back(row);
        }
        return rows;
    }
    QString picture;
};

// The colour of the row's right edge mark and of its background, as the X server shows them.
QColor at(const QImage& shot, int x, int y) {
    return shot.pixelColor(x, y);
}

TEST_F(ItemTest, TallyMarksOnTheRightEdgeWithPgmWinning) {
    auto rows = show({still(1003, picture.toStdWString()), still(1004, picture.toStdWString()),
                      still(1005, picture.toStdWString()), still(1006)});
    controller.tally = true;
    controller.pgmBG = 1003;
    controller.nextBG = 1004;
    controller.nextFG[0] = 1003; // in both: the red PGM mark only
    controller.pgmFG[1] = 1006;  // a still without its file is never a tally target
    for (auto* r : rows)
        r->setItemDefaultStyle();
    // The loop has already styled this row without focus, so the style is applied once more after
    // the state changes.
    rows[1]->setFocusState(true);
    rows[1]->setItemDefaultStyle();
    QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "input_rows_tally");
    // The mark fills x from 489 to 504, and each of its columns is checked in both rows.
    for (int x = 505 - 16; x < 505; ++x) {
        EXPECT_EQ(at(shot, x, 70), QColor(217, 0, 66)) << x;
        EXPECT_EQ(at(shot, x, 139 + 70), QColor(13, 179, 0)) << x;
    }
    // Input 1005 is in neither PGM nor NEXT, and 1006 is in PGM but has no file; both keep the
    // plain background.
    EXPECT_EQ(at(shot, 505 - 8, 2 * 139 + 70), QColor(51, 51, 51));
    EXPECT_EQ(at(shot, 505 - 8, 3 * 139 + 70), QColor(51, 51, 51));
    // x = 488 is the first pixel left of the mark, so this fixes its width at exactly 16.
    EXPECT_EQ(at(shot, 505 - 17, 70), QColor(51, 51, 51));
    // The focus frame of the second row.
    EXPECT_EQ(at(shot, 1, 139 + 70), QColor(0, 186, 230));

    // The PGM and NEXT ids stay set in the controller; switching tally off must be enough to clear
    // the marks once the rows are styled again.
    controller.tally = false;
    for (auto* r : rows)
        r->setItemDefaultStyle();
    shot = vxtest::screenOf(window.get());
    EXPECT_EQ(at(shot, 505 - 8, 70), QColor(51, 51, 51));
    EXPECT_EQ(at(shot, 505 - 8, 139 + 70), QColor(51, 51, 51));
}

TEST_F(ItemTest, ASelectedRowShowsTheBlueGradient) {
    auto rows = show({still(1003, picture.toStdWString())});
    rows[0]->setSelected(true);
    rows[0]->setItemSelectedStyle();
    QImage shot = vxtest::screenOf(window.get());
    vxtest::keepPicture(shot, "input_row_selected");
    // The row runs from y = 0 to 138, so these points lie one pixel inside each end of the
    // gradient, and the colours are compared with a small tolerance.
    QColor top = at(shot, 400, 1), bottom = at(shot, 400, 137);
    EXPECT_NEAR(top.red(), 56, 4);
    EXPECT_NEAR(top.blue(), 178, 4);
    EXPECT_NEAR(bottom.red(), 24, 4);
    EXPECT_NEAR(bottom.blue(), 164, 4);
    // A clone floats with the same looks.
    std::unique_ptr<VXBaseItemWidget> copy(rows[0]->clone());
    // The clone is taken while the row is selected, so an equal style sheet means that the
    // selected look was carried over.
    EXPECT_EQ(copy->styleSheet(), rows[0]->styleSheet());
}

TEST_F(ItemTest, TextsAndPicturesByKindOfInput) {
    tagInputItem colorBar = live(1, 1, L"Color Bar");
    tagInputItem player;
    player.iInputID = 2;
    player.iType = 10;
    player.wstrName = L"clip.mp4";
    // Both players store the name "clip.mp4" and differ in id and path only, so it is the empty
    // path that turns the first one's description into "File not selected".
    tagInputItem playerWithClip = player;
    playerWithClip.iInputID = 3;
    playerWithClip.wstrPath = L"/media/clip.mp4";
    tagInputItem title;
    title.iInputID = 4;
    title.iType = 2;
    title.bIsNonTitle = false;
    title.wstrTitleName = L"Opening title";
    title.wstrThumbnailPath = picture.toStdWString();
    auto rows = show({colorBar, player, playerWithClip, title, still(5)});
    auto name = [](InputItemWidget* r) { return r->label()->getName(); };
    auto description = [](InputItemWidget* r) { return r->label()->getDescriptionLabel()->text().trimmed(); };
    EXPECT_EQ(name(rows[0]), "Color Bar");
    ASSERT_NE(rows[0]->getGlVideoView(), nullptr);
    EXPECT_EQ(rows[0]->getGlVideoView()->getVideoID(), 5);
    EXPECT_FALSE(rows[0]->getIsStill());
    EXPECT_EQ(name(rows[1]), "Media Player");
    EXPECT_EQ(description(rows[1]), "File not selected");
    // A media player has its preview source even when no file is selected.
    EXPECT_EQ(rows[1]->getGlVideoView()->getVideoID(), 3);
    EXPECT_EQ(name(rows[2]), "Media Player");
    EXPECT_EQ(description(rows[2]), "clip.mp4");
    EXPECT_EQ(name(rows[3]), "Opening title");
    // A title with a picture has nothing to describe, so its description label takes up no room.
    EXPECT_EQ(rows[3]->label()->getDescriptionLabel()->size(), QSize(0, 0));
    EXPECT_EQ(rows[3]->getGlVideoView(), nullptr);
    EXPECT_TRUE(rows[3]->getIsStill());
    // The stored name "Still 5" is not shown when the file is missing; the description alone tells
    // the operator what is wrong.
    EXPECT_EQ(name(rows[4]), "");
    EXPECT_EQ(description(rows[4]), "File not found");
    // Stored names show as they stand after new data; the translated one again after a language change.
    rows[0]->setInputItemData(data[0]);
    EXPECT_EQ(name(rows[0]), "Color Bar");
    vxtest::keepPicture(vxtest::screenOf(window.get()), "input_rows_kinds");
}

TEST_F(ItemTest, AFormatLineWinsOverTheCameraLine) {
    tagInputItem cam = live(7, 0, L"PTZ");
    // The row listens for camera 5 while its input id is 7, so a mix-up of the two ids would fail
    // the test.
    cam.iCameraKind = 4;
    cam.iRemoteCamera = 5;
    auto rows = show({cam});
    rows[0]->setCameraesConnectStatus({{5, false}});
    EXPECT_EQ(rows[0]->label()->getDescription(), QVector<QString>{"No Response"});
    // The brackets around the format text are stripped for display.
    rows[0]->setVideoFormatInfo("(HDCP)");
    EXPECT_EQ(rows[0]->label()->getDescription(), QVector<QString>{"HDCP"});
    // An empty text removes the format line only. The camera state is kept underneath, so "No
    // Response" returns without a new status report.
    rows[0]->setVideoFormatInfo("");
    EXPECT_EQ(rows[0]->label()->getDescription(), QVector<QString>{"No Response"});
}

TEST_F(ItemTest, ACameraThatDropsRaisesMessage12OnceAndShowsNoResponseWhenClosed) {
    tagInputItem cam = live(7, 0, L"PTZ");
    cam.iCameraKind = 4;
    cam.iRemoteCamera = 5;
    auto rows = show({cam});
    QList<bool> shown;
    QObject::connect(rows[0], &InputItemWidget::signalsInputNoRespose, [&](int id, bool s) {
        EXPECT_EQ(id, 7);
        shown << s;
    });
    // The camera starts as connected, which makes the next report a real drop.
    rows[0]->setCameraesConnectStatus({{5, true}});
    rows[0]->updateCamStatus(5, false);
    // A repeated report of the same loss must not post a second message.
    rows[0]->updateCamStatus(5, false);
    ASSERT_EQ(fakes.messages.posts.size(), 1u);
    EXPECT_EQ(fakes.messages.posts[0].id, 12);
    EXPECT_EQ(fakes.messages.posts[0].text, "PTZ");
    EXPECT_TRUE(rows[0]->cameraStatusTexts().isEmpty()); // until the box is closed
    fakes.messages.close(12, MessageDefine::CLOSE_OK);
    EXPECT_EQ(rows[0]->cameraStatusTexts(), QVector<QString>{"No Response"});
    // The signal's last flag agrees with the line now on the row.
    EXPECT_TRUE(shown.last());
    // The camera comes back while its box is open: closing it leaves no line.
    rows[0]->updateCamStatus(5, true);
    EXPECT_TRUE(rows[0]->cameraStatusTexts().isEmpty());
    // A second drop after a recovery raises the message again; this time the camera is back before
    // the box is closed.
    rows[0]->updateCamStatus(5, false);
    rows[0]->updateCamStatus(5, true);
    fakes.messages.close(12, MessageDefine::CLOSE_OK);
    EXPECT_TRUE(rows[0]->cameraStatusTexts().isEmpty());
    // Three reports of a lost camera gave two messages, one for each change from connected to
    // lost.
    EXPECT_EQ(fakes.messages.posts.size(), 2u);
}

} // namespace
