// The canvas view's touch-to-mouse translation and the picture item, on the private X server: touches
// from QTest's touch screen reach the view, a scene journals the mouse events it gets. The double
// click interval runs on the toolkit's tick source, moved by hand.
#include <titler/GraphicsPixmap.h>
#include <titler/GraphicsView.h>

#include <vxtoolkit/VXTickSource.h>
#include <xvfb/QtEnvironment.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QPainter>
#include <QtTest/QTest>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// Feeds synthetic touches to a view and compares, as ordered strings, the mouse events that reach
// its scene; a separate test checks a picture item's path, bounds and pixels. The journalling
// scene records events without handling them, and the fixture writes the view's deleteEmptyItem
// signal into the same journal, so the order between signals and events is checked too. Time for
// the double click moves by ticks.advance() alone. The display environment is registered during
// static initialisation because googletest needs it before the tests run, and googletest then owns
// it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

class JournalScene : public QGraphicsScene {
public:
    std::vector<std::string> journal;

protected:
    // Positions are cut to whole numbers. An entry reads "press 50,60 L", where L means that the
    // event names the left button; the view is expected to name it on moves as well.
    void note(const char* what, QGraphicsSceneMouseEvent* e) {
        journal.push_back(std::string(what) + " " + std::to_string(int(e->scenePos().x())) + "," +
                          std::to_string(int(e->scenePos().y())) +
                          (e->button() == Qt::LeftButton ? " L" : ""));
    }
    // None of these handlers calls the base class, so no item can take the mouse and change what
    // is delivered next.
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override { note("press", e); }
    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override { note("move", e); }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override { note("release", e); }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* e) override { note("double", e); }
};

class GraphicsViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene rectangle equals the view's fixed size, and with no border or scroll bars a
        // touch at 50,60 is also 50,60 in the scene.
        scene.setSceneRect(0, 0, 400, 300);
        view.reset(new GraphicsView(&scene));
        view->setStyleSheet("background-color:transparent; border:0");
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setFixedSize(400, 300);
        QObject::connect(view.get(), &GraphicsView::deleteEmptyItem,
                         [this] { scene.journal.push_back("deleteEmptyItem"); });
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get(), 30000));
    }
    // Each QTest sequence is sent when its temporary is destroyed at the end of the statement, so
    // press and release arrive as two separate events.
    void tap(QPoint at) {
        QTest::touchEvent(view->viewport(), xvfb::QtEnvironment::touchDevice())
            .press(0, at, view->viewport());
        QTest::touchEvent(view->viewport(), xvfb::QtEnvironment::touchDevice())
            .release(0, at, view->viewport());
    }
    // Keeps the part before the first space. An entry without one, such as deleteEmptyItem, is
    // kept whole because find() returns npos.
    std::vector<std::string> kinds() const {
        std::vector<std::string> out;
        for (const std::string& e : scene.journal)
            out.push_back(e.substr(0, e.find(' ')));
        return out;
    }

    // Declared before the view, so the tick source and the scene outlive it on destruction.
    VXTickSource ticks;
    JournalScene scene;
    std::unique_ptr<GraphicsView> view;
};
} // namespace

TEST_F(GraphicsViewTest, QuickSecondTouchIsADoubleClickAndTheThirdAPressAgain) {
    XVFB_REQUIRE_DISPLAY();
    tap({50, 60});
    // 200 lies within the double click interval. The third tap is also 200 after the second but
    // counts as a press, since the second has already completed the double click.
    ticks.advance(200);
    tap({52, 61});
    ticks.advance(200);
    tap({54, 62});
    EXPECT_EQ(kinds(),
              (std::vector<std::string>{"press", "deleteEmptyItem", "release", "double", "deleteEmptyItem",
                                        "release", "press", "deleteEmptyItem", "release"}));
    EXPECT_EQ(scene.journal[0], "press 50,60 L");
    EXPECT_EQ(scene.journal[3], "double 52,61 L");
}

TEST_F(GraphicsViewTest, TouchesFurtherApartThanTheIntervalArePresses) {
    XVFB_REQUIRE_DISPLAY();
    tap({50, 60});
    ticks.advance(400);
    EXPECT_FALSE(view->clickTimerRunning());
    tap({50, 60});
    EXPECT_EQ(kinds(), (std::vector<std::string>{"press", "deleteEmptyItem", "release", "press",
                                                 "deleteEmptyItem", "release"}));
}

TEST_F(GraphicsViewTest, MovesCountOnlyBeyondTheDragDistanceFromThePress) {
    XVFB_REQUIRE_DISPLAY();
    // The first small move is 1 pixel right and 1 down, so the drag distance must exceed 2 for it
    // to count as no move.
    ASSERT_GT(QApplication::startDragDistance(), 2);
    // With Qt's usual drag distance of 10 this is 15, so the touch goes to x 115 and is certain to
    // count.
    const int far = QApplication::startDragDistance() + 5;
    QWidget* vp = view->viewport();
    auto touch = [vp] { return QTest::touchEvent(vp, xvfb::QtEnvironment::touchDevice()); };
    touch().press(0, QPoint(100, 100), vp);
    touch().move(0, QPoint(101, 101), vp);
    touch().move(0, QPoint(100 + far, 100), vp);
    // Far from the last point but 1 pixel from the press, so no second move is expected: the
    // distance is measured from the press.
    touch().move(0, QPoint(100, 101), vp);
    touch().release(0, QPoint(100, 101), vp);
    EXPECT_EQ(scene.journal,
              (std::vector<std::string>{"press 100,100 L", "move " + std::to_string(100 + far) + ",100 L",
                                        "deleteEmptyItem", "release 100,101 L"}));
    // Only the first finger counts.
    scene.journal.clear();
    // Passes the double click interval, so the next touch starts as a plain press.
    ticks.advance(400);
    // The second finger travels 50 pixels both ways, well past the drag distance, yet must leave
    // no entry while the first one rests.
    touch().press(0, QPoint(10, 10), vp).press(1, QPoint(200, 200), vp);
    touch().move(0, QPoint(10, 10), vp).move(1, QPoint(250, 250), vp);
    touch().release(0, QPoint(10, 10), vp).release(1, QPoint(250, 250), vp);
    EXPECT_EQ(scene.journal,
              (std::vector<std::string>{"press 10,10 L", "deleteEmptyItem", "release 10,10 L"}));
}

TEST(GraphicsPixmapTest, KeepsItsPathAndDrawsOnlyItsPicture) {
    EXPECT_EQ(GraphicsPixmap::Type, 65556);
    GraphicsPixmap missing("/no/such/picture.png");
    EXPECT_EQ(missing.type(), 65556);
    EXPECT_TRUE(missing.boundingRect().isEmpty());
    EXPECT_EQ(missing.getPixmapPath(), "/no/such/picture.png");

    const char* tmp = getenv("TMPDIR");
    // The process id keeps test runs side by side from writing the same file; an unset or empty
    // TMPDIR falls back to /tmp.
    const std::string path =
        std::string(tmp && *tmp ? tmp : "/tmp") + "/titler-pixmap-" + std::to_string(getpid()) + ".png";
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    ASSERT_TRUE(picture.save(QString::fromStdString(path)));
    QGraphicsScene scene;
    auto* item = new GraphicsPixmap(QString::fromStdString(path), nullptr, &scene);
    // Removed before the item is measured and drawn, so the picture must have been read in the
    // constructor.
    std::filesystem::remove(path);
    EXPECT_EQ(item->scene(), &scene);
    EXPECT_EQ(item->boundingRect(), QRectF(0, 0, 40, 30));
    EXPECT_FALSE(item->flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(item->flags() & QGraphicsItem::ItemIsSelectable);
    item->setSelected(true);
    QImage out(60, 50, QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter painter(&out);
    // Source and target have the same size, so one output pixel is one scene unit and the picture
    // covers 0,0 to 39,29.
    scene.render(&painter, QRectF(0, 0, 60, 50), QRectF(0, 0, 60, 50));
    painter.end();
    // The picture, and no selection frame around it even when selected.
    EXPECT_EQ(out.pixel(0, 0), qRgb(10, 200, 30));
    // The last corner of the 40 by 30 picture: a selection frame would show at the edge first.
    EXPECT_EQ(out.pixel(39, 29), qRgb(10, 200, 30));
    EXPECT_EQ(out.pixel(20, 15), qRgb(10, 200, 30));
}
