// The main panel process: the operator's touch screen, served on its endpoint by the back-end's
// callbacks. The window is built hidden and shown by the main controller once the back-end's first
// current status has arrived.
#include <mainpanelshell/IMainController.h>
#include <mainpanelshell/MainPanelFactory.h>
#include <mainpanelshell/MainPanelViews.h>
#include <mainpanelshell/MainWindow.h>

#include <mainpanelcontrollers/IMainAPPEventFilterController.h>
#include <mainpanelcontrollers/UIEventBridges.h>
#include <mainpanelvideo/GPUVideoUIController.h>

#include <mainpanellists/SceneInputWidget.h>
#include <mainpanellists/VXMediaDialog.h>
#include <mainpanellists/VXSourceDialog.h>

#include <mainpanelmainoption/MainOptionView.h>
#include <mainpaneloptions/AuxOptionView.h>
#include <mainpaneloptions/LogoOptionView.h>
#include <mainpaneloptions/TitleOptionView.h>

#include <vxlock/APPEventFilter.h>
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

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <mutex>
#include <syslog.h>

namespace {

std::mutex gConsole;
void consoleLog(int, const char* line, void*) {
    std::lock_guard<std::mutex> lock(gConsole);
    std::printf("LOG %s\n", line);
    std::fflush(stdout);
}

// Runs on the GUI thread (the handler only wakes the signal pipe): SIGINT and SIGTERM close the
// window as a power-off does, drop whatever is still queued and end the process with status 0.
void onSystemSingleCaught() {
    if (IMainController* main = IMainController::getInstance())
        main->closeMainWindowProcess();
    QApplication::closeAllWindows();
    QCoreApplication::removePostedEvents(nullptr, 0);
    // Qt 5.15 marks flush() deprecated (Qt 6 drops it); it still hands what is queued to the X server.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    QCoreApplication::flush();
#pragma GCC diagnostic pop
    std::fflush(nullptr);
    std::exit(0);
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
    if (std::getenv("MAINPANEL_HOST_LOG"))
        j4sys_set_log_hook(&consoleLog, nullptr);
    PTC::applyTestIdentityBase();
    registerSystemSignalHandler(&onSystemSingleCaught, "VX2MainPanel", false);
    XInitThreads();

    // The GL views and the widgets that hold them are X windows of their own; their siblings stay
    // drawn in their parents (none of them lies over a view). Made native too, as Qt does by default,
    // the panel made 99 X windows at its start, each a few round trips to the X server, where 47 now.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
    QApplication app(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    app.setObjectName(QStringLiteral("MainPanel"));
    // The filter's cross-process lock object follows the other panels' locks and reports the panel's
    // own through the application-event-filter controller (registered with the back-end's relay later,
    // when the main controller starts the services).
    APPEventFilter::configure(QStringLiteral("MainPanelEventFilter"), IMainAPPEventFilterController::getInstance());
    APPEventFilter::instance();
    QSocketNotifier signalPipe(systemSignalFd(), QSocketNotifier::Read);
    QObject::connect(&signalPipe, &QSocketNotifier::activated, [] { runPendingSignalCallback(); });
    // The toolkit's skin images are compiled in and register themselves when the program loads; the
    // panel's font families come from the installed font folder.
    VXFonts::registerFolder(VXFonts::installedFolder());
    VXLabelDump::install(QStringLiteral("VX2MainPanel"));

    QStringList arguments = app.arguments();
    arguments.removeFirst();
    INIT_LOGGING(L"VX2MainPanel");

    // The panes live in libraries that build on the window; the window builds them at their places.
    MainPanelViews::setMaker(MainPanelViews::SceneInput, [](QGLWidget* share, QFont* font, QWidget* parent) {
        return new SceneInputWidget(share, font, parent);
    });
    MainPanelViews::setMaker(MainPanelViews::Option, [](QGLWidget* share, QFont* font, QWidget* parent) {
        return new MainOptionView(share, font, parent);
    });
    // The option pane's logo, title and AUX panes, which it makes by name.
    MainPanelViews::setOptionPaneMaker(MainPanelViews::Logo1, [](QGLWidget*, QFont* font, QWidget* parent) {
        return new Logo1OptionView(font, parent);
    });
    MainPanelViews::setOptionPaneMaker(MainPanelViews::Logo2, [](QGLWidget*, QFont* font, QWidget* parent) {
        return new Logo2OptionView(font, parent);
    });
    MainPanelViews::setOptionPaneMaker(MainPanelViews::Title1, [](QGLWidget* share, QFont* font, QWidget* parent) {
        return new Title1OptionView(share, font, parent);
    });
    MainPanelViews::setOptionPaneMaker(MainPanelViews::Title2, [](QGLWidget* share, QFont* font, QWidget* parent) {
        return new Title2OptionView(share, font, parent);
    });
    MainPanelViews::setOptionPaneMaker(MainPanelViews::Aux, [](QGLWidget* share, QFont* font, QWidget* parent) {
        return new AuxOptionView(share, font, parent);
    });

    // The hardware TAKE key takes nothing while the pane's add-source or media-file dialog is open.
    MainPanelViews::setAddDialogOpen([] { return VXSourceDialog::DialogIsShow() || VXMediaDialog::DialogIsShow(); });

    // The tracking library's two bridges live with the controllers, which build on the renderer binding;
    // the binding starts them after each start of the renderer (the window may start it early, in the
    // system format of the last run, before the controllers exist).
    GPUVideoUIController::setBridgeStarters([] { UIEventToATE::GetInstance().initialize(); },
                                            [] { UIEventToCamera::GetInstance().initialize(); });

    int result = 1;
    {
        MainWindow window(&app, nullptr);
        // The add dialogs centre themselves on the window and turn its mask on and off.
        VXSourceDialog::setMainWidow(&window);
        VXMediaDialog::setMainWidow(&window);
        IMainController* main = IMainController::getInstance();
        MainPanelFactory* factory = main ? main->getMainPanelFactoryInstance() : nullptr;
        if (!main) {
            LOG_EVENT(LOG_WARNING, "[main]", 300,
                      "no main controller in this build: the window stays hidden");
        } else if (!factory || !factory->isOpen()) {
            // No callback could ever reach the panel: better to end than to wait hidden for good.
            LOG_EVENT(LOG_ERR, "[main]", 301, "the panel's endpoint is not open; the main panel ends");
            UNINIT_LOGGING();
            return 1;
        }
        if (arguments.contains(QStringLiteral("-right")))
            window.setGeometry(1280, 0, window.width(), window.height());
        window.setVisible(false);
        LOG_EVENT(LOG_INFO, "[main]", 200, "the window waits hidden at (%d, %d)", window.x(), window.y());
        result = app.exec();
        VXSourceDialog::setMainWidow(nullptr);
        VXMediaDialog::setMainWidow(nullptr);
    }
    UNINIT_LOGGING();
    return result;
}
