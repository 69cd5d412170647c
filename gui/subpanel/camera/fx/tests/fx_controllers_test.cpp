// The effect, logo and title controllers over a recording NEXT video service: what each operation sends,
// the echoes written through the property table, the manual-mode pair, the hue wrap, the refused
// layers, and the logo and title records.
#include "FxTestSupport.h"

#include <subpanelfx/SubEffectController.h>
#include <subpanelfx/SubLogoController.h>
#include <subpanelfx/SubTitleController.h>

#include <payload/FGPropTable.h>

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace KeyDefine;
using fxtest::Call;

namespace {

// The application is created on first use and shared by the tests of the process. QCoreApplication
// keeps references to argc and argv, so these are static and outlive it; an instance that already
// exists is reused, since Qt allows only one.
QCoreApplication* app() {
    static int argc = 1;
    static char name[] = "fx_controllers_test";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* a =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return a;
}

// Each test starts with a registered controller whose client id is 7 and with an empty call list,
// so whatever is recorded afterwards was caused by the test itself.
class EffectController : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        controller.reset(new SubEffectController);
        controller->setSubPanelFactoryInstance(&factory);
        // Handing over the factory is enough for the controller to obtain its service; no separate
        // start call is needed.
        ASSERT_EQ(factory.made.size(), 1u);
        // The recording service never answers, so the id is delivered by hand through the
        // callback. That makes the controller send registerNotify, which is why the list is
        // cleared afterwards.
        controller->getClientID(7);
        calls.clear();
    }
    std::vector<Call> fgCalls() const {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.name == "setFGProp")
                out.push_back(c);
        return out;
    }
    // bDisableOthers starts as true so that the manual pair, which turns it off, leaves a visible
    // trace in the stored status. The mode goes into FG1 whatever the target is.
    static SceneCommonDefine::tagEffectStatus status(int effect, int target, int mode) {
        SceneCommonDefine::tagEffectStatus s;
        s.status = effect;
        s.kind = target;
        s.effect.fg1.chromakey.eMode = static_cast<SceneCommonDefine::enChromaKeyMode>(mode);
        s.effect.fg1.chromakey.bDisableOthers = true;
        return s;
    }
    // The pair is MODE_CRK with 0 followed by SW_CRK_IS_DISABLE_OTHERS_ON with false, in that
    // order, both saved and both for FG1. The ASSERT guards the indexing but leaves only this
    // helper: the calling test goes on after a failure.
    static void expectManualPair(const std::vector<Call>& c, size_t at) {
        ASSERT_GE(c.size(), at + 2);
        EXPECT_EQ(c[at].fg.ePropID, MODE_CRK);
        EXPECT_EQ(c[at].fg.iValue, 0);
        EXPECT_EQ(c[at].fg.eFGNo, FG1);
        EXPECT_TRUE(c[at].fg.bIsSave);
        EXPECT_EQ(c[at].fg.iClientID, 7);
        EXPECT_EQ(c[at + 1].fg.ePropID, SW_CRK_IS_DISABLE_OTHERS_ON);
        EXPECT_FALSE(c[at + 1].fg.bValue);
        EXPECT_EQ(c[at + 1].fg.eFGNo, FG1);
        EXPECT_TRUE(c[at + 1].fg.bIsSave);
    }
    // The order of these members matters: the factory takes the address of calls, and destruction
    // runs in reverse, so the controller's unregister calls still find a live factory and list.
    std::vector<Call> calls;
    fxtest::RecordingFactory factory{&calls};
    std::unique_ptr<SubEffectController> controller;
};

TEST_F(EffectController, RegistersOnceAndUnregistersWithItsId) {
    std::vector<Call> own;
    fxtest::RecordingFactory f(&own);
    {
        // The controller lives in an inner block so that its destructor's calls can be checked
        // while the factory and the list still exist.
        SubEffectController c;
        EXPECT_EQ(c.clientId(), -1);
        c.setSubPanelFactoryInstance(&f);
        // Setting the same factory a second time must neither ask for another service nor register
        // the callback again.
        c.setSubPanelFactoryInstance(&f);
        EXPECT_EQ(f.asked, 1);
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(own[0].name, "registerCallBack");
        EXPECT_EQ(f.made[0]->callback, static_cast<INextVideoControllerCallBack*>(&c));
        c.getClientID(12);
        ASSERT_EQ(own.size(), 2u);
        EXPECT_EQ(own[1].name, "registerNotify");
        EXPECT_EQ(own[1].clientId, 12);
    }
    // The destructor withdraws the callback first and the notification second, both with the id
    // received last, 12.
    ASSERT_EQ(own.size(), 4u);
    EXPECT_EQ(own[2].name, "unregisterCallBack");
    EXPECT_EQ(own[2].clientId, 12);
    EXPECT_EQ(own[3].name, "unregisterNotify");
    EXPECT_EQ(own[3].clientId, 12);
}

// Before any status arrives both layers hold usable defaults: a crop over the full range, with top
// at 100 and bottom at -100 so that values grow upwards, sizes and densities at 100, and an effect
// id of -1.
TEST_F(EffectController, InitialCopy) {
    const auto* s = controller->getEffectStatus();
    EXPECT_EQ(s->status, 0);
    EXPECT_EQ(s->kind, 0);
    EXPECT_EQ(s->effect.iID, -1);
    for (const auto* fg : {&s->effect.fg1, &s->effect.fg2}) {
        EXPECT_FLOAT_EQ(fg->chromakey.fDensity, 100);
        EXPECT_FLOAT_EQ(fg->density.fDensity, 100);
        EXPECT_FLOAT_EQ(fg->crop.cropParam.fLeft, -100);
        EXPECT_FLOAT_EQ(fg->crop.cropParam.fRight, 100);
        EXPECT_FLOAT_EQ(fg->crop.cropParam.fTop, 100);
        EXPECT_FLOAT_EQ(fg->crop.cropParam.fBottom, -100);
        EXPECT_FLOAT_EQ(fg->border.fWidth, 100);
        EXPECT_FLOAT_EQ(fg->border.colorParam.fLum, 100);
        EXPECT_TRUE(fg->tform.bIsOn);
        EXPECT_FLOAT_EQ(fg->tform.fSize, 100);
    }
    EXPECT_EQ(s->effect.fg2.fgNo, FG2);
}

TEST_F(EffectController, SendFillsClientAndForegroundOfTheTarget) {
    // Going from effect 0 to 12 with target 2 sends the manual pair by itself, so the list is
    // cleared before the call under test.
    auto s = status(12, 2, 0);
    controller->changeEffectAllStatus(&s);
    calls.clear();
    SceneCommonDefine::tagFGProp p;
    p.iClientID = 0;
    // The layer -1 and client 0 are deliberately wrong: the controller must replace both in what
    // it sends, here with FG2 and 7.
    p.eFGNo = static_cast<FG_NO_t>(-1);
    p.ePropID = AN_CRK_CLIP;
    p.bIsSave = true;
    p.fValue = 25.5f;
    controller->sendFGProp(&p);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].fg.iClientID, 7);
    EXPECT_EQ(calls[0].fg.eFGNo, FG2);
    EXPECT_EQ(calls[0].fg.ePropID, AN_CRK_CLIP);
    EXPECT_TRUE(calls[0].fg.bIsSave);
    EXPECT_FLOAT_EQ(calls[0].fg.fValue, 25.5f);
    EXPECT_EQ(p.iClientID, 0) << "the page's record is left alone";
    // Nothing is stored before the echo.
    EXPECT_FLOAT_EQ(controller->getEffectStatusChromakey()->fClip, 0);

    // Targets 0 and 1 both lead to FG1; only target 2 selects FG2. The record p still holds -1, so
    // the layer is filled in anew on every send.
    for (int target : {0, 1}) {
        auto t = status(12, target, 0);
        controller->changeEffectAllStatus(&t);
        calls.clear();
        controller->sendFGProp(&p);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].fg.eFGNo, FG1) << target;
    }
}

TEST_F(EffectController, ManualPairRules) {
    // The pair goes out if at least one of four conditions holds: the effect id changes, the
    // target is FG2, the incoming mode is manual (0), or direct mode is on. The first case has
    // none of them, and each later case adds exactly one.
    struct Case {
        const char* what;
        bool direct;
        int effect;
        int target;
        int mode;
        bool sends;
    } const cases[] = {
        {"same effect, FG1, automatic", false, 12, 0, 1, false},
        {"another effect", false, 13, 0, 1, true},
        {"target FG2", false, 12, 2, 1, true},
        {"manual mode", false, 12, 0, 0, true},
        {"direct mode", true, 12, 0, 1, true},
    };
    for (const Case& c : cases) {
        std::vector<Call> own;
        fxtest::RecordingFactory f(&own);
        SubEffectController ctl;
        ctl.setSubPanelFactoryInstance(&f);
        ctl.getClientID(7);
        // This first status changes the effect from 0 to 12, so it sends the pair and leaves the
        // stored mode at 0. The first case still sends nothing afterwards, which shows that the
        // incoming mode decides, not the stored one.
        auto first = status(12, 0, 1);
        ctl.changeEffectAllStatus(&first);
        ctl.changeDirectMode(c.direct);
        // Switching direct mode on sends a pair of its own; it is dropped here so that only the
        // second status is measured.
        own.clear();
        // The pair goes out before the pages hear of the new status.
        size_t sentBeforeSignal = 0;
        // The number of calls is captured inside the signal. If the signal came first, the value
        // would be 0 instead of 2.
        QObject::connect(&ctl, &ISubEffectController::signalChangeEffectAllStatus,
                         [&] { sentBeforeSignal = own.size(); });
        auto next = status(c.effect, c.target, c.mode);
        ctl.changeEffectAllStatus(&next);
        const auto& key = ctl.getEffectStatus()->effect.fg1.chromakey;
        // Sending the pair also changes the stored status: mode 0 and bDisableOthers false,
        // although the incoming record may have said 1 and always said true. Without the pair the
        // incoming values are kept as they are.
        if (c.sends) {
            ASSERT_EQ(own.size(), 2u) << c.what;
            expectManualPair(own, 0);
            EXPECT_EQ(sentBeforeSignal, 2u) << c.what;
            EXPECT_EQ(key.eMode, 0) << c.what;
            EXPECT_FALSE(key.bDisableOthers) << c.what;
        } else {
            EXPECT_TRUE(own.empty()) << c.what;
            EXPECT_EQ(key.eMode, 1) << c.what;
            EXPECT_TRUE(key.bDisableOthers) << c.what;
        }
    }
}

TEST_F(EffectController, DirectModeAndTabChange) {
    QSignalSpy one(controller.get(), &ISubEffectController::signalChangeEffectStatus);
    // Switching direct mode off signals the pages but sends nothing; switching it on does both.
    // The signal count therefore rises on both calls.
    controller->changeDirectMode(false);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(one.count(), 1);
    controller->changeDirectMode(true);
    EXPECT_TRUE(controller->getDirectMode());
    expectManualPair(fgCalls(), 0);
    EXPECT_EQ(one.count(), 2);
    calls.clear();
    // With FG2 as the target this status sends a pair too, hence the second clear. The reset that
    // follows must still address FG1, because automatic keying belongs to that layer.
    auto s = status(12, 2, 1);
    controller->changeEffectAllStatus(&s);
    calls.clear();
    controller->resetAutoChromakey();
    expectManualPair(fgCalls(), 0);
    EXPECT_EQ(controller->getEffectStatus()->effect.fg1.chromakey.bDisableOthers, false);
}

// A hue of 180 or more has 360 taken off, which keeps results below 180: 200 becomes -160 and
// exactly 180 becomes -180, while 179.9 stays as it is.
TEST_F(EffectController, AutoChromakeyWrapsTheHueAt180) {
    struct Case {
        float hue;
        float sent;
    } const cases[] = {{200.0f, -160.0f}, {180.0f, -180.0f}, {179.9f, 179.9f}};
    for (const Case& c : cases) {
        calls.clear();
        SubCommonDefine::_tagAutoChromakeyInfo info;
        info.fValues[0] = c.hue;
        info.fValues[1] = 30.0f;
        info.fValues[2] = -20.0f;
        // The eight colour-cancel values are numbered 1 to 8, so a value that lands in the wrong
        // field shows at once: fccClip is the first, fccSat the fourth, fccHue the fifth and
        // fybGain the last.
        for (int i = 0; i < 8; ++i)
            info.fValues[3 + i] = 1.0f + i;
        QSignalSpy all(controller.get(), &ISubEffectController::signalChangeEffectAllStatus);
        controller->changeAutoChromakeyInfo(info);
        EXPECT_EQ(all.count(), 1);
        const auto& key = controller->getEffectStatus()->effect.fg1.chromakey;
        EXPECT_FLOAT_EQ(key.fHue, c.sent) << c.hue;
        EXPECT_FLOAT_EQ(key.fClip, 30.0f);
        EXPECT_FLOAT_EQ(key.fGain, -20.0f);
        // One change gives four calls in a fixed order: the automatic record, then clip, gain and
        // hue as separate saved properties for FG1.
        ASSERT_EQ(calls.size(), 4u);
        const auto& a = calls[0].autoInfo;
        EXPECT_EQ(calls[0].name, "setAutoChromakeyInfo");
        EXPECT_EQ(a.clientID, 7);
        // The key's own clip, gain and hue stay 0 in this record; their real values travel in the
        // three property calls.
        EXPECT_FLOAT_EQ(a.fClip, 0);
        EXPECT_FLOAT_EQ(a.fGain, 0);
        EXPECT_FLOAT_EQ(a.fHue, 0);
        EXPECT_FLOAT_EQ(a.ccParam.fccClip, 1);
        EXPECT_FLOAT_EQ(a.ccParam.fccSat, 4);
        // A wrapped hue also replaces the fifth colour-cancel value: for 200 the field holds -160
        // instead of 5, while for 179.9 the 5 is kept.
        EXPECT_FLOAT_EQ(a.ccParam.fccHue, c.hue >= 180 ? c.sent : 5.0f) << c.hue;
        EXPECT_FLOAT_EQ(a.ccParam.fybGain, 8);
        const FG_PROP_ID_t ids[] = {AN_CRK_CLIP, AN_CRK_GAIN, AN_CRK_HUE};
        const float values[] = {30.0f, -20.0f, c.sent};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(calls[1 + i].fg.ePropID, ids[i]);
            EXPECT_FLOAT_EQ(calls[1 + i].fg.fValue, values[i]);
            EXPECT_EQ(calls[1 + i].fg.eFGNo, FG1);
            EXPECT_TRUE(calls[1 + i].fg.bIsSave);
        }
    }
}

// Every id of the table: ids with a field land in that field of the named layer (checked through the
// table's own reader on a copy written by hand), ids without one change nothing and stay silent.
TEST_F(EffectController, EchoTableOverAllIds) {
    // The row count is fixed in the test, so adding or removing an id in the table fails here
    // until the expected numbers are revised.
    size_t count = 0;
    const FGPropTable::Row* rows = FGPropTable::rows(count);
    ASSERT_EQ(count, 45u);
    int written = 0;
    for (size_t i = 0; i < count; ++i) {
        const FGPropTable::Row& row = rows[i];
        for (int fg : {0, 1}) {
            // A new controller for each id and layer keeps one echo from hiding another. It has no
            // factory, since taking in an echo needs no service.
            SubEffectController ctl;
            QSignalSpy one(&ctl, &ISubEffectController::signalChangeEffectStatus);
            SceneCommonDefine::tagEffectStatus before = *ctl.getEffectStatus();
            SceneCommonDefine::tagFGProp p;
            p.eFGNo = static_cast<FG_NO_t>(fg);
            p.ePropID = row.id;
            // All three value members are filled with recognisable values, and the row decides
            // which of them is used: 42.5 for a float, true for a switch, 2 for a mode.
            p.fValue = 42.5f;
            p.bValue = true;
            p.iValue = 2;
            ctl.setFGPropCallBack(p);
            const auto& after = *ctl.getEffectStatus();
            if (row.field == FGPropTable::Field::None) {
                EXPECT_EQ(one.count(), 0) << row.name;
                // For ids without a field only the four floats from FG1's fClip onwards are
                // compared; the silent signal is the wider check.
                EXPECT_EQ(std::memcmp(&before.effect.fg1.chromakey.fClip, &after.effect.fg1.chromakey.fClip,
                                      sizeof(float) * 4),
                          0);
                continue;
            }
            ++written;
            EXPECT_EQ(one.count(), 1) << row.name;
            const auto& layer = fg ? after.effect.fg2 : after.effect.fg1;
            const auto& other = fg ? after.effect.fg1 : after.effect.fg2;
            const auto& otherBefore = fg ? before.effect.fg1 : before.effect.fg2;
            float f = 0;
            bool b = false;
            int32_t m = 0;
            // Each reader returns true only for a row of its own kind, so the chain finds the
            // right one. A row that has a field but that no reader accepts is reported as a
            // failure.
            if (FGPropTable::getFloat(row, after.effect, static_cast<FG_NO_t>(fg), f))
                EXPECT_FLOAT_EQ(f, 42.5f) << row.name;
            else if (FGPropTable::getBool(row, after.effect, static_cast<FG_NO_t>(fg), b))
                EXPECT_TRUE(b) << row.name;
            else if (FGPropTable::getMode(row, after.effect, static_cast<FG_NO_t>(fg), m))
                EXPECT_EQ(m, 2) << row.name;
            else
                ADD_FAILURE() << row.name;
            // This switch is stored once for the whole effect, as bIsFGRevPriority, and not per
            // layer, so it is left out of the check that the other layer stays untouched.
            if (row.id != SW_DENSITY_IS_REV_PRI) {
                EXPECT_EQ(std::memcmp(&other, &otherBefore, sizeof other), 0)
                    << row.name << " leaks to the other";
            }
            (void)layer;
        }
    }
    // 36 of the 45 ids have a field and each is tried on both layers, giving 72; the other 9 are
    // the silent ones.
    EXPECT_EQ(written, 2 * 36);
}

TEST_F(EffectController, EchoSpotChecks) {
    SceneCommonDefine::tagFGProp p;
    p.eFGNo = FG2;
    p.ePropID = AN_CRK_MASK_LEFT;
    p.fValue = -33.0f;
    controller->setFGPropCallBack(p);
    // An echo is stored by the layer it names, not by the current target: FG2's left edge becomes
    // -33 while the target's crop, that of FG1, still reads -100.
    EXPECT_FLOAT_EQ(controller->getEffectStatus()->effect.fg2.crop.cropParam.fLeft, -33.0f);
    EXPECT_FLOAT_EQ(controller->getEffectStatusCrop()->cropParam.fLeft, -100.0f) << "FG1 is the target";
    p.ePropID = SW_CRK_IS_MASK_ON;
    p.bValue = true;
    controller->setFGPropCallBack(p);
    EXPECT_TRUE(controller->getEffectStatus()->effect.fg2.crop.bIsOn);
    p.eFGNo = FG1;
    p.ePropID = SW_DENSITY_IS_REV_PRI;
    controller->setFGPropCallBack(p);
    EXPECT_TRUE(controller->getEffectStatus()->effect.bIsFGRevPriority);
    QSignalSpy one(controller.get(), &ISubEffectController::signalChangeEffectStatus);
    // An id made by a cast, for which no field is expected, must be dropped without a signal.
    p.ePropID = static_cast<FG_PROP_ID_t>(0x2000299);
    controller->setFGPropCallBack(p);
    EXPECT_EQ(one.count(), 0);
}

TEST_F(EffectController, StatusWithForeignLayersIsRefused) {
    // Accepted targets are 0 to 2. Each case breaks one number only: the target is 3 or -1, fg1
    // claims to be layer 2, or fg2 claims to be -1.
    struct Case {
        int target;
        int fg1;
        int fg2;
    } const cases[] = {{3, 0, 1}, {-1, 0, 1}, {0, 2, 1}, {0, 0, -1}};
    for (const Case& c : cases) {
        auto s = status(5, c.target, 0);
        s.effect.fg1.fgNo = static_cast<FG_NO_t>(c.fg1);
        s.effect.fg2.fgNo = static_cast<FG_NO_t>(c.fg2);
        QSignalSpy all(controller.get(), &ISubEffectController::signalChangeEffectAllStatus);
        controller->changeEffectAllStatus(&s);
        EXPECT_EQ(all.count(), 0) << c.target << c.fg1 << c.fg2;
        // The record is refused as a whole: the stored effect stays 0 instead of 5. The empty call
        // list after the loop shows that the check comes before the manual pair, which the new
        // effect id would otherwise have sent.
        EXPECT_EQ(controller->getEffectStatus()->status, 0);
    }
    EXPECT_TRUE(calls.empty());
}

TEST(EffectControllerAlone, WithoutProxySendsNothingButUpdates) {
    app();
    std::vector<Call> calls;
    fxtest::RecordingFactory f(&calls);
    // The factory hands out no service. Both changes below would normally send, yet they must
    // still update the stored status and signal once each; the hue 190 is wrapped to -170 as
    // usual.
    f.refuse = true;
    SubEffectController ctl;
    ctl.setSubPanelFactoryInstance(&f);
    QSignalSpy all(&ctl, &ISubEffectController::signalChangeEffectAllStatus);
    SceneCommonDefine::tagEffectStatus s;
    s.status = 12;
    ctl.changeEffectAllStatus(&s);
    SubCommonDefine::_tagAutoChromakeyInfo info;
    info.fValues[0] = 190;
    ctl.changeAutoChromakeyInfo(info);
    EXPECT_EQ(all.count(), 2);
    EXPECT_FLOAT_EQ(ctl.getEffectStatus()->effect.fg1.chromakey.fHue, -170);
    EXPECT_TRUE(calls.empty());
}

// ---- logo

class LogoController : public ::testing::Test {
protected:
    std::vector<Call> calls;
    fxtest::RecordingFactory factory{&calls};
    SubLogoController logo;
};

TEST_F(LogoController, NothingBeforeASelectionThenRecordsByLayer) {
    // These are the positions reported before anything has been selected or moved.
    EXPECT_FLOAT_EQ(logo.getLogoHorizontalPosition(), 13.4f);
    EXPECT_FLOAT_EQ(logo.getLogoVertialPosition(), 6.6f);
    logo.setLogoPosition(1, 2);
    EXPECT_EQ(factory.asked, 0) << "no factory yet";
    logo.setSubPanelFactoryInstance(&factory);
    // With a factory but no selection the kind is -1: the position is kept and can be read back,
    // but neither the move nor the press is sent.
    logo.setLogoPosition(3, 4);
    logo.mousePressed();
    EXPECT_TRUE(calls.empty()) << "kind -1 sends nothing";
    EXPECT_FLOAT_EQ(logo.getLogoHorizontalPosition(), 3);
    EXPECT_EQ(factory.asked, 1);
    // The result false has two meanings: the proxy already exists, as here, or it could not be
    // obtained, as in the next test.
    EXPECT_FALSE(logo.initialize()) << "proxy already there";

    for (int layer : {0, 1}) {
        calls.clear();
        SubCommonDefine::_tagLogoData data;
        // Client 2 in the selection is the kind that sends, and the record that goes out carries
        // client 3. Making the selection sends nothing in itself.
        data.iClientID = 2;
        data.iLogoID = 9;
        data.fPosX = -5.5f;
        data.fPosY = 2.25f;
        data.iLayer = layer;
        logo.setLogoInitData(&data);
        EXPECT_TRUE(calls.empty());
        logo.setLogoPosition(7.0f, -1.0f);
        // The press repeats the last position with bIsFinal set, whereas the move before it goes
        // out with the flag clear.
        logo.mousePressed();
        ASSERT_EQ(calls.size(), 2u);
        for (const Call& c : calls) {
            EXPECT_EQ(c.logo.iClientID, 3);
            EXPECT_EQ(c.logo.eLogoNo, layer);
            EXPECT_EQ(c.logo.iLogoID, 9);
            EXPECT_FLOAT_EQ(c.logo.fPosX, 7.0f);
            EXPECT_FLOAT_EQ(c.logo.fPosY, -1.0f);
            EXPECT_EQ(c.logo.iYear + c.logo.iMonth + c.logo.iDay + c.logo.iWidth + c.logo.iHeight, 0);
            EXPECT_TRUE(c.logo.wstrName.empty());
        }
        EXPECT_FALSE(calls[0].logo.bIsFinal);
        EXPECT_TRUE(calls[1].logo.bIsFinal);
    }
}

TEST_F(LogoController, ForeignLayerIsRefusedAndFailedProxyIsAskedAgain) {
    factory.refuse = true;
    logo.setSubPanelFactoryInstance(&factory);
    EXPECT_FALSE(logo.initialize());
    SubCommonDefine::_tagLogoData data;
    data.iClientID = 2;
    data.iLayer = 2;
    logo.setLogoInitData(&data);
    // A layer outside 0 and 1 leaves the kind at -1, so the controller behaves as if nothing had
    // been selected; the valid layer 1 is then accepted even without a proxy.
    EXPECT_EQ(logo.itemKind(), -1);
    data.iLayer = 1;
    logo.setLogoInitData(&data);
    EXPECT_EQ(logo.itemKind(), 2);
    factory.refuse = false;
    // The press obtains the proxy on its own once the factory agrees, so an earlier refusal is not
    // remembered and no new call to initialize is needed.
    logo.mousePressed();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(factory.asked, 2);
}

// ---- title

class TitleController : public ::testing::Test {
protected:
    // Distinct values show which field feeds which control: 10 becomes the clip, -20 the gain and
    // 30 the density.
    void select(int kind, int layer) {
        SubCommonDefine::_tagTitleData d;
        d.iClientID = kind;
        d.iTitleID = 4;
        d.iLayer = layer;
        d.fPosX = 10;
        d.fPosY = -20;
        d.fSize = 30;
        title.initialize(d);
    }
    std::vector<Call> calls;
    fxtest::RecordingFactory factory{&calls};
    SubTitleController title;
};

TEST_F(TitleController, SendsOnlyForKindTwoAndKeepsValues) {
    EXPECT_TRUE(title.setSubPanelFactory(&factory));
    EXPECT_FLOAT_EQ(title.getGainData(), 100);
    // Kind 1 keeps the value locally but sends neither the change nor the press.
    select(1, 0);
    title.setGainData(5);
    title.setGainPressed();
    EXPECT_TRUE(calls.empty());
    EXPECT_FLOAT_EQ(title.getGainData(), 5);

    // Kind 2 does send. Layer 1 goes out as TITLE2, since layers count from 0, and the client in
    // the record is 3.
    select(2, 1);
    EXPECT_FLOAT_EQ(title.getClipData(), 10);
    EXPECT_FLOAT_EQ(title.getGainData(), -20);
    EXPECT_FLOAT_EQ(title.getDensityData(), 30);
    title.setClipData(1.5f);
    title.setGainData(-2.5f);
    title.setDensityData(3.5f);
    // The press sends the last density again with isMoveFinish set. That makes four calls for
    // three changes, and only the last, at index 3, is marked as finished.
    title.setDensityPressed();
    ASSERT_EQ(calls.size(), 4u);
    const KeyDefine::TITLE_PROP_ID_t props[] = {TITLE_PROP_CLIP, TITLE_PROP_GAIN, TITLE_PROP_DENSITY,
                                                TITLE_PROP_DENSITY};
    const float values[] = {1.5f, -2.5f, 3.5f, 3.5f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].title.clientID, 3);
        EXPECT_EQ(calls[i].title.layer, TITLE2);
        EXPECT_EQ(calls[i].title.property, props[i]);
        EXPECT_FLOAT_EQ(calls[i].title.value, values[i]);
        EXPECT_EQ(calls[i].title.isMoveFinish, i == 3);
    }
    calls.clear();
    // A reset sends clip 0, gain 0 and density 100, in this order, each already marked as
    // finished, so no press has to follow.
    title.reset();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_FLOAT_EQ(calls[0].title.value, 0);
    EXPECT_FLOAT_EQ(calls[1].title.value, 0);
    EXPECT_FLOAT_EQ(calls[2].title.value, 100);
    for (const Call& c : calls)
        EXPECT_TRUE(c.title.isMoveFinish);
}

TEST_F(TitleController, ForeignLayerIsRefused) {
    title.setSubPanelFactory(&factory);
    // The refused layer 5 leaves the kind at -1, and the press is then dropped despite the working
    // factory.
    select(2, 5);
    EXPECT_EQ(title.itemKind(), -1);
    title.setClipPressed();
    EXPECT_TRUE(calls.empty());
}

} // namespace
