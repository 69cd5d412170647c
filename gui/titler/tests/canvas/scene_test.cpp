// The title canvas scene on the private X server: numbering and placing text objects, taps, the style
// dispatch, the keyboard strings, the canvas pixels, and the title file after every step (read back
// with xmllint). Messages reach a recording controller in place of the message centre.
#include <titler/CanvasCommands.h>
#include <titler/CanvasController.h>
#include <titler/CanvasScene.h>
#include <titler/GraphicsText.h>
#include <titler/MessageBoxController.h>
#include <titler/ThumbnailRender.h>

#include <fixtures/TempRoot.h>
#include <titlemodel/ArchiveManager.h>
#include <xvfb/QtEnvironment.h>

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
#include <sstream>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

class RecordingMessages : public MessageBoxController {
public:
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
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

QString xpath(const fs::path& file, const QString& expr, bool* ok = nullptr) {
    QProcess p;
    p.start(XMLLINT, {"--xpath", expr, QString::fromStdString(file.string())});
    p.waitForFinished(30000);
    if (ok)
        *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool wellFormed(const fs::path& file) {
    QProcess p;
    p.start(XMLLINT, {"--noout", QString::fromStdString(file.string())});
    p.waitForFinished(30000);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A text object record of one run per character, in a family the panels build.
TText* textObject(int id, const std::string& text, float x, float y, float z,
                  const std::string& family = "Noto Sans") {
    TText* t = new TText();
    t->setTextObjectID(id);
    t->setText(text);
    t->setXValue(x);
    t->setYValue(y);
    t->setZValue(z);
    std::vector<TextStyle*> runs;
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
        for (int k = 0; k < 10; ++k)
            GraphicsText::LAST_KEEPED_FONT[k] = LANGUAGE_DEFAULT_FONT[k];
        GraphicsText::IS_CN_MODULE = false;
        MessageBoxController::setInstanceForTest(&messages);
        folder = root.data() / "titles";
        fs::create_directories(folder);
        scene.reset(new CanvasScene());
        scene->setSceneRect(0, 0, 1280, 720);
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
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFixedSize(1280, 720);
        view->setSceneRect(0, 0, 1280, 720);
    }
    void TearDown() override {
        stack.clear();
        scene.reset();
        window.reset();
        MessageBoxController::setInstanceForTest(nullptr);
    }
    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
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
        EXPECT_EQ(1, ArchiveManager::getInstance()->saveArchive(file.string(), &a));
        return file;
    }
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
    GraphicsText* byId(int id) const { return canvascommands::findItem(scene.get(), id); }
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
    QString fileObjects(const fs::path& file) {
        return xpath(file, "//content/@id | //content/@text | //content/@position-Z");
    }
    // The canvas's objects in the order a save lists them, in the same form.
    QString canvasObjects() {
        QStringList parts;
        for (QGraphicsItem* e : scene->enableItems()) {
            if (e->type() != GraphicsText::Type || static_cast<GraphicsText*>(e)->isParentObject())
                continue;
            GraphicsText* t = static_cast<GraphicsText*>(e);
            parts << QString("text=\"%1\"").arg(t->toPlainText())
                  << QString("id=\"%1\"").arg(t->getItemTText()->getTextObjectID())
                  << QString("position-Z=\"%1\"").arg(t->getItemTText()->getZValue());
        }
        return parts.join(' ');
    }

    testing_support::TempRootGuard root;
    fs::path folder;
    RecordingMessages messages;
    QUndoStack stack;
    std::unique_ptr<CanvasScene> scene;
    std::unique_ptr<QWidget> window;
    QGraphicsView* view = nullptr;
    std::unique_ptr<Archive> loaded;
};
} // namespace

TEST_F(CanvasSceneTest, IdsAreTheSmallestFreeAndAFifthObjectIsRefused) {
    XVFB_REQUIRE_DISPLAY();
    load(writeTitle("ids.xml", {textObject(1, "A", 100, 100, 1), textObject(2, "B", 300, 100, 2),
                                textObject(4, "D", 500, 100, 3)}));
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

    scene->slotInsertNewTextItem();
    EXPECT_EQ(4u, objects().size());
    EXPECT_EQ(2, inserted.count());
    EXPECT_EQ(1, failed.count());
    EXPECT_EQ(1, messages.count(108));

    // Deleting object 2 frees its id for the next one.
    GraphicsText* two = byId(2);
    ASSERT_NE(nullptr, two);
    scene->clearItemsSelectionAndFocus();
    stack.push(new DeleteItemCommand(scene.get(), two->getItemTText()));
    scene->slotInsertNewTextItem();
    EXPECT_EQ(2, objects().back()->getItemTText()->getTextObjectID());
}

TEST_F(CanvasSceneTest, NewObjectsCascadeFromTheCentreAlsoWithTheSafeAreaOn) {
    XVFB_REQUIRE_DISPLAY();
    // Small objects whose corner lies just up-left of a cascade point cover that point only.
    struct Case {
        int occupied;
        QPointF expected;
    } cases[] = {{0, {640, 360}}, {1, {660, 340}}, {2, {680, 320}}};
    const QPointF points[] = {{640, 360}, {660, 340}};
    for (bool safe : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(safe ? "safe area on, " : "") + std::to_string(c.occupied) + " occupied");
            std::vector<TText*> texts;
            for (int k = 0; k < c.occupied; ++k) {
                TText* t = textObject(k + 1, "x", float(points[k].x() - 2), float(points[k].y() - 2), float(k + 1));
                t->getTextItems()[0]->setFontSize(10);
                texts.push_back(t);
            }
            load(writeTitle("cascade.xml", texts));
            scene->slotDrawSafeArea(safe);
            scene->slotInsertNewTextItem();
            GraphicsText* item = objects().back();
            GraphicsText* parent = CanvasScene::getParentItem(item);
            const QPointF centre = parent->pos() + parent->boundingRect().center() - parent->boundingRect().topLeft();
            EXPECT_NEAR(c.expected.x(), centre.x(), 1e-3);
            EXPECT_NEAR(c.expected.y(), centre.y(), 1e-3);
            EXPECT_EQ(c.occupied + 1, int(item->getItemTText()->getZValue()));
            EXPECT_EQ(safe ? 4 : 0, scene->safeAreaFrames().size());
            for (QGraphicsRectItem* f : scene->safeAreaFrames())
                EXPECT_EQ(scene->topZ() + 4, f->zValue());
            scene->slotDrawSafeArea(false);
        }
    }
}
