// The title canvas scene on the private X server: numbering and placing text objects, taps, the style
// dispatch, the keyboard strings, the canvas pixels, and the title file after every step (read back
// with xmllint). Messages reach a recording controller in place of the message centre.
#include <titler/CanvasCommands.h>
#include <titler/CanvasController.h>
#include <titler/CanvasScene.h>
#include <titler/GraphicsPixmap.h>
#include <titler/GraphicsText.h>
#include <titler/MessageBoxController.h>
#include <titler/ThumbnailRender.h>

#include <fixtures/TempRoot.h>
#include <titlemodel/ArchiveManager.h>
#include <xvfb/QtEnvironment.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QGraphicsRectItem>
#include <QGraphicsView>
#include <QImage>
#include <QKeyEvent>
#include <QProcess>
#include <QSignalSpy>
#include <QTextCursor>
#include <QUndoStack>
#include <QtTest/QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
// The private X server and the application come from the one environment of this program (view_test.cpp):
// a second one would start a second application and leave its runtime folder behind.

class RecordingMessages : public MessageBoxController {
public:
    // Each message as its id and text, in the order posted. The overload without a text stores an
    // empty one, and the box type is dropped, so tests can tell messages apart by id and text
    // only.
    std::vector<std::pair<int, QString>> posted;
    void setFactory(TitlerToolFactory*) override {}
    void postMessage(MessageDef::Message_ID id) override { posted.push_back({int(id), QString()}); }
    void postMessage(MessageDef::Message_ID id, QString text) override { posted.push_back({int(id), text}); }
    void postMessage(MessageDef::Message_ID id, MessageDefine::_emBoxType, QString text) override {
        posted.push_back({int(id), text});
    }
    void setMessageMainWindow(QWidget*) override {}
    bool GetTitlerIsTop() override { return true; }
    QMap<MessageDef::Message_ID, QString>* getMapData() override { return &map; }
    void closeMessage(MessageDefine::_emCloseType) override {}
    // A comparison counts as 0 or 1, so the sum is the number of messages with this id since the
    // fixture was built; nothing clears the list in between.
    int count(int id) const {
        int n = 0;
        for (const auto& p : posted)
            n += p.first == id;
        return n;
    }
    QMap<MessageDef::Message_ID, QString> map;
};

// A writer that refuses every title, as a full disk would; the file is not touched.
class FailingWriter : public IArchiveManager {
public:
    std::vector<std::string> getArchiveFolderList() override { return {}; }
    std::vector<Archive*> getAllArchives() override { return {}; }
    std::vector<Archive*> getArchivesUnderFolder(std::string) override { return {}; }
    std::vector<std::string> getFileListUnderFolder(std::string) override { return {}; }
    std::vector<ArchiveOrder*> getArchivesSortUnderFolder(std::string) override { return {}; }
    std::vector<ArchiveOrder*> readArchivesSortUnderFolder(std::string, bool& r) override {
        r = false;
        return {};
    }
    int setArchivesSortUnderFolder(std::string, std::vector<ArchiveOrder>) override { return 0; }
    // -1 is the refusal the scene has to react to; the real writer returns 1 for a title it has
    // written, as writeTitle checks.
    int saveArchive(std::string, Archive*) override { return -1; }
    int loadArchive(std::string, Archive*) override { return 0; }
    int deleteArchive(std::string) override { return 0; }
    std::string loadLastArchive() override { return {}; }
    int saveLastArchive(std::string) override { return 0; }
    std::string loadLastFolder() override { return {}; }
    int saveLastFolder(std::string) override { return 0; }
    int modifyClip(std::string, std::string) override { return 0; }
    int modifyGain(std::string, std::string) override { return 0; }
    int modifyDensity(std::string, std::string) override { return 0; }
    int modifyProp(KeyDefine::TITLE_PROP_ID_t, std::string, std::string) override { return 0; }
    std::string getTitleRootFolderPath() override { return {}; }
    int createNewOrderXML(std::string) override { return 0; }
    int rebuildUnreadableOrder(std::string) override { return 0; }
};

// Read in binary mode so that two results can be compared byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs xmllint on the file and returns its output with every run of white space, line ends
// included, reduced to one space. Several attributes thus arrive as one line such as id="4"
// id="3". A failed run also returns what was printed, perhaps nothing; pass ok where that must be
// told from an empty value.
std::string xpath(const fs::path& file, const QString& expr, bool* ok = nullptr) {
    QProcess p;
    p.start(XMLLINT, {"--xpath", expr, QString::fromStdString(file.string())});
    p.waitForFinished(30000);
    if (ok)
        *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput()).simplified().toStdString();
}

// With --noout xmllint only parses, so the exit code alone says whether the file is well-formed
// XML. A program that did not start or crashed must not count as success, hence both checks.
bool wellFormed(const fs::path& file) {
    QProcess p;
    p.start(XMLLINT, {"--noout", QString::fromStdString(file.string())});
    p.waitForFinished(30000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A text object record of one run per character, in a family the panels build.
TText* textObject(int id, const std::string& text, float x, float y, float z,
                  const std::string& family = "KDT") {
    TText* t = new TText();
    t->setTextObjectID(id);
    t->setText(text);
    t->setXValue(x);
    t->setYValue(y);
    t->setZValue(z);
    std::vector<TextStyle*> runs;
    // Goes by code points, not by QChar, so a character stored as a surrogate pair still gets one
    // run instead of two broken halves. "ab" gives two runs, "abc" three.
    for (uint c : QString::fromStdString(text).toUcs4()) {
        const char32_t one[1] = {c};
        TextStyle* r = new TextStyle();
        r->setText(QString::fromUcs4(one, 1).toStdString());
        r->setFontFamily(family);
        r->setFontSize(60);
        runs.push_back(r);
    }
    t->releaseVectorTextStyle();
    t->setTextItems(runs);
    return t;
}

class CanvasSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        static bool fonts = false;
        if (!fonts) {
            fonts = true;
            for (const QString& f : QDir(VX_FONTS_DIR).entryList({"*.ttf", "*.otf"}))
                QFontDatabase::addApplicationFont(QString(VX_FONTS_DIR) + "/" + f);
        }
        // The kept fonts and the CN flag are static members of GraphicsText and outlive a scene.
        // They are put back before each test, or a test that changes language or model would
        // decide the fonts of the next one.
        for (int k = 0; k < 10; ++k)
            GraphicsText::LAST_KEEPED_FONT[k] = LANGUAGE_DEFAULT_FONT[k];
        GraphicsText::IS_CN_MODULE = false;
        MessageBoxController::setInstanceForTest(&messages);
        folder = root.data() / "titles";
        fs::create_directories(folder);
        scene.reset(new CanvasScene());
        scene->setSceneRect(0, 0, 1280, 720);
        // QUndoStack::push takes ownership of the command and calls its redo() at once. A command
        // the scene sends out, or one a test pushes itself, has therefore already run when the
        // push returns.
        QObject::connect(scene.get(), &CanvasScene::signalPushUndoCommandIntoStack,
                         [this](QUndoCommand* c) { stack.push(c); });
        window.reset(new QWidget());
        window->setFixedSize(1280, 720);
        window->setAutoFillBackground(true);
        QPalette pal = window->palette();
        pal.setColor(QPalette::Window, QColor(200, 0, 0)); // the window's canvas picture, in short
        window->setPalette(pal);
        view = new QGraphicsView(scene.get(), window.get());
        view->setStyleSheet("background: transparent; border: 0");
        // No border, no scroll bars and a view exactly as large as the scene rectangle: a scene
        // point and a window pixel have the same coordinates, which the pixel checks count on.
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFixedSize(1280, 720);
        view->setSceneRect(0, 0, 1280, 720);
    }
    // The order matters. The undo commands hold the scene's address, so they go before it. The
    // view is a child of the window and is deleted with it. Last, the message instance is taken
    // away, because the recorder is a member of this fixture and ends with it.
    void TearDown() override {
        stack.clear();
        scene.reset();
        window.reset();
        MessageBoxController::setInstanceForTest(nullptr);
    }
    // Only tests that need clicks, pixels or a visible canvas call this; the others run with the
    // window hidden, which the scene treats differently. A failed assertion in here ends this
    // helper, not the test that called it.
    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
    }
    // A title file holding the given objects, read back as the title list would hand it over.
    fs::path writeTitle(const std::string& name, std::vector<TText*> texts, const std::string& bg = "") {
        Archive a;
        const fs::path file = folder / name;
        a.setPath(file.string());
        a.setName(name);
        a.setThumbnailSmall("s.png");
        a.setThumbnailBig("b.png");
        a.setThumbnailMiddle("m.png");
        a.setThumbnailBlack("k.png");
        a.setBgResource(bg);
        a.setBgPointX(10);
        a.setBgPointY(20);
        a.setBgPointZ(0);
        a.setText(texts);
        // Written by the real archive manager and not through the scene, so a CountingWriter given
        // to the scene does not count these set-up files. The result 1 means written.
        EXPECT_EQ(1, ArchiveManager::getInstance()->saveArchive(file.string(), &a));
        return file;
    }
    // The scene is given a plain pointer, so the record is kept in the fixture and lives on after
    // this call. The reader's result is not looked at: whether a title may be shown is left to
    // slotUpdateArchive, which the test with unacceptable titles is about.
    void load(const fs::path& file) {
        loaded.reset(new Archive());
        ArchiveManager::getInstance()->loadArchive(file.string(), loaded.get());
        scene->slotUpdateArchive(loaded.get());
    }
    std::vector<GraphicsText*> objects() const {
        std::vector<GraphicsText*> out;
        for (GraphicsText* t : scene->getTextItemList())
            out.push_back(t);
        return out;
    }
    // Gives null when no object has this id. Undo, redo and loading can remove an object and make
    // it anew, so tests look it up again after such a step instead of keeping the old pointer.
    GraphicsText* byId(int id) const { return canvascommands::findItem(scene.get(), id); }
    // Sends one key press per character straight to the item. The key code is 0 and only the text
    // is filled in, so the input does not depend on a keyboard layout or on the window having the
    // focus.
    void typeInto(GraphicsText* item, const QString& text) {
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            scene->sendEvent(item, &press);
        }
    }
    void clickAt(QPointF scenePoint) {
        const QPoint at = view->mapFromScene(scenePoint);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
    // The title file's objects as (id, text, x, y, z), in file order.
    std::string fileObjects(const fs::path& file) {
        // An XPath union returns nodes in document order, whatever the order of its parts. The
        // attributes therefore come out as the file lists them, object by object, and
        // canvasObjects must build its text in that same order.
        return xpath(file,
                     "//content/@id | //content/@text | //content/@position-X | //content/@position-Y | "
                     "//content/@position-Z");
    }
    // The canvas's objects in the order a save lists them, in the same form.
    std::string canvasObjects() {
        QStringList parts;
        // The list holds more than the text objects. Other item types are passed over, and so are
        // the parents: each object on the canvas is a parent with a text item in it, and counting
        // both would list it twice.
        for (QGraphicsItem* e : scene->enableItems()) {
            if (e->type() != GraphicsText::Type || static_cast<GraphicsText*>(e)->isParentObject())
                continue;
            GraphicsText* t = static_cast<GraphicsText*>(e);
            parts << QString("text=\"%1\"").arg(t->toPlainText())
                  << QString("id=\"%1\"").arg(t->getItemTText()->getTextObjectID())
                  << QString("position-X=\"%1\"").arg(QString::number(float(t->scenePos().x()), 'g', 6))
                  << QString("position-Y=\"%1\"").arg(QString::number(float(t->scenePos().y()), 'g', 6))
                  << QString("position-Z=\"%1\"").arg(t->getItemTText()->getZValue());
        }
        return parts.join(' ').toStdString();
    }

    // Members are destroyed in reverse order, so the temporary root, declared first, stays until
    // everything that may use files in it is gone.
    testing_support::TempRootGuard root;
    fs::path folder;
    RecordingMessages messages;
    QUndoStack stack;
    std::unique_ptr<CanvasScene> scene;
    std::unique_ptr<QWidget> window;
    QGraphicsView* view = nullptr;
    // The record last given to the scene. It is freed after TearDown has deleted the scene.
    std::unique_ptr<Archive> loaded;
};
} // namespace

TEST_F(CanvasSceneTest, IdsAreTheSmallestFreeAndAFifthObjectIsRefused) {
    XVFB_REQUIRE_DISPLAY();
    load(writeTitle("ids.xml", {textObject(1, "A", 100, 100, 1), textObject(2, "B", 300, 100, 2),
                                textObject(4, "D", 500, 100, 3)}));
    // Ids 1, 2 and 4 are taken, so the gap at 3 is used and not the next number after the largest.
    EXPECT_EQ(3, scene->getNewItemTextObjectId());
    QSignalSpy inserted(scene.get(), &CanvasScene::signalTextInserted);
    QSignalSpy failed(scene.get(), &CanvasScene::signalNewTextInsertedFailed);
    scene->slotInsertNewTextItem();
    ASSERT_EQ(4u, objects().size());
    EXPECT_EQ(3, objects().back()->getItemTText()->getTextObjectID());
    EXPECT_EQ(1, inserted.count());
    EXPECT_EQ(0, failed.count());
    typeInto(objects().back(), "C");
    scene->clearItemsSelectionAndFocus();

    // Four objects are the limit. The fifth request still sends signalTextInserted, raising its
    // count to 2, but also signalNewTextInsertedFailed and message 108; the number of objects
    // stays at 4.
    scene->slotInsertNewTextItem();
    EXPECT_EQ(4u, objects().size());
    EXPECT_EQ(2, inserted.count());
    EXPECT_EQ(1, failed.count());
    EXPECT_EQ(1, messages.count(108));

    // Deleting object 2 frees its id for the next one.
    GraphicsText* two = byId(2);
    ASSERT_NE(nullptr, two);
    scene->clearItemsSelectionAndFocus();
    // The push runs the deletion at once. It leaves ids 1, 3 and 4, so the next insertion is
    // allowed again and takes 2.
    stack.push(new DeleteItemCommand(scene.get(), two->getItemTText()));
    scene->slotInsertNewTextItem();
    EXPECT_EQ(2, objects().back()->getItemTText()->getTextObjectID());
}

TEST_F(CanvasSceneTest, NewObjectsCascadeFromTheCentreAlsoWithTheSafeAreaOn) {
    XVFB_REQUIRE_DISPLAY();
    // Small objects whose corner lies just up-left of a cascade point cover that point only.
    struct Case {
        // How many cascade points are already covered. Each one moves the new object's centre 20
        // to the right and 20 up: from (640, 360) to (660, 340), then (680, 320).
        int occupied;
        QPointF expected;
    } cases[] = {{0, {640, 360}}, {1, {660, 340}}, {2, {680, 320}}};
    const QPointF points[] = {{640, 360}, {660, 340}};
    for (bool safe : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(safe ? "safe area on, " : "") + std::to_string(c.occupied) +
                         " occupied");
            std::vector<TText*> texts;
            for (int k = 0; k < c.occupied; ++k) {
                TText* t =
                    textObject(k + 1, "x", float(points[k].x() - 2), float(points[k].y() - 2), float(k + 1));
                // The helper's size of 60 would make the object large enough to reach other points
                // too; 10 keeps it small.
                t->getTextItems()[0]->setFontSize(10);
                texts.push_back(t);
            }
            load(writeTitle("cascade.xml", texts));
            scene->slotDrawSafeArea(safe);
            scene->slotInsertNewTextItem();
            GraphicsText* item = objects().back();
            GraphicsText* parent = CanvasScene::getParentItem(item);
            // The parent's position stands for the top left corner of its rectangle, so half the
            // rectangle's size is added. With a rectangle from (-5, -5) of 100 x 80 the centre is
            // (45, 35), minus (-5, -5) gives (50, 40).
            const QPointF centre =
                parent->pos() + parent->boundingRect().center() - parent->boundingRect().topLeft();
            EXPECT_NEAR(c.expected.x(), centre.x(), 1e-3);
            EXPECT_NEAR(c.expected.y(), centre.y(), 1e-3);
            // The loaded objects have the z values 1 to occupied, and a new one goes on top of
            // them, so with two objects it gets 3.
            EXPECT_EQ(c.occupied + 1, int(item->getItemTText()->getZValue()));
            EXPECT_EQ(safe ? 4 : 0, scene->safeAreaFrames().size());
            for (QGraphicsRectItem* f : scene->safeAreaFrames())
                EXPECT_EQ(scene->topZ() + 4, f->zValue());
            // The frames are switched off before the next title is loaded, so each round starts
            // without them and the count of 0 or 4 belongs to that round alone.
            scene->slotDrawSafeArea(false);
        }
    }
}

namespace {
// Puts an object into edit mode with the caret at the given position. The interaction flags come
// before setFocus because QGraphicsTextItem can take the focus only while it allows interaction.
// The cursor is a copy and has to be set back.
void caretAt(GraphicsText* item, int position) {
    item->setFocusFlag(0);
    item->setTextInteractionFlags(Qt::TextEditorInteraction);
    item->setFocus();
    QTextCursor c = item->textCursor();
    c.setPosition(position);
    item->setTextCursor(c);
}

// A record that carries only style: one run per pair of bold and family, without text. The
// alignment belongs to the whole record, not to a run, and -1 is its default here.
TText styleRecord(std::vector<std::pair<int, std::string>> runs, int align = -1) {
    TText t;
    t.setTextAlign(align);
    std::vector<TextStyle*> out;
    for (const auto& r : runs) {
        TextStyle* s = new TextStyle();
        s->setFontBold(r.first);
        s->setFontFamily(r.second);
        s->setFontSize(60);
        out.push_back(s);
    }
    t.releaseVectorTextStyle();
    t.setTextItems(out);
    return t;
}
} // namespace

TEST_F(CanvasSceneTest, TapsDeleteTheEmptyOtherObjectAndATapOnNothingClearsFocus) {
    XVFB_REQUIRE_DISPLAY();
    show();
    // Object 1 holds a single space, which counts as empty. Tapping object 2 must remove it.
    load(writeTitle("taps.xml", {textObject(1, " ", 100, 100, 1), textObject(2, "Bee", 500, 300, 2)}));
    ASSERT_EQ(2u, objects().size());
    GraphicsText* b = byId(2);
    const QPointF onB = CanvasScene::getParentItem(b)->sceneBoundingRect().center();
    const int before = stack.count();
    clickAt(onB);
    EXPECT_EQ(nullptr, byId(1));
    ASSERT_NE(nullptr, byId(2));
    // The removal goes through the undo stack as one DeleteItemCommand, so the user can take it
    // back like a deletion made by hand.
    ASSERT_EQ(before + 1, stack.count());
    EXPECT_NE(nullptr, dynamic_cast<const DeleteItemCommand*>(stack.command(stack.count() - 1)));

    std::vector<std::string> order;
    QObject::connect(scene.get(), &CanvasScene::signalSceneNotifyIfExistSelectedObject,
                     [&order](bool on) { order.push_back(on ? "selected" : "none selected"); });
    QObject::connect(scene.get(), &CanvasScene::signalCanvasSceneMousePressed,
                     [&order] { order.push_back("pressed"); });
    caretAt(byId(2), 1);
    // At (1200, 700) there is no object. Only the last two signals are compared, since others may
    // come before them: the loss of the selection has to be announced before the press itself.
    clickAt({1200, 700});
    ASSERT_GE(order.size(), 2u);
    EXPECT_EQ("none selected", order[order.size() - 2]);
    EXPECT_EQ("pressed", order.back());
    // -1 is neither edit mode (0) nor selection mode (1). Text interaction must end too, or the
    // item would go on accepting keys.
    EXPECT_EQ(-1, byId(2)->getFocusFlag());
    EXPECT_EQ(Qt::NoTextInteraction, byId(2)->textInteractionFlags());
}

TEST_F(CanvasSceneTest, StyleModesFollowTheItemStatusTheObjectWidePropertiesAndSameness) {
    // The rows give status, whole-object flag, sameness and the expected mode. Status 0 gives 0 in
    // both rows. Status 1 gives 2 for a whole-object property and 3 otherwise. With status 2
    // sameness decides first: runs that differ give -1 whatever the flag, runs that are alike give
    // 1 or 4.
    struct Case {
        int status;
        bool whole;
        int same;
        int mode;
    } cases[] = {{0, false, 0, 0}, {0, true, 1, 0},  {1, true, 0, 2},  {1, false, 1, 3},
                 {2, true, 1, 1},  {2, false, 1, 4}, {2, true, 0, -1}, {2, false, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(c.mode, CanvasScene::getItemTextEditId(c.status, c.whole, c.same))
            << c.status << " " << c.whole << " " << c.same;

    // Sameness is not symmetric for bold: off followed by on still passes as the same, on followed
    // by off does not. A difference in family makes the runs differ even when bold agrees.
    struct Same {
        const char* name;
        TText record;
        bool same;
    } sames[] = {{"one run", styleRecord({{1, "A"}}), true},
                 {"bold off then on", styleRecord({{0, "A"}, {1, "A"}}), true},
                 {"bold on then off", styleRecord({{1, "A"}, {0, "A"}}), false},
                 {"families differ", styleRecord({{0, "A"}, {0, "B"}}), false},
                 {"alike", styleRecord({{1, "A"}, {1, "A"}, {1, "A"}}), true}};
    for (Same& s : sames)
        EXPECT_EQ(s.same, CanvasScene::isTheSame(&s.record)) << s.name;
}

TEST_F(CanvasSceneTest, CaretFamilyChangeWaitsForTheNextCharacterAndAlignmentTakesTheObject) {
    XVFB_REQUIRE_DISPLAY();
    load(writeTitle("style.xml", {textObject(1, "ab", 300, 300, 1)}));
    GraphicsText* item = byId(1);
    caretAt(item, 2);
    TText family = styleRecord({{0, "YDGothic 100 Pro"}});
    // With only a caret there is no text to restyle. Both runs keep KDT and the chosen family is
    // held in lastTextStyle, until the next typed character makes a third run that takes it.
    scene->slotChangeObjectTextStyle(&family, 0, 1);
    std::vector<TextStyle*> runs = item->getItemTText()->getTextItems();
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ("KDT", runs[1]->getFontFamily());
    EXPECT_EQ("YDGothic 100 Pro", scene->lastTextStyle()->getTextItems()[0]->getFontFamily());
    typeInto(item, "c");
    runs = item->getItemTText()->getTextItems();
    ASSERT_EQ(3u, runs.size());
    EXPECT_EQ("KDT", runs[0]->getFontFamily());
    EXPECT_EQ("YDGothic 100 Pro", runs[2]->getFontFamily());

    caretAt(item, 1);
    TText align = styleRecord({{0, "KDT"}}, 2);
    // Alignment is a property of the object, so a caret in the middle of the text is enough to
    // change it at once; nothing has to be selected or typed.
    scene->slotChangeObjectTextStyle(&align, 9, 0);
    EXPECT_EQ(2, item->getItemTText()->getTextAlign());
}

TEST_F(CanvasSceneTest, OnTheCNModelAFamilyChangeEndsTheForcedFamily) {
    XVFB_REQUIRE_DISPLAY();
    load(writeTitle("cn.xml", {}));
    scene->setModuleInfo(1);
    TText current = styleRecord({{0, "YDGothic 100 Pro"}});
    scene->slotUpdateCurrentTextProperty(current);
    scene->slotInsertNewTextItem();
    // On this model a new object gets the forced family, although the current text property handed
    // over just before names another one.
    EXPECT_EQ(CanvasScene::FAMILY_FOR_CN_MODULE,
              objects().back()->getLastAlpaTextStyleValue()->getTextItems()[0]->getFontFamily());
    TText family = styleRecord({{0, "YDGothic 100 Pro"}});
    // A family chosen by the user ends the forcing for the objects that follow as well: the second
    // insertion gets the chosen family although the model is still set.
    scene->slotChangeObjectTextStyle(&family, 0, 0);
    EXPECT_FALSE(scene->familyForcedForCN());
    typeInto(objects().back(), "x");
    scene->clearItemsSelectionAndFocus();
    scene->slotInsertNewTextItem();
    EXPECT_EQ("YDGothic 100 Pro",
              objects().back()->getLastAlpaTextStyleValue()->getTextItems()[0]->getFontFamily());
    scene->setModuleInfo(0);
}

TEST_F(CanvasSceneTest, KeyboardStringsOfACaretTapAndOfANewObject) {
    XVFB_REQUIRE_DISPLAY();
    load(writeTitle("keys.xml", {textObject(1, "Hello world", 300, 300, 1)}));
    GraphicsText* item = byId(1);
    caretAt(item, 5);
    // The string is left in the item's objectName. With the caret after "Hello" three of its
    // fields hold 5; for a new object, which has no caret position yet, the same three hold -1.
    scene->slotSendCustomEvent(item);
    EXPECT_EQ("0#Text Input#1#300##5#5#5#0##300", item->objectName());
    scene->clearItemsSelectionAndFocus();
    scene->slotInsertNewTextItem();
    EXPECT_EQ("0#Text Input#0#300##-1#-1#-1#2##300", objects().back()->objectName());
}

TEST_F(CanvasSceneTest, BackgroundsAndSafeAreaFramesOnScreen) {
    XVFB_REQUIRE_DISPLAY();
    show();
    load(writeTitle("pixels.xml", {}));
    struct Case {
        int data;
        QColor centre;
    } cases[] = {{0, Qt::black}, {1, Qt::white}, {2, QColor(200, 0, 0)}};
    // One action serves for all backgrounds; its data holds the number. Background 2 leaves the
    // canvas transparent, so the red of the window behind the view shows through.
    QAction action(nullptr);
    for (const Case& c : cases) {
        action.setData(c.data);
        scene->slotShowCanvasBG(&action);
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(c.centre.rgb(), shot.pixelColor(640, 360).rgb()) << c.data;
    }
    scene->slotDrawSafeArea(true);
    const QImage shot = window->grab().toImage();
    // To look at the frames: TITLER_SHOT=<prefix> keeps the picture as <prefix>canvas-safe-area.png.
    if (const char* keep = getenv("TITLER_SHOT"))
        shot.save(QString::fromLocal8Bit(keep) + "canvas-safe-area.png");
    bool black = false, white = false, other = false;
    // Background 2 is still on, so any gap in the frame's line would show red in this row. The
    // line has to be made of pure black and pure white with nothing between, which keeps it
    // visible on dark and on light pictures. The ends of the row are left out to stay clear of the
    // corners.
    for (int x = 70; x < 1210; ++x) {
        const QRgb p = shot.pixel(x, 36);
        black = black || p == QColor(Qt::black).rgb();
        white = white || p == QColor(Qt::white).rgb();
        other = other || (p != QColor(Qt::black).rgb() && p != QColor(Qt::white).rgb());
    }
    EXPECT_TRUE(black);
    EXPECT_TRUE(white);
    EXPECT_FALSE(other);
}

namespace {
// Counts the title writes and passes them on to the real writer (or refuses them while failing).
class CountingWriter : public FailingWriter {
public:
    int writes = 0;
    bool fail = false;
    int saveArchive(std::string path, Archive* a) override {
        // Counted before the outcome is known, so a refused write counts as well.
        ++writes;
        return fail ? -1 : ArchiveManager::getInstance()->saveArchive(path, a);
    }
};
} // namespace

TEST_F(CanvasSceneTest, SavedTitlesListObjectsTopmostFirstAndKeepIdsAndTheBackgroundResource) {
    XVFB_REQUIRE_DISPLAY();
    QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString((folder / "bg.png").string()));
    // The file lists the objects with z 1, 3, 2. Loading and saving must sort them to 3, 2, 1 with
    // each id staying with its object: z 3 belongs to id 4, z 2 to id 3 and z 1 to id 2.
    const fs::path file = writeTitle("order.xml",
                                     {textObject(2, "one", 100, 100, 1), textObject(4, "three", 300, 100, 3),
                                      textObject(3, "two", 500, 100, 2)},
                                     "bg.png");
    load(file);
    ASSERT_NE(nullptr, scene->backgroundPicture());
    // writeTitle stored the picture at (10, 20). Reading 30 and 40 from the file afterwards shows
    // that the save takes the position from the canvas item, while the resource stays the bare
    // file name.
    scene->backgroundPicture()->setPos(30, 40);
    scene->saveArchive();
    ASSERT_TRUE(wellFormed(file));
    EXPECT_EQ("position-Z=\"3\" position-Z=\"2\" position-Z=\"1\"", xpath(file, "//content/@position-Z"));
    EXPECT_EQ("id=\"4\" id=\"3\" id=\"2\"", xpath(file, "//content/@id"));
    EXPECT_EQ("30", xpath(file, "string(//meta-bg/@position-X)"));
    EXPECT_EQ("40", xpath(file, "string(//meta-bg/@position-Y)"));
    EXPECT_EQ("bg.png", xpath(file, "string(//meta-bg/@resource)"));

    load(writeTitle("ids24.xml", {textObject(2, "b", 100, 100, 1), textObject(4, "d", 300, 300, 2)}));
    ASSERT_NE(nullptr, byId(2));
    ASSERT_NE(nullptr, byId(4));
    EXPECT_FLOAT_EQ(300, byId(4)->getItemTText()->getXValue());
    // Loading keeps ids 2 and 4 and does not number the objects anew, so 1 is the smallest free
    // id.
    EXPECT_EQ(1, scene->getNewItemTextObjectId());
}

TEST_F(CanvasSceneTest, AMissingFamilyPostsItsMessageAndSavesOnceOnlyWhileVisible) {
    XVFB_REQUIRE_DISPLAY();
    CountingWriter writer;
    scene->canvasController()->setArchiveManagerForTest(&writer);
    const fs::path file = writeTitle("family.xml", {textObject(1, "abc", 100, 100, 1, "NoSuchFamily")});
    QSignalSpy later(scene.get(), &CanvasScene::signalHasMessageToShowInformation);
    // With the window hidden the missing family is only reported by signal, with true. Nothing is
    // written and no message is posted, so the file still names NoSuchFamily and the second load
    // meets the same case.
    load(file);
    EXPECT_EQ(0, writer.writes);
    EXPECT_EQ(0, messages.count(107));
    ASSERT_EQ(1, later.count());
    EXPECT_TRUE(later.at(0).at(0).toBool());

    show();
    load(file);
    // Now that the canvas is visible the load itself writes the title once and posts message 107.
    // The signal count stays at 1, so the notice for a hidden canvas is not sent in addition.
    EXPECT_EQ(1, writer.writes);
    EXPECT_EQ(1, messages.count(107));
    EXPECT_EQ(1, later.count());
    EXPECT_TRUE(scene->bigThumbnailDue());
}

TEST_F(CanvasSceneTest, DeletingTheLastObjectWritesATitleWithoutObjects) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path file = writeTitle("last.xml", {textObject(1, "only", 100, 100, 1)});
    load(file);
    // The command's redo runs within the push and saves the title, so the file can be read right
    // after it without an explicit save.
    stack.push(new DeleteItemCommand(scene.get(), byId(1)->getItemTText()));
    EXPECT_EQ("0", xpath(file, "string(//meta-text/@content-count)"));
    // A title with a count of 0 has to be readable again, and gives an empty canvas.
    load(file);
    EXPECT_TRUE(objects().empty());
}

TEST_F(CanvasSceneTest, AFailedWriteKeepsTheFileAndTheChangesAndTheNextStepWritesThemAll) {
    XVFB_REQUIRE_DISPLAY();
    CountingWriter writer;
    scene->canvasController()->setArchiveManagerForTest(&writer);
    const fs::path file =
        writeTitle("fail.xml", {textObject(1, "a", 100, 100, 1), textObject(2, "b", 400, 100, 2)});
    load(file);
    const std::string before = readAll(file);
    QSignalSpy pictures(scene.get(), &CanvasScene::signalSaveOk);
    writer.fail = true;
    // Moves object 1 while the writer refuses. The file keeps its old bytes, and message 112 is
    // posted once. The scene goes on marking its contents as changed and the big thumbnail as due,
    // and signalSaveOk is not sent.
    stack.push(new MoveItemCommand(scene.get(), 1, {100, 100}, {150, 160}));
    EXPECT_EQ(before, readAll(file));
    ASSERT_EQ(1, messages.count(112));
    EXPECT_EQ("File", messages.posted.back().second);
    EXPECT_TRUE(scene->contentsChanged());
    EXPECT_TRUE(scene->bigThumbnailDue());
    EXPECT_EQ(0, pictures.count());

    writer.fail = false;
    // Only object 2 is moved here, yet the file must also receive object 1's position (150, 160)
    // from the refused step. Each save writes the whole canvas, not just the latest command, so a
    // failed write is made up for by the next one that works.
    stack.push(new MoveItemCommand(scene.get(), 2, {400, 100}, {420, 130}));
    EXPECT_EQ("150 160 420 130", (xpath(file, "string(//content[@id=1]/@position-X)") + " " +
                                  xpath(file, "string(//content[@id=1]/@position-Y)") + " " +
                                  xpath(file, "string(//content[@id=2]/@position-X)") + " " +
                                  xpath(file, "string(//content[@id=2]/@position-Y)")));
    EXPECT_FALSE(scene->contentsChanged());
}

TEST_F(CanvasSceneTest, TitlesThatCannotBeDrawnAreNotLoadedNorWritten) {
    XVFB_REQUIRE_DISPLAY();
    const std::string item = "<text-item text=\"a\" font=\"KDT\" size=\"60\" color=\"#ffffff\" bold=\"0\" "
                             "text-kerning=\"100\" text-italic=\"0\" text-edge=\"0\" edge-width=\"0\" "
                             "edge-color=\"#000000\"/>";
    auto content = [&item](const std::string& id, const std::string& text = "a", const std::string& x = "10",
                           const std::string& size = "60") {
        std::string i = item;
        // 9 is the length of size="60", the piece being replaced. The item text is copied first so
        // that each call starts from the unchanged pattern.
        i.replace(i.find("size=\"60\""), 9, "size=\"" + size + "\"");
        return "<content text=\"" + text + "\" id=\"" + id + "\" position-X=\"" + x +
               "\" position-Y=\"10\" position-Z=\"1\" text-align=\"-1\" text-shadow=\"0\" item-count=\"1\">" +
               i + "</content>";
    };
    // The count is passed on its own and not worked out from the contents, so a caller has to keep
    // the two in step, as the cases below do.
    auto title = [](const std::string& contents, int count, const std::string& thumb = "s.png",
                    const std::string& bg = "") {
        return "<?xml version=\"1.0\" encoding=\"utf-8\"?><manifest type=\"archive\" thumbnail-small=\"" +
               thumb +
               "\" thumbnail-black=\"k.png\" thumbnail-big=\"b.png\" thumbnail-mid=\"m.png\"><meta-bg "
               "resource=\"" +
               bg + "\" position-X=\"0\" position-Y=\"0\" position-Z=\"0\"/><meta-text content-count=\"" +
               std::to_string(count) + "\">" + contents + "</meta-text></manifest>";
    };
    // Each title is well-formed XML with a value outside what the scene accepts. The title with
    // five objects repeats id 1, because ids end at 4 and a fifth object cannot have one of its
    // own.
    struct Case {
        const char* name;
        std::string xml;
    } cases[] = {
        {"size 0", title(content("1", "a", "10", "0"), 1)},
        {"size 1000", title(content("1", "a", "10", "1000"), 1)},
        {"five objects", title(content("1") + content("2") + content("3") + content("4") + content("1"), 5)},
        {"id 0", title(content("0"), 1)},
        {"id 5", title(content("5"), 1)},
        {"id repeated", title(content("2") + content("2"), 2)},
        {"301 characters", title(content("1", std::string(301, 'a')), 1)},
        {"position not finite", title(content("1", "a", "inf"), 1)},
        {"position nan", title(content("1", "a", "nan"), 1)},
        {"thumbnail with a folder", title(content("1"), 1, "../s.png")},
        {"background with a folder", title(content("1"), 1, "s.png", "sub/bg.png")},
    };
    j4sys_exit();
    j4sys_init();
    // Logging has to be open before the first title is loaded, because the refusals are counted in
    // the log files written below this test's root.
    INIT_LOGGING(L"titler");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = folder / "hostile.xml";
        testing_support::TempRootGuard::writeFile(file, c.xml);
        QSignalSpy disabled(scene.get(), &CanvasScene::signalDisableNewTextButton);
        load(file);
        EXPECT_TRUE(objects().empty());
        ASSERT_EQ(1, disabled.count());
        EXPECT_TRUE(disabled.at(0).at(0).toBool());
        // After a refusal the scene has no title to work on. Inserting, saving and making a
        // thumbnail are tried in turn, and none of them may touch the file, whose bytes are
        // compared next.
        scene->slotInsertNewTextItem();
        scene->saveArchive();
        scene->slotMakeSceneThumnail();
        EXPECT_EQ(c.xml, readAll(file));
        int refusals = 0;
        // The log's name and folder are not assumed: each regular file under the root that is not
        // XML is searched. The titles are left out because they are the input and not the log.
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(root.root())) {
            if (!e.is_regular_file() || e.path().extension() == ".xml")
                continue;
            std::istringstream lines(readAll(e.path()));
            for (std::string line; std::getline(lines, line);)
                refusals += line.find("[Titler] 400: Title not loaded") != std::string::npos;
        }
        // The log keeps growing over the cases, so the expected number is the case's index plus
        // one: the third case finds three lines. This holds only if each refusal is logged exactly
        // once.
        EXPECT_EQ(int(&c - &cases[0]) + 1, refusals);
        scene->slotUpdateArchive(nullptr);
    }
    // Closed in the reverse order of opening: the logging first, then what the log manager holds,
    // and the library under them last.
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_exit();
}

TEST_F(CanvasSceneTest, TwoBigThumbnailRequestsAfterOneChangeRenderOnce) {
    XVFB_REQUIRE_DISPLAY();
    const fs::path file = writeTitle("thumb.xml", {textObject(1, "a", 100, 100, 1)});
    load(file);
    stack.push(new MoveItemCommand(scene.get(), 1, {100, 100}, {120, 100}));
    const fs::path big = folder / "b.png";
    // The move may already have had a picture made. Removing it first means that a file found
    // later comes from the request below.
    fs::remove(big);
    scene->slotMakeSceneThumnail();
    // The picture is not ready when the slot returns, so the test polls until the file exists and
    // the scene reports that it has finished.
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(big) && scene->isEditFinish(), 20000);
    fs::remove(big);
    // Nothing has changed since the last picture, so this request has to finish without drawing.
    // The file removed just before stays away, which is how a second rendering would be noticed.
    scene->slotMakeSceneThumnail();
    QTRY_VERIFY_WITH_TIMEOUT(scene->isEditFinish(), 20000);
    EXPECT_FALSE(fs::exists(big));
}

TEST_F(CanvasSceneTest, UndoAndRedoRestoreTheCanvasAndTheFileFollowsEveryStep) {
    XVFB_REQUIRE_DISPLAY();
    fs::path file;
    // Compares the saved file with the canvas after a step. file is captured by reference, so the
    // lambda follows the new title that the loop below writes for each case.
    auto same = [&](const char* step) { EXPECT_EQ(fileObjects(file), canvasObjects()) << step; };
    struct Case {
        const char* name;
        std::function<void()> run;
    } cases[] = {
        {"add, type, undo twice, redo twice",
         [&] {
             scene->slotInsertNewTextItem();
             GraphicsText* item = objects().back();
             const int id = item->getItemTText()->getTextObjectID();
             typeInto(item, "Hi");
             // Leaving the object ends the typing and puts it on the stack as one edit, however
             // many characters were typed. Together with the insertion that makes the two commands
             // expected below.
             scene->clearItemsSelectionAndFocus();
             same("typed");
             item = byId(id);
             const QPointF at = CanvasScene::getParentItem(item)->pos();
             const double z = item->zValue();
             const std::string family = item->getLastAlpaTextStyleValue()->getTextItems()[0]->getFontFamily();
             ASSERT_EQ(2, stack.count());
             // The first undo takes back the text only and leaves an empty object in place; the
             // second removes the object itself.
             stack.undo();
             same("typing undone");
             ASSERT_NE(nullptr, byId(id));
             EXPECT_EQ("", byId(id)->toPlainText().toStdString());
             stack.undo();
             same("object undone");
             EXPECT_EQ(nullptr, byId(id));
             // The object is made anew, so it is looked up by its id, which has to be the same as
             // before. Position, z value and family must also return, or the typing redone next
             // would land on a different object.
             stack.redo();
             same("object redone");
             item = byId(id);
             ASSERT_NE(nullptr, item);
             EXPECT_EQ(at, CanvasScene::getParentItem(item)->pos());
             EXPECT_EQ(z, item->zValue());
             EXPECT_EQ(family, item->getLastAlpaTextStyleValue()->getTextItems()[0]->getFontFamily());
             stack.redo();
             same("typing redone");
             EXPECT_EQ("Hi", byId(id)->toPlainText().toStdString());
         }},
        {"delete, undo, redo",
         [&] {
             stack.push(new DeleteItemCommand(scene.get(), byId(1)->getItemTText()));
             same("deleted");
             EXPECT_EQ(nullptr, byId(1));
             stack.undo();
             same("deletion undone");
             ASSERT_NE(nullptr, byId(1));
             EXPECT_EQ("abc", byId(1)->toPlainText().toStdString());
             EXPECT_EQ(QPointF(200, 200), CanvasScene::getParentItem(byId(1))->pos());
             EXPECT_EQ("KDT", byId(1)->getItemTText()->getTextItems()[0]->getFontFamily());
             stack.redo();
             same("deletion redone");
             EXPECT_EQ(nullptr, byId(1));
         }},
        {"move and undo",
         [&] {
             // 200 + 1e-13 is a different double from 200, but far below anything visible. Such a
             // move must not leave an undo step that seems to do nothing.
             scene->slotCreateMoveUndoCommand(1, {200, 200}, {200 + 1e-13, 200});
             EXPECT_EQ(0, stack.count());
             scene->slotCreateMoveUndoCommand(1, {200, 200}, {250, 260});
             ASSERT_EQ(1, stack.count());
             same("moved");
             EXPECT_EQ(QPointF(250, 260), CanvasScene::getParentItem(byId(1))->pos());
             stack.undo();
             same("move undone");
             GraphicsText* item = byId(1);
             EXPECT_EQ(QPointF(200, 200), CanvasScene::getParentItem(item)->pos());
             // Undo has to set back the parent and not the text item, which stays at (0, 0) inside
             // it. The record's x and y must return with it, since they are part of what later
             // steps work from.
             EXPECT_EQ(QPointF(0, 0), item->pos());
             EXPECT_FLOAT_EQ(200, item->getItemTText()->getXValue());
             EXPECT_FLOAT_EQ(200, item->getItemTText()->getYValue());
         }},
        {"edit, undo, redo",
         [&] {
             TText before(*byId(1)->getItemTText());
             std::unique_ptr<TText> after(textObject(1, "xyz", 200, 200, 1));
             TText style(*byId(1)->getLastAlpaTextStyleValue());
             // The command is made without editing the canvas first. That tells the redo run by
             // the push, which must change nothing, from a later redo, which must put in "xyz".
             scene->slotCreateEditUndoCommand(&before, after.get(), &style, &style);
             same("pushed");
             // The push's redo leaves the canvas as the edit left it (here: not edited at all).
             EXPECT_EQ("abc", byId(1)->toPlainText().toStdString());
             EXPECT_EQ("edit redo", stack.command(0)->text().toStdString());
             stack.undo();
             same("edit undone");
             EXPECT_EQ("abc", byId(1)->toPlainText().toStdString());
             // This redo follows an undo, so unlike the one at the push it does apply the new
             // record, and the file follows.
             stack.redo();
             same("edit redone");
             EXPECT_EQ("xyz", byId(1)->toPlainText().toStdString());
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Commands left from the previous case refer to objects of a title that is about to be
        // replaced. An empty stack also lets each case count its commands from 0.
        stack.clear();
        file = writeTitle("undo" + std::to_string(++n) + ".xml", {textObject(1, "abc", 200, 200, 1)});
        load(file);
        c.run();
    }
}

TEST_F(CanvasSceneTest, AnInputLanguageChangeGivesTheNextObjectTheNativeScriptFont) {
    XVFB_REQUIRE_DISPLAY();
    load(writeTitle("language.xml", {}));
    // The language change by itself touches no object; it decides the family that the next
    // inserted object starts with.
    scene->slotSceneInputLanguageChanged(7);
    scene->slotInsertNewTextItem();
    EXPECT_EQ("KDT Japanese Pro",
              objects().back()->getLastAlpaTextStyleValue()->getTextItems()[0]->getFontFamily());
    scene->slotSceneInputLanguageChanged(0);
}

TEST_F(CanvasSceneTest, ANullTitleLeavesTheCanvasEmptyWithTheFramesWhenWanted) {
    XVFB_REQUIRE_DISPLAY();
    load(writeTitle("before-null.xml", {textObject(1, "a", 100, 100, 1)}));
    scene->slotDrawSafeArea(true);
    QSignalSpy disabled(scene.get(), &CanvasScene::signalDisableNewTextButton);
    // Null means that no title is chosen. The objects go and new text is disabled, but the four
    // frames stay, since they belong to the view setting switched on above and not to the title.
    scene->slotUpdateArchive(nullptr);
    EXPECT_TRUE(objects().empty());
    EXPECT_EQ(4, scene->safeAreaFrames().size());
    ASSERT_EQ(1, disabled.count());
    EXPECT_TRUE(disabled.at(0).at(0).toBool());
}
