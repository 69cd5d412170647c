#include <xvfb/QtEnvironment.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTouchDevice>
#include <QtTest/QTest>
#include <QWindow>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace xvfb {

namespace {
int gArgc = 1;
char gArg0[] = "toolkit-tests";
char* gArgv[] = {gArg0, nullptr};
QApplication* gApp = nullptr;
QTouchDevice* gTouch = nullptr;
std::string gRuntimeDir;
} // namespace

void QtEnvironment::SetUp() {
    XvfbEnvironment::SetUp();
    // Qt wants a private runtime folder and would otherwise make one in TMPDIR and leave it there.
    const char* tmp = getenv("TMPDIR");
    std::string tmpl = std::string(tmp && *tmp ? tmp : "/tmp") + "/xdg-runtime.XXXXXX";
    if (mkdtemp(tmpl.data())) {
        gRuntimeDir = tmpl;
        setenv("XDG_RUNTIME_DIR", gRuntimeDir.c_str(), 1);
    }
    if (display().empty())
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, false);
    QCoreApplication::setAttribute(Qt::AA_SynthesizeTouchForUnhandledMouseEvents, false);
    gApp = new QApplication(gArgc, gArgv);
}

void QtEnvironment::TearDown() {
    delete gApp;
    gApp = nullptr;
    gTouch = nullptr; // Qt owns registered devices
    if (!gRuntimeDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(gRuntimeDir, ec);
        gRuntimeDir.clear();
    }
    XvfbEnvironment::TearDown();
}

QTouchDevice* QtEnvironment::touchDevice() {
    if (!gTouch)
        gTouch = QTest::createTouchDevice(QTouchDevice::TouchScreen);
    return gTouch;
}

QImage grabScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QImage();
    return screen->grabWindow(0).toImage();
}

QString xdotool(const QStringList& arguments) {
    QProcess p;
    p.start(QStringLiteral("xdotool"), arguments);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QRect xdotoolWindowGeometry(unsigned long window) {
    const QString out = xdotool({QStringLiteral("getwindowgeometry"), QString::number(window)});
    const auto pos = QRegularExpression(QStringLiteral("Position: (-?\\d+),(-?\\d+)")).match(out);
    const auto size = QRegularExpression(QStringLiteral("Geometry: (\\d+)x(\\d+)")).match(out);
    if (!pos.hasMatch() || !size.hasMatch())
        return QRect();
    return QRect(pos.captured(1).toInt(), pos.captured(2).toInt(), size.captured(1).toInt(), size.captured(2).toInt());
}

} // namespace xvfb
