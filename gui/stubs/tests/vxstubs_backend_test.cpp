// The GUI stubs from a C++ test against the real back-end (the shared fixture): a power client
// registered as the panels register gets its client id on the GUI thread and sends its notify
// registration from inside that reply; the back-end's power-off warning then reaches its notify
// object.
#include "IPowerManager.h"

#include <ucsfixture/RealBackEnd.h>
#include <vxstubs/VXStubFactory.h>

#include <ptc/ModuleId.h>

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class PowerClient : public IPowerManagerCallBack, public IPowerManagerNotify {
public:
    IPowerManager* service = nullptr;
    int clientId = -1;
    bool onGuiThread = false;
    bool warned = false;

    void getClientID(int id) override {
        clientId = id;
        onGuiThread = QThread::currentThread() == qApp->thread();
        service->registerNotify({static_cast<IPowerManagerNotify*>(this), id});
        // Once the notify registration is in, a warning asked for by this client comes to it.
        service->willPowerOff();
    }
    void powerOn() override {}
    void powerOff() override {}
    void willPowerOffNotify() override {
        warned = true;
        qApp->quit();
    }
};

} // namespace

TEST(StubsOnTheRealBackEnd, ClientIdOnTheGuiThreadAndTheNotifyRegisteredFromInsideIt) {
    // The programs the fixture starts, from this build unless the environment names others.
    setenv("ORVANTA_BUILD", VXSTUBS_BUILD_DIR, 0);
    setenv("UCS_PROGRAM", VXSTUBS_UCS_PROGRAM, 0);
    setenv("SYSDAEMONS", VXSTUBS_SYSDAEMONS, 0);
    setenv("PTC_WORKERS", VXSTUBS_PTC_WORKERS, 0);
    setenv("PTC_CATALOGUE", VXSTUBS_PTC_CATALOGUE, 0);
    setenv("PYTHONPATH", VXSTUBS_PYTHONPATH, 0);
    ucsfixture::RealBackEnd ucs;
    ASSERT_TRUE(ucs.ready()) << ucs.error();
    ucs.applyEnvironment();
    PTC::applyTestIdentityBase();

    int argc = 1;
    char name[] = "vxstubs_backend_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    vxstubs::VXStubFactory factory(vxstubs::kMainPanelOffset);
    ASSERT_TRUE(factory.initialize());
    void* stub = nullptr;
    factory.createInstance(71, &stub);
    std::unique_ptr<IPowerManager> power(static_cast<IPowerManager*>(stub));
    ASSERT_TRUE(power);
    PowerClient client;
    client.service = power.get();
    power->registerCallBack(&client);
    // Bounded: the loop ends at the warning or after the guard.
    QTimer::singleShot(30000, &app, [] { qApp->quit(); });
    app.exec();
    EXPECT_GE(client.clientId, 0);
    EXPECT_TRUE(client.onGuiThread);
    EXPECT_TRUE(client.warned);
}
