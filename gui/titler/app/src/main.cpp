// The titler process VX2Titler: builds its one window hidden (the window opens the titler's endpoint
// and the clients of the other processes), places it on its screen and waits for a request of the
// main panel or the sub panel. A termination signal ends it in order once the title pictures are
// written.
#include <titlerapp/TitlerViews.h>
#include <titlerapp/TitlerWindow.h>

#include <titler/PictureThread.h>
#include <titler/TitlerServiceClients.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXFonts.h>
#include <vxtoolkit/VXLabelDump.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/IPathManagerEx.h>
#include <cmnfw/SystemSignalHandler.h>
#include <cmnfw/Utf8.h>
#include <ptc/ModuleId.h>

#include <j4sys.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QStringList>

#include <X11/Xlib.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <mutex>

namespace {

TitlerWindow* pMainWindow = nullptr;

std::mutex gConsole;
void consoleLog(int, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gConsole);
    std::printf("LOG %s\n", line);
    std::fflush(stdout);
}

// Runs on the GUI thread (the signal handler only wakes the signal pipe), so the wait for the picture
// thread keeps the event loop running: the window, all windows, then the loop.
void onSystemSingleCaught() {
    if (!pMainWindow)
        return;
    pMainWindow->whenPicturesWritten("termination", [] {
        if (pMainWindow)
            pMainWindow->close();
        QApplication::closeAllWindows();
        QCoreApplication::quit();
    });
}

void setTextLocale() {
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    if (!codeset || std::strcmp(codeset, "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

int main(int argc, char* argv[]) {
    setTextLocale();
    // For a developer's terminal and the tests: every log line also on standard output.
    if (std::getenv("TITLER_HOST_LOG"))
        j4sys_set_log_hook(&consoleLog, nullptr);
    PTC::applyTestIdentityBase();
    XInitThreads();

    QApplication app(argc, argv);
    // Qt set every locale category from the environment; numbers are written the "C" way.
    std::setlocale(LC_NUMERIC, "C");
    app.setObjectName(QStringLiteral("Titler"));
    APPEventFilter::configure(QStringLiteral("TitlerToolEventFilter"),
                              TitlerAPPEventFilterController::getInstance());
    APPEventFilter::instance();
    // The toolkit's and the titler's images are compiled in and register themselves when the program
    // loads; the panel's font families come from the installed font folder.
    VXFonts::registerFolder(VXFonts::installedFolder());
    VXLabelDump::install(QStringLiteral("VX2Titler"));

    QStringList arguments = app.arguments();
    arguments.removeFirst();

    registerSystemSignalHandler(&onSystemSingleCaught, "VX2Titler", false);
    QSocketNotifier signalPipe(systemSignalFd(), QSocketNotifier::Read);
    QObject::connect(&signalPipe, &QSocketNotifier::activated, [] { runPendingSignalCallback(); });

    // The views the window builds by name; the text tools need the event filter configured above.
    TitlerViews::registerBuiltViews();
    pMainWindow = new TitlerWindow(true, nullptr);
    const QSize size = pMainWindow->size();
    pMainWindow->setGeometry(
        QRect(arguments.contains(QStringLiteral("-right")) ? QPoint(1280, 0) : QPoint(0, 0), size));
    pMainWindow->setRealClose(false);
    pMainWindow->setVisible(false);

    // Before any title is saved: picture twins a cut left between their writing and their renaming
    // are no title's pictures. (The window has set up the system library the folders are read with.)
    int removed = 0;
    if (IPathManagerEx* paths = IPathManagerEx::getInstance())
        for (const std::wstring& folder : {paths->getTitleResourcesPath(), paths->getTitlerTemplatesPath()}) {
            std::string narrow;
            if (!folder.empty() && utf8::ws2s(folder, narrow))
                removed += PictureThread::removeTemporaries(narrow);
        }
    LOG_EVENT(6, "Titler", 211, "%d picture files of title saves cut short removed", removed);

    const int result = app.exec();
    if (pMainWindow) {
        TitlerWindow* window = pMainWindow;
        pMainWindow = nullptr;
        delete window;
    }
    return result;
}
