// What the acquisition metadata tests share: sets with every item present, their items as the
// independent local-set decoder lists them, and reports collected by text.
#pragma once

#include <fixtures/mxf/KitTestSupport.h>
#include <wtqx/AcquisitionCoding.h>

#include <boost/make_shared.hpp>

#include <fstream>

namespace kittest {

// Replaces the last path component of MXFKIT_ST377, so the decoder script must lie in the same
// directory as that file.
inline std::string const LocalSetsScript =
    std::string(MXFKIT_ST377).substr(0, std::string(MXFKIT_ST377).rfind('/')) + "/localsets.py";

// The three keys differ in the thirteenth byte: 02, 01 and 7F.
inline KLVKey const CameraSetKey = key("06.0E.2B.34.02.53.01.01.0C.02.01.01.02.01.00.00");
inline KLVKey const LensSetKey = key("06.0E.2B.34.02.53.01.01.0C.02.01.01.01.01.00.00");
inline KLVKey const UserSetKey = key("06.0E.2B.34.02.53.01.01.0C.02.01.01.7F.01.00.00");

// Sixteen rising bytes, so a swapped or shifted byte shows in a comparison: 0x10 gives 10, 11 and
// on to 1F.
inline MXFUID uidOf(unsigned char first) {
    std::array<unsigned char, 16> b{};
    for (std::size_t i = 0; i < 16; ++i)
        b[i] = static_cast<unsigned char>(first + i);
    return MXFUID(b);
}

// EveryItemOnTheWire lists these values as hex, so a change here needs the same change there. For
// example, -300 is expected as FED4 and the rate 60000/1001 as 0000EA60 000003E9.
inline boost::shared_ptr<CameraUnitMetadata> fullCamera() {
    auto c = CameraUnitMetadata::create();
    c->setInstanceUID(uidOf(0x10));
    c->setAutoExposureMode(key("06.0E.2B.34.04.01.01.0D.05.10.01.01.01.01.00.00"));
    c->setExposureIndexOfPhotoMeter(0x0102);
    c->setAutoFocusSensingAreaSetting(0x03);
    c->setColourCorrectionFilterWheelSetting(0x04);
    c->setNeutralDensityFilterWheelSetting(0x0506);
    c->setImageSensorEffectiveWidth(3840);
    c->setImageSensorEffectiveHeight(2160);
    c->setCaptureFrameRate({60000, 1001});
    c->setImageSensorReadoutMode(0x02);
    c->setShutterSpeedAngle(180000);
    c->setShutterSpeedTime({1, 50});
    c->setCameraMasterGainAdjustment(-300);
    c->setISOSensitivity(800);
    c->setColourMatrix({{1, 2}, {-3, 4}});
    c->setElectricalExtenderMagnification(200);
    c->setAutoWhiteBalanceMode(0x01);
    c->setWhiteBalance(5600);
    c->setCameraMasterBlackLevel(-2);
    c->setCameraKneePoint(9500);
    c->setCameraKneeSlope({1, 3});
    c->setCameraLuminanceDynamicRange(800);
    c->setCaptureGammaEquation(key("06.0E.2B.34.04.01.01.0D.04.01.01.01.01.08.00.00"));
    c->setGammaForCDL(0x02);
    // The fields are sign, mantissa and exponent: {0, 0, 15} is 3C00 on the wire, and {1, 0x200,
    // 14} is 8000 + 3800 + 0200 = BA00.
    c->setASCCDL({Binary16{0, 0, 15}, Binary16{1, 0x200, 14}});
    c->setCameraSettingFileURI("file:a");
    c->setCameraAttributes("ab");
    return c;
}

// The Decimal16 values include both ends of the four-bit signed exponent: {0xFFF, 7} is 7FFF on
// the wire and {0x800, -8} is 8800.
inline boost::shared_ptr<LensUnitMetadata> fullLens() {
    auto l = LensUnitMetadata::create();
    l->setInstanceUID(uidOf(0x40));
    l->setIrisInFNumber(0x0280);
    l->setIrisInTNumber(0x0290);
    l->setIrisRingPosition(0x1234);
    l->setFocusPositionFromImagePlane(Decimal16{0x123, -1});
    l->setFocusPositionFromFrontLensVertex(Decimal16{0xFFF, 7});
    l->setFocusRingPosition(0x0A0B);
    l->setMacroSetting(true);
    l->setLensZoom35mmStillCameraEquivalent(Decimal16{0x050, 0});
    l->setLensZoomActualFocalLength(Decimal16{0x800, -8});
    l->setZoomRingPosition(0x7FFF);
    l->setOpticalExtenderMagnification(150);
    l->setLensAttributes("lens");
    return l;
}

// "S key length" and "I tag length HEX" lines of the independent decoder over the items' bytes.
inline std::vector<std::string> decodedLocalSets(MXFMetadataItems const& items, std::string const& path) {
    std::string bytes;
    for (auto const& item : items)
        bytes.append(item.second.begin(), item.second.end());
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the decoder opens it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    int status = -1;
    // A failed decoder run is recorded by the check below, but its output is still returned, so
    // the caller's comparison shows what was decoded.
    auto const out = lines(runProgram({MXFKIT_PYTHON, LocalSetsScript, path}, &status, true));
    EXPECT_EQ(status, 0);
    return out;
}

} // namespace kittest
