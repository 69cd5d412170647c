// The camera views hosted on their own on the display, over the real camera controller on the sub
// panel's identity: the camera tab, the camera setup page and the tracking setup page as top-level
// windows at (0, 0), as the window will show them. Driven line by line from standard input:
//   notify | camera N | show tab|setup|track | where NAME | wb INDEX | rgain V | preset K | get
// "where" writes the global rectangle of a control (pad, backlight_on); each command answers
// "done <command>". Camera data arriving writes "update".
#include <subpanelcamera/SubCamera.h>
#include <subpanelcamera/SubCameraController.h>
#include <subpanelcamera/SubCameraSetup.h>
#include <subpanelcamera/SubTrackSetup.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>
#include <vxstubs/VXStubFactory.h>

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {
// Flushes each line, since stdout into a pipe is block buffered and a driver waiting for an answer
// would otherwise see nothing.
void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Answers with position, then size: a 200 by 100 control at (20, 300) gives "where NAME 20 300 200
// 100".
void where(const char* name, QWidget* w) {
    const QPoint p = w->mapToGlobal(QPoint(0, 0));
    say(std::string("where ") + name + " " + std::to_string(p.x()) + " " + std::to_string(p.y()) + " " +
        std::to_string(w->width()) + " " + std::to_string(w->height()));
}
} // namespace

int main(int argc, char** argv) {
    PTC::applyTestIdentityBase();
    QApplication app(argc, argv);
    j4sys_init();
    INIT_LOGGING(L"subcamerahost");
    vxstubs::VXStubFactory factory(vxstubs::kSubPanelOffset);
    if (!factory.initialize()) {
        say("no endpoint");
        return 2;
    }
    QFont font(QStringLiteral("KDT"));
    // On the heap so that it can be deleted by hand after the event loop, while the factory it was
    // given still exists and before logging is closed.
    auto* controller = new SubCameraController;
    SubCamera tab(&font, nullptr);
    SubCameraSetup setup(&font, nullptr);
    SubTrackSetup track(&font, nullptr);
    for (QWidget* w : std::initializer_list<QWidget*>{&tab, &setup, &track}) {
        // The leading dot limits the rule to plain QWidget objects, so subclasses such as buttons
        // and sliders do not take the background.
        w->setStyleSheet(QStringLiteral(".QWidget { background-color: rgb(38, 38, 38); }"));
        w->move(0, 0);
    }
    tab.loadSubCameraController(controller);
    setup.loadSubCameraSetupController(controller);
    track.loadSubTrackSetupController(controller);
    // Signals are chained to signals: the tracking page's pad movement comes out of the tab as if
    // its own pad had made it, and the tab turns it into controller calls, even while hidden.
    QObject::connect(&track, &SubTrackSetup::signalPanMoveDirectionChange, &tab,
                     &SubCamera::signalPanMoveDirectionChange);
    QObject::connect(&track, &SubTrackSetup::signalTiltMoveDirectionChange, &tab,
                     &SubCamera::signalTiltMoveDirectionChange);
    QObject::connect(&track, &SubTrackSetup::signalPanSpeedLevelChange, &tab,
                     &SubCamera::signalPanSpeedLevelChange);
    QObject::connect(&track, &SubTrackSetup::signalTiltSpeedLevelChange, &tab,
                     &SubCamera::signalTiltSpeedLevelChange);
    QObject::connect(&track, &SubTrackSetup::signalStopMovement, &tab, &SubCamera::signalStopMovement);
    QObject::connect(&setup, &SubCameraSetup::signalUpdateAWBStatus, &tab, &SubCamera::slotUpdateAWBStatus);
    // Connected before the factory is handed over, so an update raised during that call is written
    // too.
    QObject::connect(controller, &ISubCameraController::signalCameraDataUpdate, [] { say("update"); });
    controller->setSubPanelFactory(&factory);
    tab.show();

    // Commands run inside the event loop on the main thread, so they can touch the widgets
    // directly.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[512];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            // End of input or a read error ends the program. A descriptor at its end stays
            // readable, so the notifier is switched off to keep it from firing again.
            input.setEnabled(false);
            QApplication::quit();
            return;
        }
        // A read can bring half a line or several; the rest waits in pending for its newline.
        pending.append(buf, static_cast<size_t>(n));
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            std::istringstream in(line);
            std::string cmd, arg;
            in >> cmd >> arg;
            // A command without a number gives 0, as atoi does for text that does not start with
            // one.
            const int value = std::atoi(arg.c_str());
            if (cmd == "notify") {
                controller->setCameraRegisterNotifySuccess();
            } else if (cmd == "camera") {
                controller->setCameraID(value);
            } else if (cmd == "show") {
                // Just the named page is shown; another name hides all three.
                tab.setVisible(arg == "tab");
                setup.setVisible(arg == "setup");
                track.setVisible(arg == "track");
            } else if (cmd == "where") {
                if (arg == "pad")
                    where("pad", tab.pad());
                else if (arg == "backlight_on")
                    where("backlight_on", tab.backLightOnButton());
                else if (arg == "iris_auto")
                    where("iris_auto", tab.irisAutoButton());
                else if (arg == "track_pad")
                    where("track_pad", track.pad());
            } else if (cmd == "wb") {
                // wb, rgain and preset work through the page's controls, so the page's own
                // handling is exercised, whereas notify and camera call the controller directly.
                setup.whiteBalanceBox()->setCurrentIndex(value);
            } else if (cmd == "rgain") {
                setup.rGainSlider()->setValue(value);
            } else if (cmd == "preset") {
                emit track.presetButton(value)->VidodEventButton::signalReleased(false);
            } else if (cmd == "get") {
                say("get cid=" + std::to_string(controller->clientID()) +
                    " cam=" + std::to_string(controller->getCameraID()) +
                    " data=" + std::to_string(tab.dataReceived()) +
                    " backlight=" + std::to_string(controller->getBackLightOn()) +
                    " iris=" + std::to_string(controller->getIrisAuto()) +
                    " wb=" + std::to_string(controller->getWhiteBalance()) +
                    " rgain=" + std::to_string(controller->getRGainValue()) +
                    " preset=" + std::to_string(controller->getTrackingPresetStyle()));
            }
            // Comes after everything the command wrote directly, and for unknown commands too, so
            // a driver can read up to it. It repeats the whole line, as in "done camera 2".
            say("done " + line);
        }
    });
    say("ready");
    const int rc = app.exec();
    delete controller;
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_exit();
    return rc;
}
