// The sub panel process: the second touch screen's GUI, serving the other panels on its endpoint.
#include <subpanelshell/SubAPPEventFilterController.h>
#include <subpanelshell/SubMainController.h>

#include <subpanelwindow/SubMainWindow.h>
#include <subpanelwindow/SubPanelViews.h>

#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXDialogs.h>
#include <vxtoolkit/VXFonts.h>
#include <vxtoolkit/VXLabelDump.h>

#include <cmnfw/ILogManager.h>
#include <cmnfw/SystemSignalHandler.h>
#include <ptc/ModuleId.h>

#include <j4sys.h>

#include <QApplication>
#include <QSocketNotifier>
#include <QStringList>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {
std::mutex gConsole;
void consoleLog(int, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gConsole);
    std::printf("LOG %s\n", line);
    std::fflush(stdout);
}

// Runs on the GUI thread (the handler only wakes the signal pipe): a termination signal closes the
// sub panel the way a power-off does.
void onSystemSingleCaught() {
    if (SubMainController* main = SubMainController::getInstance())
        main->closeSubPanelProcess();
    QCoreApplication::quit();
}
} // namespace

int main(int argc, char* argv[]) {
    // For a developer's terminal and the tests: every log line also on standard output.
    if (std::getenv("SUBPANEL_HOST_LOG"))
        j4sys_set_log_hook(&consoleLog, nullptr);
    INIT_LOGGING(L"VX2SubPanel");
    PTC::applyTestIdentityBase();
    registerSystemSignalHandler(&onSystemSingleCaught, "VX2SubPanel", false);
    XInitThreads();

    QApplication app(argc, argv);
    app.setObjectName("SubPanel");
    // The filter, its process lock object and the event-filter controller exist from here on.
    APPEventFilter::configure(QStringLiteral("SubPanelEventFilter"),
                              ISubAPPEventFilterController::getInstance());
    APPEventFilter::instance();
    QSocketNotifier signalPipe(systemSignalFd(), QSocketNotifier::Read);
    QObject::connect(&signalPipe, &QSocketNotifier::activated, [] { runPendingSignalCallback(); });
    // The panel's font families ("KDT" and the others the language picks) come from the installed font
    // folder: without them Qt falls back to a wider face and the pages' texts overrun their boxes.
    VXFonts::registerFolder(VXFonts::installedFolder());
    VXLabelDump::install(QStringLiteral("VX2SubPanel"));

    QStringList arguments = app.arguments();
    arguments.removeFirst();

    // The views' pages go into the window's page table before the window makes its pages.
    SubPanelViews::registerPages();
    auto* window = new SubMainWindow();
    window->setAttribute(Qt::WA_NativeWindow);
    if (arguments.contains("-right"))
        window->move(1920, 0);
    else if (arguments.contains("-down"))
        window->move(320, 1080);
    window->show();
    QRect frame = window->geometry();
    VXDialog::SetCenterPoint(frame.left() + frame.width() / 2, frame.top() + frame.height() / 2);

    int result = app.exec();
    delete window;
    UNINIT_LOGGING();
    return result;
}
