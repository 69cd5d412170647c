#include <xvfb/QtEnvironment.h>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTouchDevice>
#include <QtTest/QTest>
#include <QWindow>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

namespace xvfb {

namespace {
int gArgc = 1;
char gArg0[] = "toolkit-tests";
char* gArgv[] = {gArg0, nullptr};
QApplication* gApp = nullptr;
QTouchDevice* gTouch = nullptr;
std::string gRuntimeDir;

// The X event reader (a thread the application starts as it connects) reads the environment as it
// begins, to make its event dispatcher, and names itself right after. The scheduler may start it late
// on a loaded machine, as late as the first case; a case that then adds a name to the environment has
// glibc move the environment's array and free the old one under that read, which crashes the reader.
// The cases start once the reader has its name (a bounded wait: a reader that never shows only keeps
// the wait from helping).
constexpr auto kReaderWait = std::chrono::seconds(10);

bool eventReaderNamed() {
    std::error_code ec;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name;
        std::getline(std::ifstream(it->path() / "comm"), name);
        if (name == "QXcbEventQueue")
            return true;
    }
    return false;
}

void waitForEventReader() {
    const auto until = std::chrono::steady_clock::now() + kReaderWait;
    while (!eventReaderNamed() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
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
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        waitForEventReader();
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
