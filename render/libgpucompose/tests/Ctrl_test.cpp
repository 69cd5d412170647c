// The render controller frame by frame on the test thread (test pictures, no card): the take state
// machine's trace, per-layer transitions (fade in, fade out, cut out and in, logos, still backgrounds),
// hardware composition, layer order, key routing, the clean mask, and a mix's pictures.
#include "GlSupport.h"

#include "../J4IO/CmdIf.h"

#include <gpucompose/GPURendererCtrl.h>

#include <j4sys_nap.h>

#include <cmath>

namespace {

using namespace gpucomposetest;
using GPURenderer::CCommandIf;
using GPURenderer::GPURendererCtrl;
using GPURenderer::SceneDesc;
using Core = GPURenderer::GPURenderer;

// Stands in for the renderer's pauses: it returns 0 at once without sleeping, so a test of many
// frames runs as fast as the frames can be drawn.
int skipNap(const struct timespec*, void*) {
    return 0;
}

// The using-declarations make init and render callable from the tests. Each frame therefore runs
// on the test thread, and state can be read between two frames without any locking.
class TestCtrl : public GPURendererCtrl {
public:
    using GPURendererCtrl::GPURendererCtrl;
    using GPURendererCtrl::init;
    using GPURendererCtrl::render;
};

// The input index counts from 0, so sceneOf(2) gives the picture IN_3. Only the background is set;
// keys, logos and layer order stay at the scene's defaults, which lets a test enable just the
// layers it is about.
SceneDesc sceneOf(int bgInput) {
    GPURenderer::GPURendererScene s;
    s.getScene().bgSrcType = GPURenderer::VIDEO_INPUT;
    s.getScene().bgSrcId = bgInput;
    return s.getScene();
}

// Values copied out after one pass. The outputs hold only their latest state, so a test that runs
// several frames first and checks them later has to work on these copies.
struct Frame {
    GPURendererCtrl::TakeTrace take;
    Texture::Ptr bga;   // PGM background channel 0 (the programme's texture map)
    Texture::Ptr wipeB; // PGM background channel 1
    int bgType;         // PGM background kind
    float bgTrans;      // PGM background's transition position
    int bgPattern;      // and its wipe pattern
    bool fga, title1, logo1;
    // Runs with the take's progress while FGA arrives: 10 in the first frame of a 10 frame mix.
    float fgaTrans;
};

class CtrlGl : public GlObjects {
protected:
    // Order matters: the pictures, the empty board factory and the nap hook must all be in place
    // before init(), which looks for the board and falls back to the test pictures.
    void SetUp() override {
        GlObjects::SetUp();
        // A skip in the base SetUp only leaves that function, so it has to be asked for here;
        // otherwise the controller would be built without the base's set-up.
        if (IsSkipped())
            return;
        const auto dst = tempRoot.prefix() / "share/orvanta/test_images";
        std::filesystem::create_directories(dst);
        // Overwriting keeps copy_file from throwing when a picture of that name is already in the
        // directory.
        for (const auto& e : std::filesystem::directory_iterator(GPUCOMPOSE_TEST_IMAGES))
            std::filesystem::copy_file(e.path(), dst / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        // An empty pointer means no board, whatever index is asked for.
        CCommandIf::setLibraryFactory([](int) { return boost::shared_ptr<J4Avio::IJ4AvioLib>(); });
        j4sys_set_nap_hook(&skipNap, nullptr);
        ctrl = std::make_unique<TestCtrl>(2);
        ctrl->init();
    }
    // Also runs after a skipped SetUp, when ctrl is still null and reset() does nothing. The
    // controller goes first, while the hook, the factory and the GL objects it was built with
    // still exist. The hook and the factory are global and would otherwise carry over into the
    // next test.
    void TearDown() override {
        ctrl.reset();
        j4sys_set_nap_hook(nullptr, nullptr);
        CCommandIf::setLibraryFactory({});
        GlObjects::TearDown();
    }
    // Takes one of the core's OUTPUT_ indexes. The reference leads to the live output, so what is
    // read through it changes with each further frame.
    const PGMOutput::Ptr& out(int t) { return ctrl->getCore()->getPGMOutput()[static_cast<size_t>(t)]; }
    const Texture::Ptr& video(int i) {
        return ctrl->getCore()->getInputVideo()[static_cast<size_t>(i)]->getTexture();
    }
    // Renders exactly one frame and then reads the programme output, so the values are those the
    // pass left behind. Calling it moves a running take on by one step.
    Frame frame() {
        ctrl->render();
        const auto& pgm = out(Core::OUTPUT_PGM);
        Frame f;
        f.take = ctrl->getTakeTrace();
        f.bga = pgm->getBg()->getTexMap()->getTexture();
        // Read in every frame, but it tells something only while bgType is WIPE; the mix test
        // compares it just for those frames.
        f.wipeB = pgm->getBg()->getWipe()->getTextureB();
        f.bgType = pgm->getBg()->getBgType();
        f.bgTrans = pgm->getBg()->getWipe()->getWipeParam()->getTrans();
        f.bgPattern = pgm->getBg()->getWipe()->getWipeParam()->getWipePattern();
        f.fga = pgm->getRenderEnable(PGMOutput::FGA);
        f.title1 = pgm->getRenderEnable(PGMOutput::TITLE1);
        f.logo1 = pgm->getRenderEnable(PGMOutput::LOGO1);
        f.fgaTrans = pgm->getFg(PGMOutput::FGA)->getTexMap()->getWipeParam()->getTrans();
        return f;
    }
    // Element k is frame f + k, where f is the first frame rendered by this call. Called right
    // after a take, element 0 is the first frame of that take.
    std::vector<Frame> frames(int n) {
        std::vector<Frame> v;
        for (int i = 0; i < n; ++i)
            v.push_back(frame());
        return v;
    }
    // Programme on input 1, next on input 3; both settled.
    void twoScenes(const SceneDesc& pgm, const SceneDesc& next) {
        // Scenes are only handed over here; the outputs take them up in the next render.
        ctrl->setProgramScene(pgm);
        ctrl->setNextScene(next);
        // This frame brings both scenes to the outputs before a take is asked for, so the frame
        // after the take request counts as f.
        frame();
    }

    std::unique_ptr<TestCtrl> ctrl;
};

// A mix of N frames advances by 100 / N in each: with N = 25, frame f shows 4, f + 1 shows 8 and f
// + 23 shows 96. The 25th frame blends nothing, it already shows the new programme alone.
TEST_F(CtrlGl, AMixOf25RunsItsProgressAndSwitchesInTheLastFrame) {
    twoScenes(sceneOf(0), sceneOf(2));
    ctrl->takeMix(25);
    // The 25 frames of the mix and two more, to see the state return to idle and the new programme
    // stay.
    const auto v = frames(27);
    for (int k = 0; k < 24; ++k) {
        EXPECT_FLOAT_EQ(4.0f * (k + 1), v[k].take.progress) << "frame f + " << k;
        EXPECT_EQ(k == 0 ? GPURendererCtrl::START : GPURendererCtrl::IN_TRANS, v[k].take.state) << k;
        EXPECT_EQ(RenderObjectBg::WIPE, v[k].bgType) << k;
        // Until the switch the old programme stays on channel 0 and the coming one sits on channel
        // 1; only the transition position changes.
        EXPECT_EQ(video(0), v[k].bga) << k;
        EXPECT_EQ(video(2), v[k].wipeB) << k;
        EXPECT_FLOAT_EQ(4.0f * (k + 1), v[k].bgTrans) << k;
    }
    EXPECT_EQ(GPURendererCtrl::END, v[24].take.state);
    EXPECT_EQ(RenderObjectBg::TEXMAP, v[24].bgType);
    EXPECT_EQ(video(2), v[24].bga) << "the programme switched in f + 24";
    EXPECT_EQ(GPURendererCtrl::IDLE, v[25].take.state);
    EXPECT_FALSE(v[25].take.request);
    EXPECT_EQ(video(2), v[26].bga);
}

// One way of starting a take that has to end up as a cut. The name becomes the last part of the
// test's name, so it must be unique and made of letters and digits.
struct CutCase {
    const char* name;
    std::function<void(GPURendererCtrl&)> take;
};

class CtrlCut : public CtrlGl, public ::testing::WithParamInterface<CutCase> {};

// A take without a usable length still needs one frame: f shows the old programme, f + 1 the new
// one, and by f + 2 the state is idle.
TEST_P(CtrlCut, SwitchesInTheNextFrameWithoutAMixedFrame) {
    twoScenes(sceneOf(0), sceneOf(2));
    GetParam().take(*ctrl);
    const auto v = frames(4);
    EXPECT_EQ(video(0), v[0].bga) << "frame f still shows the old programme";
    EXPECT_EQ(video(2), v[1].bga) << "frame f + 1 the new one";
    for (const auto& f : v) {
        // A background still in its wipe kind is accepted if its position is at the end, since
        // then nothing of the old picture is mixed in.
        EXPECT_TRUE(f.bgType == RenderObjectBg::TEXMAP || f.bgTrans >= 100.0f) << "no mixed frame";
        // Progress is a share of the take's length, so a length of 0 must not turn it into
        // infinity or NaN.
        EXPECT_TRUE(std::isfinite(f.take.progress));
    }
    EXPECT_EQ(GPURendererCtrl::IDLE, v[2].take.state);
}

INSTANTIATE_TEST_SUITE_P(
    Takes, CtrlCut,
    ::testing::Values(CutCase{"Cut", [](GPURendererCtrl& c) { c.takeCut(); }},
                      CutCase{"Take", [](GPURendererCtrl& c) { c.take(); }},
                      CutCase{"ZeroFrameMix", [](GPURendererCtrl& c) { c.takeMix(0); }},
                      CutCase{"NegativeWipe",
                              [](GPURendererCtrl& c) { c.takeWipe(-3, {GPURenderer::WIPE_TOP_TO_BOTTOM}); }}),
    [](const ::testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

// The second request does not restart the take. The frame count goes on and is measured against
// the new length: two frames of 10 give 10 and 20, then the third frame of 4 gives 75 and the
// fourth ends the take.
TEST_F(CtrlGl, ATakeDuringATakeChangesTypeAndLengthFromTheNextFrame) {
    twoScenes(sceneOf(0), sceneOf(2));
    ctrl->takeMix(10);
    const auto a = frames(2); // progress 10, 20
    ctrl->takeWipe(4, {GPURenderer::WIPE_RIGHT_TO_LEFT});
    // In order: frame 3 of 4, the switch, idle, and one more frame to show that the second request
    // left no take waiting.
    const auto b = frames(4);
    EXPECT_FLOAT_EQ(10.0f, a[0].take.progress);
    EXPECT_FLOAT_EQ(20.0f, a[1].take.progress);
    EXPECT_FLOAT_EQ(75.0f, b[0].take.progress) << "frame 3 of 4";
    EXPECT_EQ(RenderObjectBg::WIPE, b[0].take.type);
    EXPECT_EQ(0, a[1].bgPattern) << "a mix is pattern 0";
    EXPECT_EQ(GPURenderer::WIPE_RIGHT_TO_LEFT, b[0].bgPattern);
    EXPECT_EQ(GPURendererCtrl::END, b[1].take.state) << "the running take ended at its new length";
    EXPECT_EQ(video(2), b[1].bga);
    EXPECT_EQ(GPURendererCtrl::IDLE, b[2].take.state);
    EXPECT_FALSE(b[3].take.request) << "no second take";
}

TEST_F(CtrlGl, HardwareCompositionShowsTheBoardsPictureAndCompletesATakeAtOnce) {
    // Two keys are enabled on purpose: without them, finding the other layers off under hardware
    // composition would prove nothing.
    SceneDesc pgm = sceneOf(0);
    pgm.dmeKeyDesc[0].enabled = true;
    pgm.simpleKeyDesc[0].enabled = true;
    twoScenes(pgm, sceneOf(2));
    ctrl->setProgramCompositionWithHardware(true);
    frame();
    const auto& p = out(Core::OUTPUT_PGM);
    // The programme's background is now the board's programme picture instead of the scene's
    // input.
    EXPECT_EQ(ctrl->getCore()->getInputPgmClean()[0]->getTexture(), p->getBg()->getTexMap()->getTexture());
    EXPECT_TRUE(p->getRenderEnable(PGMOutput::BGA));
    for (int l = 1; l < 8; ++l)
        EXPECT_FALSE(p->getRenderEnable(static_cast<PGMOutput::Layer>(l))) << l;

    // With the GPU composing, this mix would last 20 frames. Here a single frame clears the
    // request and returns to idle.
    ctrl->takeMix(20);
    const Frame f = frame();
    EXPECT_FALSE(f.take.request) << "completed in the next frame";
    EXPECT_EQ(GPURendererCtrl::IDLE, f.take.state);
    // The take has already exchanged the scenes, so input 3 must appear at once and no remainder
    // of the 20 frames may play.
    ctrl->setProgramCompositionWithHardware(false);
    const auto after = frames(3);
    for (const auto& g : after) {
        EXPECT_EQ(GPURendererCtrl::IDLE, g.take.state) << "no transition when the GPU composes again";
        EXPECT_EQ(RenderObjectBg::TEXMAP, g.bgType);
        EXPECT_EQ(video(2), g.bga);
    }
}

// Per-layer decisions during a mix, from frames f (progress 10) to the switch.
TEST_F(CtrlGl, KeysFadeInFadeOutOrCutOutAndInAndLogosNeverDissolve) {
    // Each layer gets a different relation between the two scenes, so that one mix shows every
    // decision: only on the programme, only on next, or on both with different sources.
    SceneDesc pgm = sceneOf(0), next = sceneOf(2);
    pgm.dmeKeyDesc[1].enabled = true;                                    // FGB fades out
    next.dmeKeyDesc[0].enabled = true;                                   // FGA fades in
    pgm.simpleKeyDesc[0].enabled = next.simpleKeyDesc[0].enabled = true; // TITLE1 on both, new source
    next.simpleKeyDesc[0].srcId = 3;
    pgm.logoKeyDesc[0].enabled = true;  // LOGO1 leaves
    next.logoKeyDesc[1].enabled = true; // LOGO2 arrives
    twoScenes(pgm, next);
    ctrl->takeMix(10);
    const Frame f = frame();
    // A live reference: the checks through p must come before the next frame is rendered, while f
    // keeps its copied values.
    const auto& p = out(Core::OUTPUT_PGM);
    EXPECT_TRUE(f.fga);
    EXPECT_FLOAT_EQ(10.0f, f.fgaTrans) << "FGA dissolves in";
    EXPECT_TRUE(p->getRenderEnable(PGMOutput::FGB));
    EXPECT_FLOAT_EQ(90.0f, p->getFg(PGMOutput::FGB)->getTexMap()->getWipeParam()->getTrans())
        << "FGB dissolves out (100 - progress)";
    EXPECT_FALSE(f.title1) << "a key on both scenes with another source is hidden during the take";
    EXPECT_FALSE(f.logo1) << "a leaving logo vanishes at once";
    EXPECT_FALSE(p->getRenderEnable(PGMOutput::LOGO2)) << "an arriving logo waits for the end";
    // Frames f + 1 to f + 8; the one after them is the tenth and last of the mix.
    frames(8);
    const Frame last = frame(); // f + 9: switched
    EXPECT_TRUE(last.title1);
    // A scene names a still memory, but the list is indexed by physical image. Memory n owns
    // images 2n and 2n + 1, and which of them is current changes with an upload, so the index has
    // to be asked for.
    EXPECT_EQ(ctrl->getCore()->getInputStill()[ctrl->getCore()->getStillImagePhysicalId(3)]->getTexture(),
              p->getTitle(PGMOutput::TITLE1)->getTexMapAlpha()->getTexture());
    EXPECT_FALSE(last.logo1);
    EXPECT_TRUE(p->getRenderEnable(PGMOutput::LOGO2));
    EXPECT_FLOAT_EQ(0.16666667f, p->getLogo(PGMOutput::LOGO2)->get3DParam()->getScale(false));
}

// Same key, same source, only the clip differs. The key neither dissolves nor hides: frames 1 to 3
// of 4 keep the programme's clip of 10, and the fourth, which switches, brings 60.
TEST_F(CtrlGl, AKeyDifferingOnlyInItsChromaKeyChangesWithoutATransition) {
    SceneDesc pgm = sceneOf(0), next = sceneOf(2);
    pgm.dmeKeyDesc[0].enabled = next.dmeKeyDesc[0].enabled = true;
    pgm.dmeKeyDesc[0].keyType = next.dmeKeyDesc[0].keyType = GPURenderer::KEY_INPUT_CHROMA;
    pgm.dmeKeyDesc[0].chromaKeyParam.clip = 10;
    next.dmeKeyDesc[0].chromaKeyParam.clip = 60;
    twoScenes(pgm, next);
    ctrl->takeMix(4);
    const auto& p = out(Core::OUTPUT_PGM);
    for (int k = 0; k < 3; ++k) {
        const Frame f = frame();
        EXPECT_TRUE(f.fga) << "shown throughout, frame " << k;
        EXPECT_FLOAT_EQ(10.0f, p->getClip(PGMOutput::FGA)) << k;
    }
    frame(); // the switch
    EXPECT_TRUE(p->getRenderEnable(PGMOutput::FGA));
    EXPECT_FLOAT_EQ(60.0f, p->getClip(PGMOutput::FGA));
}

// Two still backgrounds are not blended: still 1 remains in full for three frames and still 2
// replaces it in the fourth, while FGA fades in at 25, 50 and 75.
TEST_F(CtrlGl, TwoStillBackgroundsCutWhileTheKeysMix) {
    SceneDesc pgm = sceneOf(0), next = sceneOf(0);
    pgm.bgSrcType = next.bgSrcType = GPURenderer::VIDEO_STILL;
    pgm.bgSrcId = 1;
    next.bgSrcId = 2;
    next.dmeKeyDesc[0].enabled = true;
    twoScenes(pgm, next);
    ctrl->takeMix(4);
    const auto v = frames(4);
    // Looks up the memory's current physical image when called.
    const auto still = [&](int memory) {
        return ctrl->getCore()
            ->getInputStill()[ctrl->getCore()->getStillImagePhysicalId(memory)]
            ->getTexture();
    };
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(RenderObjectBg::TEXMAP, v[k].bgType) << k;
        EXPECT_EQ(still(1), v[k].bga) << k;
        EXPECT_FLOAT_EQ(25.0f * (k + 1), v[k].fgaTrans) << "the key mixes";
    }
    EXPECT_EQ(still(2), v[3].bga) << "the background cuts at the end";
}

// Entry i of the scene's layer list becomes priority i, and a higher priority lies nearer the top.
// The order used here puts the logos at the bottom, to differ clearly from one with the
// foregrounds there.
TEST_F(CtrlGl, TheLayerOrderFollowsTheScene) {
    SceneDesc s = sceneOf(0);
    const GPURenderer::LayerId order[6] = {GPURenderer::LAYER_LOGO2,  GPURenderer::LAYER_LOGO1,
                                           GPURenderer::LAYER_TITLE2, GPURenderer::LAYER_TITLE1,
                                           GPURenderer::LAYER_FGB,    GPURenderer::LAYER_FGA};
    for (int i = 0; i < 6; ++i)
        s.layerId[i] = order[i];
    ctrl->setNextScene(s);
    ctrl->setProgramScene(s);
    frame();
    for (int t : {Core::OUTPUT_PGM, Core::OUTPUT_NEXT}) {
        const auto& o = out(t);
        EXPECT_EQ(PGMOutput::LOGO2, o->getLayerPriority(0));
        EXPECT_EQ(PGMOutput::LOGO1, o->getLayerPriority(1));
        EXPECT_EQ(PGMOutput::TITLE2, o->getLayerPriority(2));
        EXPECT_EQ(PGMOutput::TITLE1, o->getLayerPriority(3));
        EXPECT_EQ(PGMOutput::FGB, o->getLayerPriority(4));
        EXPECT_EQ(PGMOutput::FGA, o->getLayerPriority(5)) << "the first foreground on top";
    }
    // Values outside 3 to 7 stack the first foreground there.
    s.layerId[0] = static_cast<GPURenderer::LayerId>(9);
    // Entry 0 is beyond the range and entry 1 below it. Neither is refused; both become FGA, so
    // one layer can stand in several places of the order.
    s.layerId[1] = GPURenderer::LAYER_BGB;
    ctrl->setNextScene(s);
    frame();
    EXPECT_EQ(PGMOutput::FGA, out(Core::OUTPUT_NEXT)->getLayerPriority(0));
    EXPECT_EQ(PGMOutput::FGA, out(Core::OUTPUT_NEXT)->getLayerPriority(1));
}

// The edit changes an already enabled key before the scene is handed over; the check sees both
// outputs after one frame.
struct KeyCase {
    const char* name;
    std::function<void(GPURenderer::DMEKeyDesc&)> edit;
    std::function<void(const PGMOutput::Ptr& next, const PGMOutput::Ptr& pgm)> check;
};

class CtrlKeys : public CtrlGl, public ::testing::WithParamInterface<KeyCase> {};

// Next and programme get the same scene, so a difference between the two outputs comes from how
// the controller routes the key and not from the scenes.
TEST_P(CtrlKeys, RoutesTheDmeKey) {
    SceneDesc s = sceneOf(0);
    s.dmeKeyDesc[0].enabled = true;
    GetParam().edit(s.dmeKeyDesc[0]);
    ctrl->setNextScene(s);
    ctrl->setProgramScene(s);
    frame();
    GetParam().check(out(Core::OUTPUT_NEXT), out(Core::OUTPUT_PGM));
}

const PGMOutput::Layer A = PGMOutput::FGA;

INSTANTIATE_TEST_SUITE_P(
    Routing, CtrlKeys,
    ::testing::Values(
        KeyCase{"AutoOnNextManualOnProgramme",
                [](GPURenderer::DMEKeyDesc& d) {
                    // Automatic keying runs on the next output only. The programme is set to
                    // manual and uses the clip value from the scene, here 33.
                    d.keyType = GPURenderer::KEY_INPUT_CHROMA;
                    d.chromaKeyParam.mode = GPURenderer::CRK_MODE_AUTO;
                    d.chromaKeyParam.clip = 33;
                },
                [](const PGMOutput::Ptr& n, const PGMOutput::Ptr& p) {
                    EXPECT_EQ(ParamCrk::AUTO, n->getAutoChromaKey(A));
                    EXPECT_EQ(ParamCrk::MANUAL, p->getAutoChromaKey(A));
                    EXPECT_FLOAT_EQ(33.0f, p->getClip(A));
                }},
        KeyCase{"ChromaMode5IsOff",
                [](GPURenderer::DMEKeyDesc& d) {
                    // A mode without a name of its own switches chroma keying off on both outputs.
                    d.chromaKeyParam.mode = static_cast<GPURenderer::ChromaKeyMode>(5);
                },
                [](const PGMOutput::Ptr& n, const PGMOutput::Ptr& p) {
                    EXPECT_EQ(ParamCrk::OFF, n->getAutoChromaKey(A));
                    EXPECT_EQ(ParamCrk::OFF, p->getAutoChromaKey(A));
                }},
        KeyCase{"KeyType7IsChroma",
                [](GPURenderer::DMEKeyDesc& d) { d.keyType = static_cast<GPURenderer::KeyType>(7); },
                [](const PGMOutput::Ptr& n, const PGMOutput::Ptr&) {
                    EXPECT_EQ(RenderObjectFg::CHROMA, n->getFg(A)->getKeyMode());
                }},
        KeyCase{"LumaKey",
                [](GPURenderer::DMEKeyDesc& d) {
                    d.keyType = GPURenderer::KEY_INPUT_LUM;
                    d.lumKeyParam = {20, 10, 80};
                },
                [](const PGMOutput::Ptr& n, const PGMOutput::Ptr&) {
                    EXPECT_EQ(RenderObjectFg::LUMA, n->getFg(A)->getKeyMode());
                }},
        KeyCase{"EdgeWithoutCropIsOff",
                [](GPURenderer::DMEKeyDesc& d) {
                    // The edge depends on the crop: asking for it alone draws no border.
                    d.edgeOn = true;
                    d.cropOn = false;
                },
                [](const PGMOutput::Ptr& n, const PGMOutput::Ptr&) {
                    EXPECT_EQ(ParamBorder::OFF, n->getFg(A)->getTexMap()->getBorderParam()->getBorderMode());
                }},
        KeyCase{"CropAndEdgeIsBorder",
                [](GPURenderer::DMEKeyDesc& d) {
                    d.edgeOn = true;
                    d.cropOn = true;
                    // A negative crop reaches the border parameters unchanged; it is not clamped
                    // to 0.
                    d.cropParam.left = -40;
                },
                [](const PGMOutput::Ptr& n, const PGMOutput::Ptr&) {
                    EXPECT_EQ(ParamBorder::BORDER,
                              n->getFg(A)->getTexMap()->getBorderParam()->getBorderMode());
                    EXPECT_FLOAT_EQ(-40.0f, n->getFg(A)->getTexMap()->getBorderParam()->getCropL());
                }},
        KeyCase{"RotationOffGivesZero",
                [](GPURenderer::DMEKeyDesc& d) {
                    // The angle of 30 stays in the scene but must not reach the 3D parameters
                    // while rotation is off. Position and size do not depend on that switch.
                    d.rotOn = false;
                    d.rotParam.rotX = 30;
                    d.locX = 4;
                    d.size = 0.5f;
                },
                [](const PGMOutput::Ptr& n, const PGMOutput::Ptr&) {
                    const auto& q = n->getFg(A)->getTexMap()->get3DParam();
                    EXPECT_FLOAT_EQ(0.0f, q->getRotX(false));
                    EXPECT_FLOAT_EQ(4.0f, q->getLocX(false));
                    EXPECT_FLOAT_EQ(0.5f, q->getScale(false));
                }}),
    [](const ::testing::TestParamInfo<KeyCase>& i) { return std::string(i.param.name); });

// All titles and logos are enabled first, so a layer missing from the clean thumbnail can only
// have been removed by the mask.
TEST_F(CtrlGl, TheCleanMaskHidesTitleOneAndLogoTwoOnTheCleanThumbnailOnly) {
    SceneDesc s = sceneOf(0);
    for (auto& k : s.simpleKeyDesc)
        k.enabled = true;
    for (auto& l : s.logoKeyDesc)
        l.enabled = true;
    ctrl->setNextScene(s);
    ctrl->setProgramScene(s);
    // The further bits 4, 8 and 64 must not hide anything: TITLE2 and LOGO1 stay enabled.
    ctrl->disableComponentsInClean(GPURenderer::MASK_TITLE_0 | GPURenderer::MASK_LOGO_1 | 4 | 8 | 64);
    frame();
    const auto& clean = out(Core::OUTPUT_CLN_THU_SIM);
    EXPECT_FALSE(clean->getRenderEnable(PGMOutput::TITLE1));
    EXPECT_TRUE(clean->getRenderEnable(PGMOutput::TITLE2));
    EXPECT_TRUE(clean->getRenderEnable(PGMOutput::LOGO1));
    EXPECT_FALSE(clean->getRenderEnable(PGMOutput::LOGO2));
    for (int t : {Core::OUTPUT_PGM, Core::OUTPUT_PGM_THU_SIM, Core::OUTPUT_NEXT})
        for (auto l : {PGMOutput::TITLE1, PGMOutput::TITLE2, PGMOutput::LOGO1, PGMOutput::LOGO2})
            EXPECT_TRUE(out(t)->getRenderEnable(l)) << t << " " << l;
}

// The background comes from the small picture already rendered for that input, not from the
// input's own texture. For a still it is the thumbnail of the memory's current physical image.
TEST_F(CtrlGl, TheNextThumbnailDrawsFromThumbnails) {
    SceneDesc s = sceneOf(3);
    ctrl->setNextThumbnailScene(s);
    frame();
    EXPECT_EQ(ctrl->getCore()->getThumbnailOutput()[3]->getTgtTexture(),
              out(Core::OUTPUT_NEXT_THU)->getBg()->getTexMap()->getTexture());
    s.bgSrcType = GPURenderer::VIDEO_STILL;
    s.bgSrcId = 2;
    ctrl->setNextThumbnailScene(s);
    frame();
    EXPECT_EQ(ctrl->getCore()
                  ->getStillThumbnailOutput()[ctrl->getCore()->getStillImagePhysicalId(2)]
                  ->getTgtTexture(),
              out(Core::OUTPUT_NEXT_THU)->getBg()->getTexMap()->getTexture());
}

// A frame of a mix between inputs 1 and 3 is (1 - p) A + p B.
TEST_F(CtrlGl, AMixFrameBlendsTheTwoPictures) {
    // Five frames advance by 20 each, so the second one stands at p = 0.4. Expected from the two
    // fields: red 0.6 * 200 + 0.4 * 50 = 140, green 24 + 28 = 52, blue 24 + 80 = 104.
    twoScenes(sceneOf(0), sceneOf(2));
    ctrl->takeMix(5);
    frame();
    frame(); // progress 40
    const auto& pgm = out(Core::OUTPUT_PGM);
    std::vector<unsigned> mon, thn;
    // Asked for after the pass, because the output is a ring and the texture to read changes from
    // frame to frame; entry 0 is the programme.
    ctrl->getTexIdGroups(mon, thn);
    std::vector<uint8_t> px(640 * 360 * 4);
    glBindTexture(GL_TEXTURE_2D, mon[0]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Writes the whole texture without knowing the size of px, so the buffer must match the
    // programme output's 640 x 360 RGBA.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    (void)pgm;
    // Flat fields of IN_1 (200, 40, 40) and IN_3 (50, 70, 200), away from the numbers.
    const uint8_t* p = &px[(static_cast<size_t>(5) * 640 + 5) * 4];
    const float a[3] = {200, 40, 40}, b[3] = {50, 70, 200};
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(0.6f * a[c] + 0.4f * b[c], p[c], 2.0f) << c;
}

} // namespace
