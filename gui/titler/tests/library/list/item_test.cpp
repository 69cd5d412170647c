// The saved-title row and its menus: how a title's texts fill the four lines, the picture over the
// chequer, the dragged copy's look, and the menu entries with their action types.
#include "ListTestSupport.h"

#include <titler/ArchiveItem.h>
#include <titler/ArchiveMenu.h>

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QLabel>
#include <QtTest/QTest>

#include <memory>

using namespace listtest;

namespace {
// One X server and application, then the back-end peer, for every test of this program.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);
const auto* const kBackEnd = ::testing::AddGlobalTestEnvironment(new BackEndEnvironment);

class ItemTest : public ::testing::Test {
protected:
    void SetUp() override { loadFonts(); }
    QStringList lines(ArchiveItem& item) {
        QStringList out;
        for (QLabel* l : item.labels())
            out << l->text();
        return out;
    }
    testing_support::TempRootGuard mRoot;
};
} // namespace

TEST_F(ItemTest, TextsFillTheFourLines) {
    const QString ellipsis = QString(QChar(0x2026));
    const std::string longText =
        "The evening news tonight brings the weather for the whole region and then the sports results "
        "of the afternoon matches with interviews from the players and the coaches of both teams";
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> texts;
        QStringList expected; // empty: checked by the long-text rule below
    } cases[] = {
        {"fits on one line", {{1, "Headline"}}, {"Headline", "", "", ""}},
        {"white space simplified", {{1, "  Big \t  News\n here  "}}, {"Big News here", "", "", ""}},
        {"ids 7 2 9 2 1 shown sorted, fifth dropped",
         {{7, "seven"}, {2, "two-a"}, {9, "nine"}, {2, " two-b "}, {1, "one"}},
         {"one", "two-a", "two-b", "seven"}},
        {"no texts", {}, {"", "", "", ""}},
        {"long text spreads", {{1, longText}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Archive> title(makeTitle((mRoot.root() / "T.xml").string(), c.texts));
        ArchiveItem item(title.get());
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(lines(item), c.expected);
            continue;
        }
        const QStringList l = lines(item);
        ASSERT_EQ(l.size(), 4);
        const QString simplified = QString::fromStdString(longText).simplified();
        // Lines 1 to 3 are consecutive pieces without an ellipsis; line 4 goes on and ends in one.
        QString joined;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(l[i].isEmpty());
            EXPECT_FALSE(l[i].endsWith(ellipsis)) << l[i].toStdString();
            joined += l[i];
        }
        ASSERT_TRUE(l[3].endsWith(ellipsis)) << l[3].toStdString();
        joined += l[3].chopped(1);
        EXPECT_TRUE(simplified.startsWith(joined)) << joined.toStdString();
        EXPECT_LT(joined.size(), simplified.size());
        // Each line holds at least as much as fits the line's width.
        QFontMetrics m(item.labels()[0]->font());
        EXPECT_GT(m.horizontalAdvance(l[0] + simplified.mid(l[0].size(), 3)), item.labels()[0]->width());
    }
}

TEST_F(ItemTest, ListAndTemplateModesHaveTheirSizesAndChildren) {
    std::unique_ptr<Archive> title(makeTitle((mRoot.root() / "T.xml").string(), {{1, "x"}}));
    ArchiveItem list(title.get());
    EXPECT_EQ(list.size(), QSize(505, 139));
    ASSERT_NE(list.getLeftChild(), nullptr);
    EXPECT_EQ(list.getLeftChild()->geometry(), QRect(3, 2, 240, 135));
    ASSERT_NE(list.getRightChild(), nullptr);
    EXPECT_EQ(list.getRightChild()->geometry(), QRect(250, 2, 254, 135));
    EXPECT_EQ(list.labels()[0]->size(), QSize(254, 33));

    ArchiveItem tmpl(ArchiveItem::TEMPLATE_MODE, title.get());
    EXPECT_EQ(tmpl.size(), QSize(254, 139));
    EXPECT_EQ(tmpl.getLeftChild(), nullptr);
    ASSERT_NE(tmpl.getRightChild(), nullptr);
    EXPECT_EQ(tmpl.getRightChild()->objectName(), "mTextWidget");
    EXPECT_EQ(tmpl.labels()[0]->size(), QSize(250, 24));
    EXPECT_EQ(tmpl.labels()[0]->text(), "x");

    // Made without its children: nothing shows until they are built.
    ArchiveItem later(ArchiveItem::LIST_MODE, title.get());
    EXPECT_EQ(later.getLeftChild(), nullptr);
    EXPECT_TRUE(later.labels().isEmpty());
    later.initArchiveItemChildWidget();
    EXPECT_NE(later.getLeftChild(), nullptr);
    EXPECT_EQ(later.labels()[0]->text(), "x");
}

TEST_F(ItemTest, PictureLiesOnTheChequerAndANewOneReplacesIt) {
    XVFB_REQUIRE_DISPLAY();
    // Left half red and opaque, right half transparent: the chequer shows through there.
    QImage half(240, 135, QImage::Format_ARGB32);
    half.fill(Qt::transparent);
    for (int y = 0; y < 135; ++y)
        for (int x = 0; x < 120; ++x)
            half.setPixelColor(x, y, QColor(255, 0, 0));
    half.save(QString::fromStdString((mRoot.root() / "T_240.png").string()));
    std::unique_ptr<Archive> title(makeTitle((mRoot.root() / "T.xml").string(), {{1, "x"}}));
    title->setThumbnailSmall("T_240.png");
    ArchiveItem item(title.get());
    item.setStyleSheet(UN_OPERATE_AND_UN_SELECT_STATE);
    item.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&item, 30000));
    QImage shot = item.grab().toImage();
    EXPECT_EQ(shot.pixelColor(3 + 60, 2 + 60), QColor(255, 0, 0));
    // The chequer is a tile of two greys.
    auto chequer = [](QColor c) { return c == QColor(0x99, 0x99, 0x99) || c == QColor(0xcc, 0xcc, 0xcc); };
    EXPECT_TRUE(chequer(shot.pixelColor(3 + 180, 2 + 60)))
        << shot.pixelColor(3 + 180, 2 + 60).name().toStdString();

    writePng(mRoot.root() / "green.png", QColor(0, 200, 0));
    item.updateContents(QImage(QString::fromStdString((mRoot.root() / "green.png").string())));
    item.updateLeftChild(QImage(QString::fromStdString((mRoot.root() / "green.png").string())));
    EXPECT_EQ(item.pictureScene()->items().size(), 1);
    shot = item.grab().toImage();
    EXPECT_EQ(shot.pixelColor(3 + 60, 2 + 60), QColor(0, 200, 0));
    EXPECT_EQ(shot.pixelColor(3 + 180, 2 + 60), QColor(0, 200, 0));

    // A missing picture leaves only the chequer.
    std::unique_ptr<Archive> bare(makeTitle((mRoot.root() / "U.xml").string(), {{1, "x"}}));
    bare->setThumbnailSmall("missing_240.png");
    ArchiveItem empty(bare.get());
    empty.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&empty, 30000));
    const QImage bareShot = empty.grab().toImage();
    EXPECT_TRUE(chequer(bareShot.pixelColor(3 + 60, 2 + 60)))
        << bareShot.pixelColor(3 + 60, 2 + 60).name().toStdString();
}

TEST_F(ItemTest, DraggedCopyCarriesTheBorderAndItsOwnTitle) {
    std::unique_ptr<Archive> title(makeTitle((mRoot.root() / "T.xml").string(), {{1, "copy me"}}));
    QWidget parent;
    for (bool selected : {true, false}) {
        SCOPED_TRACE(selected);
        auto* item = new ArchiveItem(title.get(), &parent);
        item->setSelected(selected);
        std::unique_ptr<VXBaseItemWidget> c(item->clone());
        auto* copy = qobject_cast<ArchiveItem*>(c.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->styleSheet(),
                  QString(selected ? OPERATE_AND_SELECT_STATE : OPERATE_AND_UN_SELECT_STATE));
        EXPECT_NE(copy->getArchiveData(), title.get());
        EXPECT_EQ(copy->getArchiveDataPath(), title->getPath());
        EXPECT_EQ(copy->parentWidget(), &parent);
        EXPECT_EQ(copy->labels()[0]->text(), "copy me");
    }
}

TEST_F(ItemTest, MenusCarryTheirEntriesInOrder) {
    ArchiveMenu menu;
    UserTemplateMenu user;
    const QStringList texts{"Create New", "Copy", "Paste", "Delete", "Save as Template"};
    const QStringList userTexts{"Create New", "Copy", "Paste", "Delete", "Add Template"};
    const std::vector<int> types{0, 1, 2, 3, 5};
    ASSERT_EQ(menu.actions().size(), 5);
    ASSERT_EQ(user.actions().size(), 5);
    for (int i = 0; i < 5; ++i) {
        auto* a = qobject_cast<ArchiveAction*>(menu.actions()[i]);
        auto* u = qobject_cast<ArchiveAction*>(user.actions()[i]);
        ASSERT_TRUE(a && u);
        EXPECT_EQ(a->text(), texts[i]);
        EXPECT_EQ(a->getActionType(), types[i]);
        EXPECT_EQ(u->text(), userTexts[i]);
        EXPECT_EQ(u->getActionType(), types[i]);
    }
    EXPECT_EQ(user.font().family(), "KDT");
    EXPECT_EQ(user.font().pixelSize(), 28);
}
