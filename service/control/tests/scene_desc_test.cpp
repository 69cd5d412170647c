// The GPU scene record built for fixture scenes on the real registry, written as its 828-byte image
// and decoded independently by Python's struct (scene_desc_check.py holds the expected values).
#include "ControlRoot.h"

#include <svccontrol/GPUSceneData.h>

#include "NextVideoControllerCallBackRemoteProxy.h"

#include <cstdio>
#include <cstring>
#include <fstream>

using namespace controltest;

namespace {

// Fixture that turns scene items into image files. Each build() applies an item to the one gpu
// object and save() writes the resulting record to dir as name.bin. The object lives for the whole
// test, so scenes are applied in sequence and state set directly on gpu or on the shared managers
// can carry into later files.
class SceneDesc : public ControlRoot {
public:
    std::unique_ptr<GPUSceneData> gpu;
    std::string dir;
    void SetUp() override {
        ControlRoot::SetUp();
        gpu.reset(new GPUSceneData(FrameMemoryManager::GetInstance(), IDataListManager::getInstance()));
        dir = tempRoot.root().string() + "/scenes";
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: gpu was created after the base set-up, so it goes before the
        // base tear-down.
        gpu.reset();
        ControlRoot::TearDown();
    }
    void save(const std::string& name) {
        GPURenderer::_SceneDesc d;
        gpu->GetSceneData(d);
        uint8_t bytes[GPURenderer::kSceneDescImageSize];
        GPURenderer::writeImage(d, bytes);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the checker opens it.
        std::ofstream(dir + "/" + name + ".bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    // The name becomes the file name, so it must be unique within a test; a repeated name would
    // overwrite the earlier image.
    void build(const std::string& name, const SceneCommonDefine::tagSceneItem& item) {
        gpu->setGPUSceneData(item);
        save(name);
    }
    static SceneCommonDefine::tagSceneItem withInput(int input) {
        SceneCommonDefine::tagSceneItem item;
        item.iInput = input;
        return item;
    }
};

TEST_F(SceneDesc, FixtureScenesDecodedByPythonStruct) {
    // Taken before any setGPUSceneData call, so it captures the record as the constructor leaves
    // it.
    save("initial");
    build("black", withInput(-1));
    build("video", withInput(1003));
    build("colourbar", withInput(addInput(SceneCommonDefine::COMMON_INPUT_COLORBAR, 7)));
    build("clip", withInput(addInput(SceneCommonDefine::COMMON_INPUT_MEDIAPLAYER_MOVIE, -1)));
    build("still", withInput(addStillInput("StillA")));
    // The bank update has to fall between the two stills: StillA is built before it and StillB
    // after it, so the two images cover both sides of the change.
    FrameMemoryManager::GetInstance()->updateBank(FrameMemoryManager::BANK_BKGD);
    build("stillFlipped", withInput(addStillInput("StillB")));
    build("missingInput", withInput(4242));

    // Foreground 1 on input port 1 with a chroma key, a border of width 100 and its transform off;
    // foreground 2 on a still (source left as it is) with its transform on.
    SceneCommonDefine::tagSceneItem effect = withInput(1001);
    effect.bIsEffectExist = true;
    effect.iEffect = 1;
    effect.iFGInput1 = 1002;
    effect.iFGInput2 = addStillInput("StillC");
    auto& fg1 = effect.sceneItemEffect.fg1;
    fg1.bIsKeyOn = true;
    fg1.chromakey.bIsOn = true;
    fg1.chromakey.eMode = SceneCommonDefine::CHROMAKEY_MODE_AUTO;
    fg1.chromakey.bColorCancel = true;
    fg1.chromakey.fClip = 40, fg1.chromakey.fGain = 50, fg1.chromakey.fHue = 30, fg1.chromakey.fDensity = 80;
    fg1.chromakey.ccParam.fccHue = 10, fg1.chromakey.ccParam.fccClip = 11, fg1.chromakey.ccParam.fybGain = 12;
    fg1.density.fDensity = 70;
    fg1.border.bIsOn = true, fg1.border.fWidth = 100;
    fg1.border.colorParam = {50, 40, 120};
    fg1.crop.bIsOn = true, fg1.crop.cropParam = {-10, 20, 30, -40};
    fg1.tform.bIsOn = false, fg1.tform.fSize = 77; // not used: the effect type's defaults are
    auto& fg2 = effect.sceneItemEffect.fg2;
    fg2.bIsKeyOn = true;
    fg2.tform.bIsOn = true, fg2.tform.fSize = 50, fg2.tform.rotParam = {true, {0, 0, 0}, 90};
    fg2.tform.posParam = {0.25f, -0.5f};
    build("effect", effect);
    {
        // The same scene's default geometry, for the checker.
        SceneCommonDefine::tagSceneItemEffect defaults;
        // The id matches effect.iEffect and is set before SetDefaultValue(), so the defaults
        // written out belong to the effect used above.
        defaults.iID = 1;
        defaults.SetDefaultValue();
        // One line of five values separated by spaces: size, vertical rotation flag (as 0 or 1),
        // angle, x and y.
        std::ofstream(dir + "/effectDefaults.txt")
            << defaults.fg1.tform.fSize << " " << defaults.fg1.tform.rotParam.bIsRotV << " "
            << defaults.fg1.tform.rotParam.fAngle << " " << defaults.fg1.tform.posParam.fPosX << " "
            << defaults.fg1.tform.posParam.fPosY << "\n";
    }
    SceneCommonDefine::tagChromakeyAutoInfo autoInfo;
    autoInfo.ccParam.fccHue = 10, autoInfo.ccParam.fccLum = 5, autoInfo.ccParam.fybLum = 6;
    // Changes the live object without applying an item, so save() is called directly and the image
    // shows the update on top of the "effect" scene, whose foreground 1 is in auto chroma key
    // mode.
    gpu->setAutoChromakeyInfo(0, autoInfo);
    save("autoChroma");

    SceneCommonDefine::tagSceneItem reversed = effect;
    reversed.sceneItemEffect.bIsFGRevPriority = true;
    build("reversed", reversed);

    // Titles and logos: title 1 a still title, title 2 an input key on port 3, logo 1 shown at its
    // NEXT position, logo 2 existing but hidden.
    SceneCommonDefine::tagSceneItem keys = withInput(1001);
    keys.bIsTitle1Exist = keys.bIsTitle2Exist = true;
    keys.iTitle1 = addTitle(KeyDefine::TITLE1, SceneCommonDefine::TitleType_image, -1, {1, 2, 3});
    keys.iTitle2 = addTitle(KeyDefine::TITLE2, SceneCommonDefine::TitleType_input, 3, {10, 20, 30});
    // Title 2 exists but is hidden, as logo 2 is below; the display flags of title 1 and logo 1
    // keep their defaults.
    keys.bIsTitle2Display = false;
    keys.bIsLogo1Exist = keys.bIsLogo2Exist = true;
    keys.bIsLogo2Display = false;
    next()->selectLogo(KeyDefine::LOGO1, addLogo(KeyDefine::LOGO1, 0.125f, 0.75f));
    FrameMemoryManager::GetInstance()->updateBank(FrameMemoryManager::BANK_LOGO2);
    build("keys", keys);

    // Auto-tracking shows only the tracked input; a chroma key with disable-others only its key.
    SceneCommonDefine::tagSceneItem tracked = keys;
    tracked.bIsEffectExist = true;
    tracked.sceneItemEffect = effect.sceneItemEffect;
    tracked.iEffect = effect.iEffect;
    tracked.iFGInput1 = effect.iFGInput1;
    tracked.iFGInput2 = effect.iFGInput2;
    tracked.autoTrackDisableOthers.bIsOn = true;
    // The same port that title 2 takes its input from.
    tracked.autoTrackDisableOthers.iPortNum = 3;
    build("autoTrack", tracked);
    SceneCommonDefine::tagSceneItem alone = tracked;
    // Auto-tracking is switched off so that only the chroma key flags decide what is shown.
    alone.autoTrackDisableOthers.bIsOn = false;
    alone.sceneItemEffect.fg2.chromakey.bIsOn = true;
    alone.sceneItemEffect.fg2.chromakey.bDisableOthers = true;
    build("disableOthers2", alone);
    // Foreground 2 keeps its flag, so this scene covers both foregrounds asking to disable the
    // others at once.
    alone.sceneItemEffect.fg1.chromakey.bDisableOthers = true;
    build("disableOthers1", alone);

    // Standard error is merged into the pipe so that a Python traceback also ends up in the
    // failure message.
    const std::string cmd = std::string(PYTHON3) + " " + SCENE_DESC_CHECK + " " + dir + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(nullptr, p);
    std::string out;
    char buf[512];
    // Reads to end of file before pclose(), so the checker can't stall on a full pipe; a line
    // longer than 511 characters arrives in pieces and is joined again.
    while (fgets(buf, sizeof buf, p))
        out += buf;
    // pclose() gives the wait status, which is 0 only for a normal exit with code 0; an exit code
    // of 1 typically shows up as 256.
    EXPECT_EQ(0, pclose(p)) << out;
}

TEST(SceneDescImage, OnlyTheExactSizeIsWrittenOrRead) {
    const GPURenderer::_SceneDesc d = GPURenderer::defaultSceneDesc();
    // One byte longer than the image and filled with 0xEE, so both a refused write and a write
    // past the end can be detected.
    std::vector<uint8_t> bytes(GPURenderer::kSceneDescImageSize + 1, 0xEE);
    EXPECT_FALSE(GPURenderer::writeImage(d, bytes.data(), 827));
    EXPECT_FALSE(GPURenderer::writeImage(d, bytes.data(), 829));
    EXPECT_EQ(0xEE, bytes[0]);
    ASSERT_TRUE(GPURenderer::writeImage(d, bytes.data(), 828));
    // Index 828 is the first byte after the image and must keep its filler.
    EXPECT_EQ(0xEE, bytes[828]);
    // Starts from a record that differs from d: its first key size is 100 where d has 1. A refused
    // read must leave the 100, and the accepted one must replace it.
    GPURenderer::_SceneDesc back = GPUSceneData::initialSceneDesc();
    EXPECT_FALSE(GPURenderer::readImage(bytes.data(), 827, back));
    EXPECT_EQ(100.0f, back.dmeKeyDesc[0].size);
    ASSERT_TRUE(GPURenderer::readImage(bytes.data(), 828, back));
    EXPECT_EQ(1.0f, back.dmeKeyDesc[0].size);
    EXPECT_EQ(GPURenderer::LAYER_LOGO1, back.layerId[5]);
    uint8_t again[GPURenderer::kSceneDescImageSize];
    GPURenderer::writeImage(back, again);
    // Encoding the decoded record again must give the same 828 bytes, which covers the fields not
    // checked one by one; the filler byte is outside the comparison.
    EXPECT_EQ(0, std::memcmp(again, bytes.data(), sizeof again));
}

// On the wire the record is one raw of its 828 bytes (0xda 0x03 0x3c), then the length as an int32.
TEST(SceneDescImage, TravelsAsTheImageThenItsLength) {
    SceneCommonDefine::tagSceneDesc scene;
    // Set a few fields away from their initial values so that the payload carries data specific to
    // this scene.
    scene.data.bgSrcType = GPURenderer::VIDEO_SG;
    scene.data.bgSrcId = 1;
    scene.data.dmeKeyDesc[1].chromaKeyParam.ybGain = 2.5f;
    ASSERT_EQ(828, scene.length); // a record starts with the image's length
    NextVideoControllerCallBackRemoteProxy proxy(7);
    simplebuffer b = proxy.serialize_setNextSceneCallBack_param(scene);
    // Copied out first, because the serialized buffer is destroyed on the next line.
    const std::vector<uint8_t> got(b.data, b.data + b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);
    // A raw header with a 16-bit big-endian length: 0x033c is 3 * 256 + 60 = 828.
    std::vector<uint8_t> want = {0xda, 0x03, 0x3c};
    uint8_t image[GPURenderer::kSceneDescImageSize];
    GPURenderer::writeImage(scene.data, image);
    want.insert(want.end(), image, image + sizeof image);
    // 0xd2 marks a big-endian int32, again 828. The whole message is therefore 3 + 828 + 5 = 836
    // bytes, and the vector comparison checks that size too.
    for (uint8_t v : {0xd2, 0x00, 0x00, 0x03, 0x3c})
        want.push_back(v);
    EXPECT_EQ(want, got);
}

} // namespace
