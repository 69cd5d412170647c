// The back-end's process factory serving the next-video service on the real registry (started from
// the factory data staged under QV_ROOT) with the recording device-controller fakes in place of the
// board, at the identity block the test chose (PTC_TEST_IDENTITY_BASE), until SIGTERM. The NEXT
// scene is input port 1 (id 1002) with a mix at the left rate of 1.5 s. Standard output carries
// "ready" (or "failed"); standard input takes:
//   journal      prints every device-controller call so far as "J <line>", then "end"
//   takefinish   the board finished the take: the switch controller's take-finish receiver is called
//   bound        prints the camera bound to each input slot as "B <slot> <identifier>", then "end"
#include <svccontrol/FrameMemoryManager.h>
#include <svccontrol/InputController.h>
#include <svcipc/CommonFactory.h>

#include "DeviceFakes.h"
#include <cmnfw/ILogManager.h>
#include <device_fakes/InstalledDeviceFakes.h>
#include <j4sys.h>
#include <ptc/ModuleId.h>
#include <svcdata/IDataListManager.h>
#include <svcdata/INextSceneManager.h>
#include <svcdata/ISystemSetup.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

namespace {

std::mutex gOut;
void print(const std::string& line) {
    std::lock_guard<std::mutex> lock(gOut);
    std::cout << line << std::endl;
}

// The switch fake that also keeps the take-finish receiver, as the real controller does.
class FinishingSwitch : public device_fakes::FakeSwitchDeviceController {
public:
    using FakeSwitchDeviceController::FakeSwitchDeviceController;
    bool registerTakeStopNotify(ITakeStopReceiver* receiver) override {
        mReceiver.store(receiver);
        return FakeSwitchDeviceController::registerTakeStopNotify(receiver);
    }
    void finish() {
        if (ITakeStopReceiver* r = mReceiver.load())
            r->takeStop();
    }

private:
    std::atomic<ITakeStopReceiver*> mReceiver{nullptr};
};

} // namespace

int main(int argc, char** argv) {
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);
    signal(SIGPIPE, SIG_IGN);
    for (int i = 1; i + 1 < argc; i += 2)
        if (strcmp(argv[i], "--worker-wait-ms") == 0)
            CommonFactory::setWorkerWaitBound(std::chrono::milliseconds(atol(argv[i + 1])));
    PTC::applyTestIdentityBase();
    INIT_LOGGING(L"Common");

    IDataListManager* registry = IDataListManager::getInstance();
    if (!registry || !registry->initialize()) {
        print("failed");
        return 1;
    }
    ISystemSetup* setup = registry->getSystemSetupInstance();
    setup->setLeftRateFront(1);
    setup->setLeftRateBack(5);
    INextSceneManager* next = registry->getNextSceneInstance();
    next->selectInput(1002);
    next->setTransType(2);
    next->setTransSpeed(SceneCommonDefine::TRANSLATION_LEFT);

    static device_fakes::InstalledDeviceFakes fakes;
    static FinishingSwitch finishing(fakes.journal);
    ISwitchDeviceController::setInstanceForTest(&finishing);

    const bool ok = CommonFactory::getInstance()->initialize();
    print(ok ? "ready" : "failed");
    std::thread([] {
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line == "journal") {
                for (const std::string& l : fakes.journal.lines())
                    print("J " + l);
                print("end");
            } else if (line == "bound") {
                for (int slot = 0; slot < InputController::kInputSlots; ++slot) {
                    const std::wstring id = InputController::getInstance()->boundCamera(slot);
                    print("B " + std::to_string(slot) + " " + std::string(id.begin(), id.end()));
                }
                print("end");
            } else if (line == "takefinish") {
                finishing.finish();
                print("finished");
            }
        }
    }).detach();

    int sig = 0;
    sigwait(&stop, &sig);
    print("stopping");
    std::fflush(stdout);
    std::_Exit(ok ? 0 : 1);
}
