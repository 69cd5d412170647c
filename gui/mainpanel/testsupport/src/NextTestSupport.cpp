/*
 * Extends the controller fixture to the next controller, wired to fakes and to proxies that only
 * record. NextFactory answers the next-video id itself and leaves the others to FakeFactory, and
 * both write to the one FakeBackEnd, so frames of different interfaces share one order.
 * nextJournal turns the next-video frames into method names that a test can compare. The
 * controller is a singleton holding raw pointers into the fixture, so each test wires it anew and
 * clears it first on the way down.
 */
#include <mainpaneltest/NextTestSupport.h>

#include <NextVideoControllerRemoteProxy.h>
#include <ptc_catalogue.h>

namespace nexttest {

namespace {

// The next-video service's stub, its frames noted in the fake back-end's journal.
class JournalNextProxy : public NextVideoControllerRemoteProxy {
public:
    JournalNextProxy(long id, ctltest::FakeBackEnd& backEnd)
        : NextVideoControllerRemoteProxy(id), mBackEnd(backEnd) {}
    // Nothing leaves the process and no reply comes back; the frame is copied, so it outlives the
    // caller's buffer.
    void invokeMethod(long method, void* payload, long length) override {
        mBackEnd.sent.push_back(
            {getId(), method, std::string(static_cast<const char*>(payload), static_cast<size_t>(length))});
    }
    long createAdapter(long classId, void* target) override {
        mBackEnd.targets[classId] = target;
        return mBackEnd.adapters++;
    }

private:
    // Held by reference: the back-end must outlive the proxy.
    ctltest::FakeBackEnd& mBackEnd;
};

// Takes number and text from one token so that they cannot drift apart: NEXT_METHOD(cut) gives the
// catalogue's INextVideoController_cut paired with "cut".
#define NEXT_METHOD(m)                                                                                       \
    { PtcCatalogue::INextVideoController_##m, #m }
const std::map<long, std::string>& methods() {
    static const std::map<long, std::string> table = {
        NEXT_METHOD(initialize),
        NEXT_METHOD(selectScene),
        NEXT_METHOD(selectInput),
        NEXT_METHOD(openDirectMode),
        NEXT_METHOD(closeDirectMode),
        NEXT_METHOD(selectLOGO),
        NEXT_METHOD(setLOGOPosition),
        NEXT_METHOD(selectTitle),
        NEXT_METHOD(selectCameraSs),
        NEXT_METHOD(setTransType),
        NEXT_METHOD(selectEffect),
        NEXT_METHOD(selectAUX),
        NEXT_METHOD(selectEffectBGInput),
        NEXT_METHOD(selectEffectFGInput),
        NEXT_METHOD(take),
        NEXT_METHOD(cut),
        NEXT_METHOD(transSpeed),
        NEXT_METHOD(setFGSnapShot),
        NEXT_METHOD(setBGSnapShot),
        NEXT_METHOD(saveFGSnapShot),
        NEXT_METHOD(saveBGSnapShot),
        NEXT_METHOD(setIsFGSnapShotExist),
        NEXT_METHOD(setIsBGSnapShotExist),
        NEXT_METHOD(setTitleProp),
        NEXT_METHOD(registerCallBack),
        NEXT_METHOD(unregisterCallBack),
        NEXT_METHOD(setTitleOn),
        NEXT_METHOD(setLOGOOn),
        NEXT_METHOD(setTransOn),
        NEXT_METHOD(setCAMOn),
        NEXT_METHOD(setAuxON),
        NEXT_METHOD(deleteTitle),
        NEXT_METHOD(deleteLOGO),
        NEXT_METHOD(deleteTrans),
        NEXT_METHOD(deleteCAM),
        NEXT_METHOD(deleteCAMFG),
        NEXT_METHOD(deleteAux),
        NEXT_METHOD(deleteEffect),
        NEXT_METHOD(setTitleIsProtect),
        NEXT_METHOD(setLogoIsProtect),
        NEXT_METHOD(registerNotify),
        NEXT_METHOD(unregisterNotify),
        NEXT_METHOD(takeStop),
        NEXT_METHOD(controlSignal),
        NEXT_METHOD(setAuxClean),
        NEXT_METHOD(setFGProp),
        NEXT_METHOD(setAutoChromakeySampleArea),
        NEXT_METHOD(setAutoChromakeyInfo),
        NEXT_METHOD(setAutoTrackDisableOthers),
        NEXT_METHOD(setPreviewMode),
        NEXT_METHOD(updateCameraTally),
    };
    return table;
}
#undef NEXT_METHOD

} // namespace

// The factory keeps no record of the next-video proxy and never deletes it. A null out falls
// through to FakeFactory, which ignores it.
void NextFactory::createInstance(long id, void** out) {
    if (id == 68 && out) {
        *out = static_cast<INextVideoController*>(new JournalNextProxy(id, mBackEnd));
        return;
    }
    FakeFactory::createInstance(id, out);
}

// An id that is not in the table still gives readable text: 999, if unlisted, becomes "?999".
std::string nextMethodName(long method) {
    auto it = methods().find(method);
    return it == methods().end() ? "?" + std::to_string(method) : it->second;
}

// Names only, in sending order; a test that needs the payloads reads them from the back-end's
// entries.
std::vector<std::string> nextJournal(const ctltest::FakeBackEnd& backEnd) {
    std::vector<std::string> out;
    for (const auto& s : backEnd.to(68))
        out.push_back(nextMethodName(s.method));
    return out;
}

void NextTest::SetUp() {
    ControllerTest::SetUp();
    nextFactory = std::make_unique<NextFactory>(backEnd);
    // Set before the first getInstance, so the controller is created with the test's binding
    // already in place.
    NextController::setVideoBindingForTest(&binding);
    next = NextController::getInstance();
    next->setCurrentStatusCache(&status);
    void* sub = nullptr;
    nextFactory->createInstance(110, &sub);
    // The cast must name the same interface that make converted to before it returned the void*.
    subPanel = static_cast<ISubPanelController*>(sub);
    next->setISubPanelController(subPanel);
    next->setIEffectController(&effects);
    next->setITitleController(&titles);
    next->setILogoController(&logos);
    next->setIAuxController(&aux);
    next->setIInputController(&inputs);
    next->setITransController(&trans);
    next->setMainPanelFactory(nextFactory.get());
    next->getClientID(7);
    trans.add(2);
    // Forgets what the wiring above has sent, so a test's journal starts with its own calls.
    backEnd.clear();
}

void NextTest::TearDown() {
    // The controller goes before the binding, sub panel and factory it was given, so it never
    // outlives what it points to.
    NextController::clearInstance();
    NextController::setVideoBindingForTest(nullptr);
    // Made by the controller's creation, which hands it the process's status cache.
    IMainCurrentStatusManagerCallBack::clearInstance();
    // FakeFactory deletes only message centres, so this proxy is the fixture's to delete.
    delete subPanel;
    subPanel = nullptr;
    nextFactory.reset();
    ControllerTest::TearDown();
}

} // namespace nexttest
