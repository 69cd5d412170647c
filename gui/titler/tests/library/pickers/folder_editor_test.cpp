// The folder name editor, its validator and the folder list factory: what a name may hold, the keys
// that end an edit, the one editor at a time, and the rows a library on disk gives.
#include "PickerTestSupport.h"

#include <titler/FolderEditor.h>
#include <titler/FolderPickerFactory.h>

#include <vxtoolkit/VXInputContextFace.h>
#include <xvfb/QtEnvironment.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <algorithm>

using pickertest::PickerTest;

namespace {
// The pointer is only there to make the registration run during static initialization, which must
// happen before the tests start. GoogleTest takes ownership of the environment, so nothing here
// deletes it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

// Listens to the editor's three verdicts together. A spy counts from its construction on, so
// clear() between steps makes each count belong to the last step alone.
struct Spies {
    explicit Spies(FolderEditor* e)
        : invalid(e, &FolderEditor::signalInvalidInput), tooLong(e, &FolderEditor::signalLongInput),
          valid(e, &FolderEditor::signalValidInput) {}
    QSignalSpy invalid, tooLong, valid;
    void clear() {
        invalid.clear();
        tooLong.clear();
        valid.clear();
    }
};
} // namespace

TEST(EditorRegExpValidator, JudgesEveryInputLengthFirst) {
    EditorRegExpValidator v(QRegExp(QString::fromLatin1(FolderEditor::FOLDER_PICKER_REGEXP)));
    // Pins the length of the pattern, so a character lost from it or added to it fails here even
    // if the samples below would still pass.
    EXPECT_EQ(QString::fromLatin1(FolderEditor::FOLDER_PICKER_REGEXP).size(), 26);
    enum Said { Valid, Long, Invalid };
    struct Case {
        QString input;
        Said said;
    };
    // Twenty characters is the last accepted length and 21 the first refused one. The row of
    // twenty letters and a star breaks both rules at once and must be reported as too long only.
    std::vector<Case> cases = {
        {QString(), Valid},
        {QString(20, 'a'), Valid},
        {QString(21, 'a'), Long},
        {QString(25, 'b'), Long},
        {QString(20, 'a') + "*", Long}, // too long wins over a forbidden character
        {"a b", Valid},
        {"a-b", Valid},
        {"a_b", Valid},
        {"0123456789", Valid},
        {QString::fromUtf8("标题文件夹"), Valid},
        {QString::fromUtf8("ÄÖÜ ß"), Valid},
    };
    // Each forbidden character sits inside a text of five characters, such as "ab*cd", so its
    // length can never be the reason for the refusal.
    for (QChar c : QString::fromLatin1("][=|/\\:;,.*<>?\""))
        cases.push_back({QString("ab") + c + "cd", Invalid});
    // Eleven rows written out and fifteen generated ones. A wrong escape in the literal above
    // would change the second number and silently drop or add a case.
    ASSERT_EQ(cases.size(), 11u + 15u);
    for (Case& c : cases) {
        QSignalSpy valid(&v, &EditorRegExpValidator::validText);
        QSignalSpy tooLong(&v, &EditorRegExpValidator::longText);
        QSignalSpy invalid(&v, &EditorRegExpValidator::invalidText);
        int pos = 0;
        // validate() takes the position by reference, hence the variable. Refused input is only
        // required not to be Acceptable; whether the state is Intermediate or Invalid is left
        // open.
        const QValidator::State state = v.validate(c.input, pos);
        EXPECT_EQ(state == QValidator::Acceptable, c.said == Valid) << c.input.toStdString();
        // The three counts together demand exactly one signal per call. Twenty letters and a star,
        // for example, must give 0, 1 and 0.
        EXPECT_EQ(valid.count(), c.said == Valid ? 1 : 0) << c.input.toStdString();
        EXPECT_EQ(tooLong.count(), c.said == Long ? 1 : 0) << c.input.toStdString();
        EXPECT_EQ(invalid.count(), c.said == Invalid ? 1 : 0) << c.input.toStdString();
    }
}

TEST(FolderEditorTest, TypedAndPastedTextIsKeptWithinTheRules) {
    FolderEditor editor;
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor, 30000));
    Spies spies(&editor);
    QSignalSpy changed(&editor, &QLineEdit::textChanged);

    QTest::keyClicks(&editor, QString(20, 'x'));
    EXPECT_EQ(editor.text(), QString(20, 'x'));
    // One change per accepted key is the baseline for the next step, where the 21st key must give
    // one signalLongInput and no change at all.
    EXPECT_EQ(changed.count(), 20);
    spies.clear();
    changed.clear();
    QTest::keyClicks(&editor, "y");
    EXPECT_EQ(editor.text(), QString(20, 'x'));
    EXPECT_EQ(spies.tooLong.count(), 1);
    EXPECT_EQ(changed.count(), 0);

    editor.clear();
    // Emptying the editor is a change too and may send a verdict of its own, so the spies are
    // cleared after it and not before.
    spies.clear();
    QApplication::clipboard()->setText(QString(25, 'p'));
    editor.paste();
    // A paste of 25 characters is refused as a whole. It is not cut down to the 20 that would fit.
    EXPECT_EQ(editor.text(), QString());
    // Only a lower bound, because one paste may be validated more than once. The count of invalid
    // signals can still be exact, since it must stay zero.
    EXPECT_GE(spies.tooLong.count(), 1);
    EXPECT_EQ(spies.invalid.count(), 0);

    editor.setText("ok");
    for (QChar c : QString::fromLatin1("][=|/\\:;,.*<>?\"")) {
        spies.clear();
        // The text would be three characters long with the key added, far from the limit, so the
        // one signal expected can only be about the character.
        QTest::keyClicks(&editor, QString(c));
        EXPECT_EQ(editor.text(), "ok") << QString(c).toStdString();
        EXPECT_EQ(spies.invalid.count(), 1) << QString(c).toStdString();
    }
    spies.clear();
    // Goes in as one piece and not key by key: two characters are there already and six are added,
    // which makes eight and stays below 20.
    editor.insert(QString::fromUtf8(" -_中文9"));
    EXPECT_EQ(editor.text(), QString::fromUtf8("ok -_中文9"));
    EXPECT_GE(spies.valid.count(), 1);
}

TEST(FolderEditorTest, KeypadEnterAndTheKeyboardsCloseEndTheInputButReturnDoesNot) {
    FolderEditor editor;
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor, 30000));
    QSignalSpy enter(&editor, &FolderEditor::signalPressedEnter);
    QSignalSpy closed(&editor, &FolderEditor::signalPressedClose);
    QSignalSpy ended(&editor, &FolderEditor::signalEditStateEnd);
    // Qt has separate key codes for the main Return key and the Enter key of the keypad. Only the
    // second may confirm a name here.
    QTest::keyClick(&editor, Qt::Key_Return);
    EXPECT_EQ(enter.count(), 0);
    QTest::keyClick(&editor, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(enter.count(), 1);
    QEvent keyboardClosed(VXInputContextFace::keyBoardClosedType());
    // The number itself is pinned, since an event of a custom type is recognized by its number
    // alone. Qt leaves the values from 1000 on to applications.
    EXPECT_EQ(int(keyboardClosed.type()), 1100);
    // sendEvent() delivers at once and does not take the event over, so it may live on the stack
    // and the count can be read on the next line.
    QApplication::sendEvent(&editor, &keyboardClosed);
    EXPECT_EQ(closed.count(), 1);
    editor.hide();
    // The count covers the whole test: Enter, the keyboard's close and the hiding together end the
    // edit state once, not once each.
    EXPECT_EQ(ended.count(), 1);
}

TEST(FolderEditorTest, PaintsTheWholeTextHighlightedInTheTextBox) {
    FolderEditor editor;
    editor.setFixedSize(300, 48);
    editor.setText("Neu");
    QImage shot(editor.size(), QImage::Format_ARGB32);
    shot.fill(Qt::black);
    // render() draws the widget straight into the image, so no window has to be shown or waited
    // for. The black fill keeps untouched pixels apart from the highlight colour.
    editor.render(&shot);
    int band = 0, first = shot.width(), last = -1;
    // first starts beyond the right edge and last before the left one. If nothing is highlighted,
    // the width below comes to -1 - 300 + 1 = -300, which no text width can equal.
    for (int x = 0; x < shot.width(); ++x)
        for (int y = 0; y < shot.height(); ++y)
            if (shot.pixelColor(x, y) == QColor(23, 54, 163)) {
                ++band;
                first = std::min(first, x);
                last = std::max(last, x);
            }
    EXPECT_GT(band, 100);
    // The band spans the text and not a column more.
    EXPECT_EQ(last - first + 1, QFontMetrics(editor.font()).horizontalAdvance(editor.text()));
}

class FolderFactoryTest : public PickerTest {};

TEST_F(FolderFactoryTest, RowsFollowTheOrderFileAndLabelUpTo100) {
    // T3, T1, T2 is sorted neither up nor down, so a list ordered by file name would fail the
    // comparison of the files below.
    seedFolder("B", {"T3.xml", "T1.xml", "T2.xml"}, {0, 1, 2});
    std::vector<std::string> many;
    // A hundred titles take the labels over the step from two digits to three: row 0 is "01", row
    // 98 is "99" and row 99 is "100".
    for (int k = 0; k < 100; ++k)
        many.push_back("M" + std::to_string(k) + ".xml");
    seedFolder("a", many);
    pickertest::fs::create_directories(titleRoot() / ".hidden");

    FolderPickerFactory factory;
    VXTreeModel model;
    VXTreeModelDefaultSortHelper sorter(nullptr);
    model.setSortHelper(&sorter);
    model.setItemType(VXModelItem::VXModelItemType_TreeData);
    model.setFactory(&factory);
    ASSERT_EQ(model.rowCount(), 2);
    // Folders by name without regard to case; the hidden sibling a duplicate is made in is never listed.
    EXPECT_EQ(model.index(0, 0, QModelIndex()).data().toString(), "a");
    EXPECT_EQ(model.index(1, 0, QModelIndex()).data().toString(), "B");
    const QModelIndex b = model.index(1, 0, QModelIndex());
    ASSERT_EQ(model.rowCount(b), 3);
    QStringList files;
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(model.index(r, 0, b).data().toString(), FolderPickerFactory::label(r));
        // getIndexData() gives the row's data without its type. The cast relies on the factory
        // keeping a QFileInfo behind each title row.
        files << static_cast<QFileInfo*>(model.getIndexData(model.index(r, 0, b)))->fileName();
    }
    EXPECT_EQ(files, (QStringList{"T3.xml", "T1.xml", "T2.xml"}));
    const QModelIndex a = model.index(0, 0, QModelIndex());
    ASSERT_EQ(model.rowCount(a), 100);
    EXPECT_EQ(model.index(0, 0, a).data().toString(), "01");
    EXPECT_EQ(model.index(98, 0, a).data().toString(), "99");
    EXPECT_EQ(model.index(99, 0, a).data().toString(), "100");
    // A folder's name is editable, a title's not; the date column never.
    EXPECT_TRUE(model.getAttribute(34, a).toBool());
    EXPECT_FALSE(model.getAttribute(34, model.index(0, 1, QModelIndex())).toBool());
    EXPECT_FALSE(model.getAttribute(34, model.index(0, 0, a)).toBool());
    EXPECT_TRUE(model.getAttribute(35, a).toBool());
    EXPECT_FALSE(model.getAttribute(35, model.index(0, 0, a)).toBool());
    EXPECT_EQ(model.index(0, 1, QModelIndex()).data().toString(),
              QFileInfo(q(titleRoot() / "a")).lastModified().toString("yyyy-MM-dd hh:mm"));

    // Titles are counted from 1 here, unlike the model's rows: 2 is T1.xml in the order T3, T1,
    // T2. A number past the end or an unknown folder gives null.
    QFileInfo* second = factory.getChildInfo("B", 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->fileName(), "T1.xml");
    EXPECT_EQ(factory.getChildInfo("B", 4), nullptr);
    EXPECT_EQ(factory.getChildInfo("C", 1), nullptr);
    EXPECT_EQ(factory.getNewFolderInfo("b"), nullptr); // exact names only
    ASSERT_NE(factory.getNewFolderInfo("B"), nullptr);
}

TEST_F(FolderFactoryTest, OnlyOneEditorAtATime) {
    seedFolder("Neu", {});
    FolderPickerFactory factory;
    VXTreeModel model;
    model.setItemType(VXModelItem::VXModelItemType_TreeData);
    model.setFactory(&factory);
    QWidget parent;
    QSignalSpy created(&factory, &FolderPickerFactory::signalCreateEditor);
    QWidget* first = factory.createControl(&parent, VXModelDataFactory::ControlType_LineEdit, nullptr,
                                           model.index(0, 0, QModelIndex()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(created.count(), 1);
    EXPECT_EQ(first->objectName(), "2#Folder Name#0#2");
    EXPECT_EQ(static_cast<FolderEditor*>(first)->text(), "Neu");
    // Same cell and same arguments as the first call, so the null can only come from the editor
    // that is still in use.
    EXPECT_EQ(factory.createControl(&parent, VXModelDataFactory::ControlType_LineEdit, nullptr,
                                    model.index(0, 0, QModelIndex())),
              nullptr);
    // The same request succeeds again after this call. Whoever ends an edit has to make it, or no
    // further name can be edited.
    factory.slotReleaseEditor();
    EXPECT_NE(factory.createControl(&parent, VXModelDataFactory::ControlType_LineEdit, nullptr,
                                    model.index(0, 0, QModelIndex())),
              nullptr);
}
