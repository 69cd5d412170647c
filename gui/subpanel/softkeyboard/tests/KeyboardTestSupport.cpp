/*
 * Restarts the system log and the logging around each test, catches the system-log lines in one
 * process-wide list and reads the operation log back from the temporary root. Beside the fixture
 * stand helpers that count key map announcements on a separate X connection, run programs, wait on
 * the event loop and save pictures.
 */
#include "KeyboardTestSupport.h"

#include <cmnfw/ILogManager.h>
#include <vxtoolkit/VXFonts.h>

#include <j4sys.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace skbtest {

namespace {
// The initializer runs before main, so the environment is registered before the tests start;
// googletest takes ownership of it.
const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);
QStringList gSystemLog;

void catchLine(int, const char* line, void*) {
    gSystemLog << QString::fromUtf8(line);
}
} // namespace

QStringList KeyboardTest::systemLog() {
    return gSystemLog;
}

void KeyboardTest::SetUp() {
    j4sys_exit();
    j4sys_init();
    // The list outlives a test, so it is emptied here, or lines of the previous test would count.
    gSystemLog.clear();
    j4sys_set_log_hook(&catchLine, nullptr);
    INIT_LOGGING(L"softkeyboard");
    static bool fonts = false;
    if (!fonts) {
        VXFonts::registerFolder(QStringLiteral(SKB_FONTS_DIR));
        fonts = true;
    }
}

void KeyboardTest::TearDown() {
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_exit();
    j4sys_set_log_hook(nullptr, nullptr);
}

QStringList KeyboardTest::operationLog() const {
    QFile f(QString::fromStdString(tempRoot.sys("/var/log/j4_ope.log").string()));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

KeyMapObserver::KeyMapObserver() {
    // Without the keyboard extension the library hands the core announcements on as they come.
    XkbIgnoreExtension(True);
    mDisplay = XOpenDisplay(xvfb::XvfbEnvironment::display().c_str());
}

KeyMapObserver::~KeyMapObserver() {
    if (mDisplay)
        XCloseDisplay(mDisplay);
}

int KeyMapObserver::changes() {
    // Without a connection the answer is 0, the same as for no changes; connected() tells the two
    // apart.
    if (!mDisplay)
        return 0;
    // After the round trip every announcement of a change made before this call is in the queue.
    XSync(mDisplay, False);
    int seen = 0;
    while (XPending(mDisplay) > 0) {
        XEvent e;
        XNextEvent(mDisplay, &e);
        seen += e.type == MappingNotify;
    }
    return seen;
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.start(program, arguments);
    // A program that cannot start or runs longer than 30 seconds gives a null string, which
    // callers see as empty output.
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer guard;
    guard.start();
    // The condition is tried first, so one that already holds returns without running the event
    // loop.
    while (!condition()) {
        if (guard.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

void keepPicture(const QImage& image, const QString& name) {
    const QByteArray dir = qgetenv("VX_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace skbtest
