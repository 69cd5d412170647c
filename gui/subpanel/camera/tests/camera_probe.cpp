// The camera controller as a process on the sub panel's identity, driven line by line from its
// standard input; the tests' Python back-end reads what it sends and answers on its adapters.
//   backlight B | pandir N | tiltdir N | panspeed N | tiltspeed N | limit I V | preset N | camera N |
//   notify | get
// Each command answers "done <command>"; "get" first writes the copy of the controller; every
// signalCameraDataUpdate writes "update".
#include <subpanelcamera/SubCameraController.h>

#include <cmnfw/ILogManager.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>
#include <vxstubs/VXStubFactory.h>

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include <unistd.h>

// Runs the controller without pages on a QCoreApplication, so no display is needed. A command runs
// to its end before the loop takes the next event.
int main(int argc, char** argv) {
    PTC::applyTestIdentityBase();
    QCoreApplication app(argc, argv);
    j4sys_init();
    INIT_LOGGING(L"subcameraprobe");
    vxstubs::VXStubFactory factory(vxstubs::kSubPanelOffset);
    // A failed start writes "no endpoint" and exits with 2, before a controller exists.
    if (!factory.initialize()) {
        std::printf("no endpoint\n");
        return 2;
    }
    auto* controller = new SubCameraController;
    // Connected ahead of setSubPanelFactory, so updates from that call on are reported, and
    // flushed at once because a reader may be waiting on the pipe.
    QObject::connect(controller, &ISubCameraController::signalCameraDataUpdate, [] {
        std::printf("update\n");
        std::fflush(stdout);
    });
    controller->setSubPanelFactory(&factory);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::string pending;
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buf[512];
        const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            // At the end of input the descriptor stays readable and would keep waking the
            // notifier; closing standard input is the way to stop the probe.
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        pending.append(buf, static_cast<size_t>(n));
        size_t eol;
        while ((eol = pending.find('\n')) != std::string::npos) {
            // Only a complete line is taken; a partial one stays in pending until a later read
            // brings its newline.
            const std::string line = pending.substr(0, eol);
            pending.erase(0, eol + 1);
            std::istringstream in(line);
            std::string cmd;
            // Values left out stay 0: "limit 2 1" gives a = 2 and b = 1, "backlight 1" leaves b at
            // 0, and "get" uses neither.
            int a = 0, b = 0;
            in >> cmd >> a >> b;
            SubCameraController& c = *controller;
            // Directions and speeds are cast from the plain number, so "pandir 4" passes
            // MOVE_LEFT, whose value is 4.
            if (cmd == "backlight")
                c.setBackLightOn(a != 0);
            else if (cmd == "pandir")
                c.setPanMoveOrientation(static_cast<CameraCtrl::emMoveDirection>(a));
            else if (cmd == "tiltdir")
                c.setTiltMoveOrientation(static_cast<CameraCtrl::emMoveDirection>(a));
            else if (cmd == "panspeed")
                c.setPanMoveSpeed(static_cast<CameraCtrl::emSpeedLevel>(a));
            else if (cmd == "tiltspeed")
                c.setTiltMoveSpeed(static_cast<CameraCtrl::emSpeedLevel>(a));
            else if (cmd == "limit")
                c.setTrackingLimitSetting(a, b != 0);
            else if (cmd == "preset")
                c.setTrackingPresetStyle(a);
            else if (cmd == "camera")
                c.setCameraID(a);
            else if (cmd == "notify")
                c.setCameraRegisterNotifySuccess();
            else if (cmd == "get")
                std::printf("get cid=%d cam=%d backlight=%d preset=%d aspect=%d size=%d speed=%d offset=%d "
                            "stabilize=%d rgain=%d bgain=%d wb=%d\n",
                            c.clientID(), c.getCameraID(), c.getBackLightOn(), c.getTrackingPresetStyle(),
                            c.getTrackingAspectRatio(), c.getTrackingSize(), c.getTrackingSpeed(),
                            c.getTrackingPositionOffset(), c.getTrackingStabilize(), c.getRGainValue(),
                            c.getBGainValue(), static_cast<int>(c.getWhiteBalance()));
            // Written for unknown commands too. The flush after it also sends the line of "get",
            // which comes first.
            std::printf("done %s\n", line.c_str());
            std::fflush(stdout);
        }
    });
    std::printf("ready\n");
    std::fflush(stdout);
    const int rc = app.exec();
    // The controller goes first, while the factory, logging and j4sys it was running on are still
    // there.
    delete controller;
    UNINIT_LOGGING();
    ILogManager::clearUp();
    j4sys_exit();
    return rc;
}
