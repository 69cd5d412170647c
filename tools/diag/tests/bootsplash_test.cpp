// bootsplash on the test's X server: the logos on both screens, the progress picture only at
// start-up, the pointer parked at the main screen's corner, the end on a double-click; and the
// messages for pictures that cannot be read.
#include "QtDiagTest.h"
#include <bootsplash/MainWindow.h>

#include <fixtures/TempRoot.h>

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QStringList>
#include <fstream>

namespace {

class Splash : public testing_support::TempRoot {};

struct ShotCase {
    const char* name;
    std::vector<std::string> args;
    bool progress;
};

TEST_F(Splash, LogosAndTheProgressPicture) {
    XVFB_REQUIRE_DISPLAY();
    const ShotCase cases[] = {{"start-up", {}, true},
                              {"shutdown", {"--shutdown"}, false},
                              {"shutdown inside an argument", {"x--shutdownx"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        diagtest::Child child;
        std::vector<std::string> argv = {BOOTSPLASH_EXE};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        ASSERT_TRUE(child.start(argv));
        QImage shot;
        const QRect logo2(710, 1404, 500, 120);
        // The X server's own root pattern is not black: the window stands once the ground is black and
        // the sub screen's logo shows.
        ASSERT_TRUE(diagtest::qtWaitUntil([&] {
            shot = xvfb::grabScreen();
            return diagtest::anyNonBlack(shot, logo2) &&
                   !diagtest::anyNonBlack(shot, QRect(0, 1100, 700, 300));
        })) << "the splash never showed";
        shot.save(QString::fromStdString((tempRoot.root() / "splash.png").string()));
        EXPECT_TRUE(diagtest::anyNonBlack(shot, QRect(710, 480, 500, 120))) << "main screen's logo";
        EXPECT_FALSE(diagtest::anyNonBlack(shot, QRect(1300, 1300, 600, 500))) << "black around the logos";
        // A lit segment of the progress ring, above the main screen's logo.
        EXPECT_EQ(c.progress, shot.pixelColor(991, 181) == QColor(Qt::white));
        EXPECT_EQ(c.progress, diagtest::anyNonBlack(shot, QRect(500, 100, 200, 200)));
        QString where = xvfb::xdotool({QStringLiteral("getmouselocation")});
        EXPECT_TRUE(where.startsWith(QStringLiteral("x:1919 y:1079"))) << where.toStdString();
        diagtest::run({"xdotool", "mousemove", "960", "900", "click", "--repeat", "2", "--delay", "80", "1"});
        EXPECT_EQ(0, child.wait());
    }
}

TEST(SplashFont, KdtMediumResolvesToThePanelsKdt) {
    MainWindow::useMakerFont(QStringLiteral(VX_FONTS_DIR));
    MainWindow w;
    w.ensurePolished();
    EXPECT_EQ(QStringLiteral("KDT"), QFontInfo(w.font()).family());
}

struct Captured {
    static inline QStringList critical;
    static void handler(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg)
            critical << text;
    }
};

TEST_F(Splash, PicturesThatCannotBeRead) {
    auto broken = tempRoot.root() / "broken.png";
    std::ofstream(broken, std::ios::binary) << "\x89PNG\r\n\x1a\nnot really a picture";
    Captured::critical.clear();
    QtMessageHandler old = qInstallMessageHandler(Captured::handler);
    QImage missing = MainWindow::loadImage(QString::fromStdString((tempRoot.root() / "none.png").string()));
    QImage damaged = MainWindow::loadImage(QString::fromStdString(broken.string()));
    qInstallMessageHandler(old);
    EXPECT_TRUE(missing.isNull());
    EXPECT_TRUE(damaged.isNull());
    ASSERT_EQ(2, Captured::critical.size());
    EXPECT_EQ(QStringLiteral("\"%1\": can't load image")
                  .arg(QString::fromStdString((tempRoot.root() / "none.png").string())),
              Captured::critical[0]);
    EXPECT_EQ(QStringLiteral("\"%1\": corrupted image").arg(QString::fromStdString(broken.string())),
              Captured::critical[1]);
}

} // namespace
