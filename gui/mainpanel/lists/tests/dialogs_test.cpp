// The add-source and media-file dialogs against fakes of their callbacks and of the message
// controller: what they ask for, what they send, the messages they raise, the mask events and looks.
#include <mainpaneltest/FakeServices.h>
#include <fixtures/qt/ToolkitTestSupport.h>

#include <mainpanellists/VXMediaDialog.h>
#include <mainpanellists/VXSourceDialog.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXTreeModel.h>
#include <vxtoolkit/VXTreeView.h>

#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

using liststest::FakeServices;

// A stand-in main window that keeps the types of the custom events it receives.
class MainWindowProbe : public QWidget {
public:
    // Event numbers in order of arrival, so a test can check that the mask goes up before it comes
    // down.
    QList<int> types;

protected:
    // Qt routes only events of type QEvent::User and above here, so paint, show and focus events
    // do not mix into the list.
    void customEvent(QEvent* e) override { types << static_cast<int>(e->type()); }
};

// Six video inputs IN1 to IN6 and two internal sources, which the dialog lists as rows 0 to 5 and
// 6 to 7. The second field cycles through 0 to 3, so the input at index 3 has 3 there and is
// listed as "Video Input 4 (HDMI)".
AddSourceDef::_tagSourceParam sixAndTwo() {
    AddSourceDef::_tagSourceParam p;
    for (int i = 0; i < 6; ++i)
        p.videoInputs.push_back({i, i % 4, L"IN" + std::to_wstring(i + 1)});
    p.videoInputCount = 6;
    p.internalSources = {{L"Black", 0}, {L"Color Bar", 1}};
    p.internalSourceCount = 2;
    return p;
}

// GoogleTest builds a new fixture for each test, so the fakes start with empty records every time.
// Within one test they are shared by all its dialogs and have to be cleared by hand.
class DialogTest : public vxtest::ToolkitTest {
protected:
    FakeServices fakes;
    // Taps a row of the list as the operator does: a press and release on its first column.
    static void tapRow(VXTreeView* view, int row, const QModelIndex& parent = QModelIndex()) {
        QModelIndex i = view->model()->index(row, 0, parent);
        view->setCurrentIndex(i);
        // Setting the current index does not emit clicked, so the signal is sent by hand for slots
        // that listen to it.
        emit view->clicked(i);
    }
};

TEST_F(DialogTest, SourceDialogListsTheSourcesAndSendsTheChosenRowAfterAFreshList) {
    auto list = sixAndTwo();
    VXSourceDialog dialog(nullptr, nullptr);
    dialog.setAddSourceDialog(&list, 1003, VXSourceDialog::FROM_INPUT, 5);
    dialog.show();
    // The clicks below need a window that is really on screen; the fatal check ends the test when
    // it does not appear in time.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
    EXPECT_EQ(dialog.size(), QSize(629, 728));
    VXTreeModel* model = dialog.view()->treeModel();
    // Six video inputs plus two internal sources. Row 7 is therefore the second internal source,
    // whose name is read from column 1, while a video input's label is read from column 0.
    ASSERT_EQ(model->rowCount(), 8);
    EXPECT_EQ(model->data(model->index(3, 0), Qt::DisplayRole).toString(), "Video Input 4 (HDMI)");
    EXPECT_EQ(model->data(model->index(7, 1), Qt::DisplayRole).toString(), "Color Bar");
    EXPECT_FALSE(dialog.okButton()->isEnabled());
    EXPECT_EQ(dialog.okButton()->text(), "ok"); // the translation of "ok" once shown
    // Drops the texts gathered while the dialog opened, so the comparison further down sees only
    // those caused by the taps.
    newTexts();

    tapRow(dialog.view(), 3);
    EXPECT_TRUE(dialog.okButton()->isEnabled());
    // Two taps before the list arrives: two list requests, one reply connection, one add request.
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(fakes.sources.listRequests, 2);
    // OK alone sends no add request; it asks for a fresh list, and the add follows from the reply.
    EXPECT_TRUE(fakes.sources.calls.isEmpty());
    fakes.sources.replyList();
    ASSERT_EQ(fakes.sources.calls.size(), 1);
    // 1003 is the id given to setAddSourceDialog and row 3 is the tapped row.
    EXPECT_EQ(fakes.sources.calls[0].toStdString(), "addInputs 7 1003 size 4 count 1 row 3");
    // A further list reply must not repeat the add, so the count stays at one.
    fakes.sources.replyList();
    EXPECT_EQ(fakes.sources.calls.size(), 1);
    EXPECT_EQ(newTexts(), (QStringList{"Select IN4 Input", "Tap OK Button", "Tap OK Button"}));

    vxtest::keepPicture(vxtest::screenOf(&dialog), "add_source_dialog");
}

TEST_F(DialogTest, SourceDialogResultsRaiseTheirMessages) {
    auto list = sixAndTwo();
    struct Case {
        VXSourceDialog::FROM_VIEW view;
        AddSourceDef::ADDSOURCESTATE state;
        // The expected message id, with -1 meaning that no message may be raised.
        int message;
        QString text;
    } cases[] = {{VXSourceDialog::FROM_INPUT, AddSourceDef::ADDSOURCE_EXISTS, 99, "Black"},
                 {VXSourceDialog::FROM_INPUT, AddSourceDef::ADDSOURCE_OVERFLOW, 26, "94"},
                 {VXSourceDialog::FROM_TITLE1, AddSourceDef::ADDSOURCE_OVERFLOW, 26, "94"},
                 {VXSourceDialog::FROM_AUX, AddSourceDef::ADDSOURCE_OVERFLOW, -1, ""},
                 {VXSourceDialog::FROM_INPUT, AddSourceDef::ADDSOURCE_OK, -1, ""}};
    for (const Case& c : cases) {
        // The fakes outlive each dialog of the loop, so the posts of the case before must go
        // first.
        fakes.messages.posts.clear();
        VXSourceDialog dialog(nullptr, nullptr);
        dialog.setAddSourceDialog(&list, 1, c.view, 5);
        // A title layer's list has no internal sources, so row 6 would not exist there and row 0
        // is tapped. Elsewhere row 6 is the first internal source, "Black", the name expected with
        // message 99.
        tapRow(dialog.view(), c.view == VXSourceDialog::FROM_TITLE1 ? 0 : 6);
        dialog.slotAddAUXResourceResult(c.state);
        if (c.message < 0) {
            EXPECT_TRUE(fakes.messages.posts.empty()) << c.view << " " << c.state;
            // There is no post to look at in this case, so the checks that index posts[0] are
            // skipped.
            continue;
        }
        ASSERT_EQ(fakes.messages.posts.size(), 1u) << c.view << " " << c.state;
        EXPECT_EQ(fakes.messages.posts[0].id, c.message);
        EXPECT_EQ(fakes.messages.posts[0].text,
                  c.view == VXSourceDialog::FROM_TITLE1 && c.message == 99 ? "IN1" : c.text);
    }
}

TEST_F(DialogTest, SourceDialogForATitleLayerIsShorterAndListsVideoInputsOnly) {
    auto list = sixAndTwo();
    VXSourceDialog dialog(nullptr, nullptr);
    dialog.setAddSourceDialog(&list, 1, VXSourceDialog::FROM_TITLE2, 3);
    // The window, the list and the OK button's position all shrink by the same 128: 600, 437 and
    // 527. The button thus keeps its distance of 90 from the list's height.
    EXPECT_EQ(dialog.height(), 728 - 128);
    EXPECT_EQ(dialog.view()->height(), 565 - 128);
    EXPECT_EQ(dialog.okButton()->y(), 655 - 128);
    EXPECT_EQ(dialog.view()->treeModel()->rowCount(), 6);
}

TEST_F(DialogTest, SourceDialogRunsOverTheMaskUntilClose) {
    auto list = sixAndTwo();
    MainWindowProbe main;
    main.setGeometry(0, 0, 1920, 1080);
    // The main window is held statically, beyond the life of one dialog, so it is set back to null
    // below before the probe goes out of scope.
    VXSourceDialog::setMainWidow(&main);
    VXSourceDialog dialog(nullptr, nullptr);
    dialog.setAddSourceDialog(&list, 1, VXSourceDialog::FROM_INPUT, 5);
    bool shownDuring = false;
    QPoint placed;
    // exec blocks until the dialog closes, so the checks made while it is open run from a timer
    // that fires inside its event loop. Capturing by reference works because exec returns before
    // these locals end.
    QTimer::singleShot(0, [&] {
        shownDuring = VXSourceDialog::DialogIsShow();
        placed = dialog.pos();
        // Escape neither closes nor confirms.
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QTest::keyClick(&dialog, Qt::Key_Return);
        // This must not be a fatal check: that would leave the lambda before the click on Cancel,
        // and exec would not return.
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), 0);
    VXSourceDialog::setMainWidow(nullptr);
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(VXSourceDialog::DialogIsShow());
    // One event as the dialog opens and one as it closes, in that order.
    EXPECT_EQ(main.types, (QList<int>{1150, 1151}));
    // The dialog is centred on the 1920 x 1080 main window. Integer division gives 960 - 314 = 646
    // and 540 - 364 = 176.
    EXPECT_EQ(placed, QPoint(960 - 629 / 2, 540 - 728 / 2));
    // Start and finish are reported even when the dialog is cancelled, with no add request between
    // them.
    EXPECT_EQ(fakes.sources.calls, (QStringList{"addSourceStart", "addSourceFinished"}));
    EXPECT_TRUE(fakes.sources.requests.empty());
}

// Builds a library entry dated at noon on the given day of one month, so entries differ in time
// only by day. A parent of 0 is the default for entries outside a folder.
AddSourceDef::_tagMediaFileNode file(unsigned id, const wchar_t* name, int day, bool folder = false,
                                     unsigned parent = 0) {
    AddSourceDef::_tagMediaFileNode n;
    n.id = id;
    n.isFolder = folder;
    n.name = name;
    n.year = 2026;
    n.month = 1;
    n.day = day;
    n.hour = 12;
    n.folderID = parent;
    return n;
}

class MediaDialogTest : public DialogTest {
protected:
    // Dialogs are given the address of this member, so it has to outlive them; as part of the
    // fixture it does.
    AddSourceDef::_tagMediaFileInfoParam lib;
    void SetUp() override {
        // The base set-up runs first because the picture is written below tempRoot.
        DialogTest::SetUp();
        picture = QString::fromStdString(tempRoot.sys("/pic.png").string());
        // 640 x 360 has the same 16:9 shape as the 240 x 135 preview box, so the scaled picture
        // can cover it without bars.
        QImage img(640, 360, QImage::Format_RGB32);
        img.fill(QColor(200, 30, 30));
        ASSERT_TRUE(img.save(picture));
        lib.items = {file(11, L"a.png", 3), file(12, L"b.png", 2), file(13, L"c.png", 1),
                     file(20, L"Folder", 9, true)};
        // All entries, the folder included, point at the same picture file; only names, ids and
        // days tell them apart.
        for (auto& n : lib.items)
            n.path = picture.toStdWString();
    }
    QString picture;
    // Checks the rows with these names.
    static void check(VXTreeView* view, QStringList names) {
        QModelIndexList rows;
        // The view returns an index for each column, so only column 0 is taken to get each row
        // once. Names that match nothing are ignored without a failure.
        for (const QModelIndex& i : view->getAllModelIndex())
            if (i.column() == 0 && names.contains(i.data().toString()))
                rows << i;
        view->setCheckState(rows, Qt::Checked);
    }
};

TEST_F(MediaDialogTest, OkSendsEveryCheckedFileInOneRequestAndTheQuestionsSendAgainOnlyOnYes) {
    VXMediaDialog dialog(nullptr, nullptr, nullptr);
    // This limit comes back as the text "99" of message 25 in the last step.
    dialog.setMaxCount(99);
    dialog.setMediaSource(&lib, 1003, VXMediaDialog::FROM_INPUT, 5);
    EXPECT_EQ(dialog.size(), QSize(798, 880));
    check(dialog.view(), {"a.png", "c.png", "Folder"});
    dialog.slotButtonOK();
    ASSERT_EQ(fakes.mediaFiles.calls.size(), 1);
    QStringList sent = fakes.mediaFiles.calls[0].split(' ');
    // After the id come two flags, accept existing files and accept going over the limit, both
    // still 0 on the first request.
    EXPECT_EQ(sent.mid(0, 4).join(' ').toStdString(), "addInputs 1003 0 0");
    EXPECT_EQ(sent.mid(4).size(), 2); // the folder is left out
    // Only the presence of both ids is checked, not their order.
    EXPECT_TRUE(sent.contains("11") && sent.contains("13"));

    // The steps run on one dialog and their order matters, since an accepted question stays
    // accepted. Yes to message 100 sends "1 0"; the later Yes to message 103 sends "1 1" because
    // the first flag is still set. With no free place there is no question, only message 25.
    struct Step {
        AddSourceDef::ADDSOURCESTATE state;
        int freeCount;
        int message;
        QString text;
        int closeType;
        QString resent; // the flags of a request sent again, empty when none
    } steps[] = {
        {AddSourceDef::ADDSOURCE_EXISTS, 0, 100, "", MessageDefine::CLOSE_NO, ""},
        {AddSourceDef::ADDSOURCE_EXISTS, 0, 100, "", MessageDefine::CLOSE_NO_BUTTON, ""},
        {AddSourceDef::ADDSOURCE_EXISTS, 0, 100, "", MessageDefine::CLOSE_YES, "1 0"},
        {AddSourceDef::ADDSOURCE_OVERFLOW, 2, 103, "2", MessageDefine::CLOSE_NO, ""},
        {AddSourceDef::ADDSOURCE_OVERFLOW, 2, 103, "2", MessageDefine::CLOSE_YES, "1 1"},
        {AddSourceDef::ADDSOURCE_OVERFLOW, 0, 25, "99", MessageDefine::CLOSE_OK, ""},
    };
    for (const Step& s : steps) {
        fakes.mediaFiles.calls.clear();
        fakes.messages.posts.clear();
        fakes.mediaFiles.status.freeCount = s.freeCount;
        // The result slot is called directly, in place of an answer from the callback.
        dialog.slotAddAUXResult(s.state);
        ASSERT_EQ(fakes.messages.posts.size(), 1u) << s.message;
        EXPECT_EQ(fakes.messages.posts[0].id, s.message);
        EXPECT_EQ(fakes.messages.posts[0].text, s.text);
        fakes.messages.close(s.message, s.closeType);
        if (s.resent.isEmpty()) {
            EXPECT_TRUE(fakes.mediaFiles.calls.isEmpty()) << s.message << " " << s.closeType;
        } else {
            ASSERT_EQ(fakes.mediaFiles.calls.size(), 1) << s.message;
            // Takes the two flags out of the request: from "addInputs 1003 1 0 11 13" the words at
            // 2 and 3 give "1 0".
            EXPECT_EQ(fakes.mediaFiles.calls[0].split(' ').mid(2, 2).join(' '), s.resent);
        }
        // Closed once, the box is no longer listened to.
        fakes.messages.close(s.message, MessageDefine::CLOSE_YES);
        // After a step that sent again the count is already one, so a second Yes that was still
        // heard would make it two.
        EXPECT_LE(fakes.mediaFiles.calls.size(), 1);
    }
    dialog.slotAddAUXResult(AddSourceDef::ADDSOURCE_OK);
    // A successful result clears both accepted answers, so the next OK would ask again.
    EXPECT_FALSE(dialog.acceptExisting());
    EXPECT_FALSE(dialog.acceptOverLimit());
    EXPECT_TRUE(dialog.okButton()->isEnabled()); // the check marks stay
}

TEST_F(MediaDialogTest, RunsOverItsOwnMaskPairUntilCloseAndEscapeDoesNothing) {
    MainWindowProbe main;
    main.setGeometry(0, 0, 1920, 1080);
    VXMediaDialog::setMainWidow(&main);
    VXMediaDialog dialog(nullptr, nullptr, nullptr);
    dialog.setMediaSource(&lib, 2, VXMediaDialog::FROM_INPUT, 7);
    bool shownDuring = false;
    QTimer::singleShot(0, [&] {
        // Each dialog class keeps its own shown state, so an open media dialog must not make the
        // source dialog report itself as open.
        shownDuring = VXMediaDialog::DialogIsShow() && !VXSourceDialog::DialogIsShow();
        QTest::keyClick(&dialog, Qt::Key_Escape);
        EXPECT_TRUE(dialog.isVisible());
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(dialog.exec(), 0);
    VXMediaDialog::setMainWidow(nullptr);
    EXPECT_TRUE(shownDuring);
    EXPECT_FALSE(VXMediaDialog::DialogIsShow());
    // A different pair from the source dialog's 1150 and 1151, so the main window can tell the two
    // masks apart.
    EXPECT_EQ(main.types, (QList<int>{1152, 1153}));
    EXPECT_EQ(fakes.mediaFiles.calls, (QStringList{"addMediaFileStart", "addMediaFileFinished"}));
}

TEST_F(MediaDialogTest, NoPlaceAtAllForALogoLayerNamesItsMaximum) {
    VXMediaDialog dialog(nullptr, nullptr, nullptr);
    dialog.setMaxCount(7);
    dialog.setMediaSource(&lib, 2, VXMediaDialog::FROM_LOGO1, 7);
    // Zero free places selects message 25 with the maximum from setMaxCount, here 7, where a free
    // count above zero would lead to the question 103.
    fakes.mediaFiles.status.freeCount = 0;
    dialog.slotAddAUXResult(AddSourceDef::ADDSOURCE_OVERFLOW);
    ASSERT_EQ(fakes.messages.posts.size(), 1u);
    EXPECT_EQ(fakes.messages.posts[0].id, 25);
    EXPECT_EQ(fakes.messages.posts[0].text, "7");
}

TEST_F(MediaDialogTest, OnlyFoldersCheckedOrNoClientSendsNothing) {
    VXMediaDialog dialog(nullptr, nullptr, nullptr);
    dialog.setMediaSource(&lib, 2, VXMediaDialog::FROM_INPUT, 7);
    check(dialog.view(), {"Folder"});
    dialog.slotButtonOK();
    EXPECT_TRUE(fakes.mediaFiles.calls.isEmpty());
    check(dialog.view(), {"a.png"});
    // A file is checked now, so the client id of -1 is what holds the request back.
    fakes.mediaFiles.clientID = -1;
    dialog.slotButtonOK();
    EXPECT_TRUE(fakes.mediaFiles.calls.isEmpty());
}

TEST_F(MediaDialogTest, ATappedFileIsPreviewedWithTheTargetsPictureSize) {
    // Only the first entry spells out std::pair; the list's element type is deduced from it and
    // the other braces convert to it.
    for (auto [view, size] : {std::pair{VXMediaDialog::FROM_INPUT, "1920x1080"},
                              {VXMediaDialog::FROM_LOGO2, "320x320"},
                              {VXMediaDialog::FROM_TITLE1, "1920x1080"}}) {
        VXMediaDialog dialog(nullptr, nullptr, nullptr);
        dialog.setMediaSource(&lib, 2, view, 7);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, 30000));
        newTexts();
        VXTreeModel* model = dialog.view()->treeModel();
        int row = -1;
        // The row is looked up by name, so the test does not depend on how the dialog sorts its
        // files.
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == "b.png")
                row = r;
        ASSERT_GE(row, 0);
        tapRow(dialog.view(), row);
        EXPECT_TRUE(dialog.preview()->isVisible());
        EXPECT_EQ(dialog.resolutionLabel()->text(), size);
        EXPECT_EQ(dialog.fileNameLabel()->text(), "b.png");
        EXPECT_EQ(newTexts(), QStringList{"Select b.png Still Picture"});
        if (view == VXMediaDialog::FROM_INPUT) {
            // Lets pending paint events run before the screen is grabbed.
            QApplication::processEvents();
            QImage shot = vxtest::screenOf(&dialog);
            vxtest::keepPicture(shot, "media_dialog");
            // The preview shows the red picture over the whole 240 x 135 box.
            QColor c = shot.pixelColor(26 + 120, 643 + 67);
            // The pixel at (146, 710) is about the middle of the box. The picture is (200, 30,
            // 30), and the wide bounds leave room for small colour shifts from scaling and
            // grabbing.
            EXPECT_GT(c.red(), 150);
            EXPECT_LT(c.green(), 80);
        }
    }
}

TEST_F(MediaDialogTest, AChangedFileIdUnchecksThatFile) {
    VXMediaDialog dialog(nullptr, nullptr, nullptr);
    dialog.setMediaSource(&lib, 2, VXMediaDialog::FROM_INPUT, 7);
    check(dialog.view(), {"a.png", "b.png"});
    // 12 is the id of b.png, so a.png must be the only file left checked.
    fakes.mediaFiles.fileIdChanged(12);
    QStringList checked;
    for (const QModelIndex& i : dialog.view()->getAllCheckedItems())
        checked << i.data().toString();
    EXPECT_EQ(checked, QStringList{"a.png"});
}

TEST_F(MediaDialogTest, ALongNameIsCutWithDotsAndHeldForItsTip) {
    QLabel label;
    label.setFixedWidth(234);
    QFont f = label.font();
    // A size in pixels keeps the text width independent of the screen's resolution setting, so it
    // can be compared with the 234 pixel label.
    f.setPixelSize(24);
    label.setFont(f);
    // The result tells whether the text was cut: false leaves the name whole, true means the label
    // ends in dots.
    EXPECT_FALSE(VXMediaDialog::AdaptTextForLabel("short.png", &label));
    EXPECT_EQ(label.text(), "short.png");
    const QString longName = "a-rather-long-picture-name-that-cannot-fit-the-label.png";
    EXPECT_TRUE(VXMediaDialog::AdaptTextForLabel(longName, &label));
    EXPECT_TRUE(label.text().endsWith("..."));
    EXPECT_LT(QFontMetrics(f).boundingRect(label.text()).width(), 234);
    // Without its three dots the label must be the beginning of the name, so the cut is made at
    // the end and not in the middle.
    EXPECT_TRUE(longName.startsWith(label.text().chopped(3)));
}

} // namespace
