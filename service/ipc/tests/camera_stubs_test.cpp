// The camera and snapshot interfaces' wire forms, on their generated stubs: the current camera's
// setting as a 48-byte image with its length after it, a property's value bytes sized by the length
// that follows them, and method ids the snapshot interface does not have.
#include "CameraControllerAdapter.h"
#include "CameraControllerCallBackRemoteProxy.h"
#include "SnapShotControllerAdapter.h"
#include "ptc_catalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

Bytes int32Item(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    return {0xd2, static_cast<unsigned char>(u >> 24), static_cast<unsigned char>(u >> 16),
            static_cast<unsigned char>(u >> 8), static_cast<unsigned char>(u)};
}
void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
void putLE(Bytes& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

TEST(CameraWire, CurrentCameraIsTheSettingImageThenItsLength) {
    CameraCtrl::tagCameraSettingInfo info;
    CameraCtrl::tagCameraSetting& s = info.data;
    s.iID = 3;
    s.camera = {true, false, true, false, true, true, CameraCtrl::emWhiteBalance(5), 11, 12};
    s.autoTrack = {CameraCtrl::PRESET_ID_2,
                   CameraCtrl::ASPECT_RATIO_ID_1,
                   40,
                   50,
                   CameraCtrl::POSITION_OFFSET_ID_1,
                   true};
    CameraControllerCallBackRemoteProxy proxy(7);
    simplebuffer b = proxy.serialize_getCurrentCameraCallBack_param(info);
    Bytes got(b.data, b.data + b.size);
    CSimpleBuffer::simplebuffer_destroy(&b);

    // The 48 bytes at their offsets, written out by hand.
    Bytes image(48, 0);
    putLE(image, 0, 3);
    const unsigned char flags[6] = {1, 0, 1, 0, 1, 1};
    std::memcpy(&image[4], flags, 6);
    putLE(image, 12, 5);
    putLE(image, 16, 11);
    putLE(image, 20, 12);
    putLE(image, 24, 2);
    putLE(image, 28, 1);
    putLE(image, 32, 40);
    putLE(image, 36, 50);
    putLE(image, 40, 1);
    image[44] = 1;
    Bytes want = {0xda, 0x00, 0x30};
    append(want, image);
    append(want, {0xd2, 0x00, 0x00, 0x00, 0x30});
    EXPECT_EQ(got, want);
}

struct CameraTarget : ICameraController {
    std::vector<CameraCtrl::tagCamProp> props;
    void setCamID(CameraCtrl::tagLACamID) override {}
    void setCamProp(CameraCtrl::tagCamProp p) override { props.push_back(p); }
    void getCurrentCamera(int) override {}
    void registerCallBack(ICameraControllerCallBack*) override {}
    void registerNotify(tagCameraNotify) override {}
    void unregisterCallBack(int) override {}
    void unregisterNotify(int) override {}
};

struct PropCase {
    const char* name;
    int32_t length;
    bool delivered;
    std::string data; // as delivered
};

class CameraProperty : public ::testing::TestWithParam<PropCase> {};

TEST_P(CameraProperty, LengthAfterTheValueBytesBoundsThem) {
    const PropCase& c = GetParam();
    Bytes payload = int32Item(4);
    append(payload, int32Item(0x2004006));
    append(payload, {0xa2, 'x', 'y'});
    append(payload, int32Item(c.length));
    auto* target = new CameraTarget;
    CameraControllerAdapter adapter(24);
    adapter.setTarget(static_cast<ICameraController*>(target));
    auto* bytes = new unsigned char[payload.size()];
    std::memcpy(bytes, payload.data(), payload.size());
    PTC::Event event(24, PtcCatalogue::ICameraController_setCamProp, bytes, static_cast<long>(payload.size()),
                     true, false);
    adapter.receive(&event);
    delete[] bytes;
    ASSERT_EQ(target->props.size(), c.delivered ? 1u : 0u);
    if (c.delivered) {
        EXPECT_EQ(target->props[0].propertyCode, 0x2004006);
        EXPECT_EQ(target->props[0].data, c.data);
        EXPECT_EQ(target->props[0].length, static_cast<int>(c.data.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, CameraProperty,
    ::testing::Values(PropCase{"AllBytes", 2, true, "xy"}, PropCase{"FewerBytes", 1, true, "x"},
                      PropCase{"None", 0, true, ""}, PropCase{"BeyondTheBytes", 3, false, ""},
                      PropCase{"Negative", -1, false, ""}),
    [](const ::testing::TestParamInfo<PropCase>& i) { return std::string(i.param.name); });

struct SnapshotTarget : ISnapShotController {
    int calls = 0;
    void selectCamID(CameraCtrl::tagSelectCamID) override { ++calls; }
    void saveSnapShot(CameraCtrl::tagSaveSnapShot) override { ++calls; }
    void renameSnapShot(CameraCtrl::tagRenameSnapShot) override { ++calls; }
    void deleteSnapShot(CameraCtrl::tagDeleteSnapShot) override { ++calls; }
};

TEST(SnapshotWire, MethodIdsZeroAndFiveDoNothing) {
    auto* target = new SnapshotTarget;
    SnapShotControllerAdapter adapter(94);
    adapter.setTarget(static_cast<ISnapShotController*>(target));
    Bytes payload = int32Item(1);
    append(payload, int32Item(2));
    for (long method : {0L, 5L, 1L}) {
        unsigned char copy[10];
        std::memcpy(copy, payload.data(), sizeof copy);
        PTC::Event event(94, method, copy, sizeof copy, true, false);
        adapter.receive(&event);
        EXPECT_EQ(target->calls, method == 1 ? 1 : 0) << "method " << method;
    }
}

} // namespace
