// Per-frame acquisition metadata: the camera unit and lens unit sets (every item optional) and the
// user-defined set, whose items other than its identifier are dark properties.
#pragma once

#include <wtqx/SetAccessors.h>

#include <wtqx/KLVKey.h>
#include <wtqx/MXFValueTypes.h>

#include <cstdint>
#include <string>
#include <vector>

// A decimal number: mantissa (12 bits used) times ten to the exponent (4 bits, two's complement).
struct Decimal16 {
    // Only values 0 to 4095 fit the 12 bits, but the field is wider and nothing in the struct
    // checks the range.
    std::uint16_t mantissa = 0;
    // Four bits in two's complement give -8 to 7, so the bit pattern 1110 stands for -2. Mantissa
    // 35 with exponent -1 is 3.5.
    std::int8_t exponent = 0;
    // Compares the stored fields, not the numbers they stand for: 10 with exponent 0 and 1 with
    // exponent 1 are both ten, yet unequal.
    bool operator==(Decimal16 const& o) const { return mantissa == o.mantissa && exponent == o.exponent; }
};

// The fields of an IEEE 754 half-precision number: sign (1 bit), mantissa (10), exponent (5).
struct Binary16 {
    // 1 marks a negative number, and one bit leaves room for 0 and 1 only.
    std::uint8_t sign = 0;
    // The fraction bits, 0 to 1023. For exponents 1 to 30 a leading one is implied and not stored
    // here. The field stands before the exponent, unlike the IEEE bit order, so a brace
    // initializer must list sign, mantissa, exponent.
    std::uint16_t mantissa = 0;
    // Stored with the IEEE bias of 15, range 0 to 31. Sign 0, mantissa 512, exponent 15 is (1 +
    // 512/1024) * 2^0 = 1.5. Exponent 0 holds zero and the subnormals, 31 the infinities and NaNs.
    std::uint8_t exponent = 0;
    // Differs from floating-point comparison: plus and minus zero are unequal here, and a NaN
    // equals another with the same fields.
    bool operator==(Binary16 const& o) const {
        return sign == o.sign && mantissa == o.mantissa && exponent == o.exponent;
    }
};

// The common base lets one list mix camera, lens and user-defined sets: the coder takes pointers
// to it and the parser returns them.
class AcquisitionMetadataObject : public MetadataRoot {
    MXF_ABSTRACT_SET(AcquisitionMetadataObject)
};

// Shutter angle and shutter time are separate optional items, and nothing here keeps them
// consistent when both are set. CameraUnitMetadataFactory moves the items to and from the property
// map, so an item added here needs handling there too.
class CameraUnitMetadata : public AcquisitionMetadataObject {
    MXF_CONCRETE_SET(CameraUnitMetadata)
    MXF_OPTIONAL(CameraUnitMetadata, KLVKey, AutoExposureMode, autoExposureMode)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint16_t, ExposureIndexOfPhotoMeter, exposureIndexOfPhotoMeter)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint8_t, AutoFocusSensingAreaSetting, autoFocusSensingAreaSetting)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint8_t, ColourCorrectionFilterWheelSetting,
                 colourCorrectionFilterWheelSetting)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint16_t, NeutralDensityFilterWheelSetting,
                 neutralDensityFilterWheelSetting)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint16_t, ImageSensorEffectiveWidth, imageSensorEffectiveWidth)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint16_t, ImageSensorEffectiveHeight, imageSensorEffectiveHeight)
    MXF_OPTIONAL(CameraUnitMetadata, MXFRational, CaptureFrameRate, captureFrameRate)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint8_t, ImageSensorReadoutMode, imageSensorReadoutMode)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint32_t, ShutterSpeedAngle, shutterSpeedAngle)
    MXF_OPTIONAL(CameraUnitMetadata, MXFRational, ShutterSpeedTime, shutterSpeedTime)
    MXF_OPTIONAL(CameraUnitMetadata, std::int16_t, CameraMasterGainAdjustment, cameraMasterGainAdjustment)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint16_t, ISOSensitivity, isoSensitivity)
    MXF_OPTIONAL(CameraUnitMetadata, std::vector<MXFRational>, ColourMatrix, colourMatrix)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint16_t, ElectricalExtenderMagnification,
                 electricalExtenderMagnification)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint8_t, AutoWhiteBalanceMode, autoWhiteBalanceMode)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint16_t, WhiteBalance, whiteBalance)
    MXF_OPTIONAL(CameraUnitMetadata, std::int16_t, CameraMasterBlackLevel, cameraMasterBlackLevel)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint16_t, CameraKneePoint, cameraKneePoint)
    MXF_OPTIONAL(CameraUnitMetadata, MXFRational, CameraKneeSlope, cameraKneeSlope)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint16_t, CameraLuminanceDynamicRange, cameraLuminanceDynamicRange)
    MXF_OPTIONAL(CameraUnitMetadata, KLVKey, CaptureGammaEquation, captureGammaEquation)
    MXF_OPTIONAL(CameraUnitMetadata, std::uint8_t, GammaForCDL, gammaForCDL)
    MXF_OPTIONAL(CameraUnitMetadata, std::vector<Binary16>, ASCCDL, ascCDL)
    MXF_OPTIONAL(CameraUnitMetadata, std::string, CameraSettingFileURI, cameraSettingFileURI)
    MXF_OPTIONAL(CameraUnitMetadata, std::string, CameraAttributes, cameraAttributes)
};

// Distances and focal lengths are Decimal16, while iris and ring positions stay plain 16-bit
// integers. MacroSetting does not keep its original byte: 0x05 reads as true and is written back
// as 1.
class LensUnitMetadata : public AcquisitionMetadataObject {
    MXF_CONCRETE_SET(LensUnitMetadata)
    MXF_OPTIONAL(LensUnitMetadata, std::uint16_t, IrisInFNumber, irisInFNumber)
    MXF_OPTIONAL(LensUnitMetadata, std::uint16_t, IrisInTNumber, irisInTNumber)
    MXF_OPTIONAL(LensUnitMetadata, std::uint16_t, IrisRingPosition, irisRingPosition)
    MXF_OPTIONAL(LensUnitMetadata, Decimal16, FocusPositionFromImagePlane, focusPositionFromImagePlane)
    MXF_OPTIONAL(LensUnitMetadata, Decimal16, FocusPositionFromFrontLensVertex,
                 focusPositionFromFrontLensVertex)
    MXF_OPTIONAL(LensUnitMetadata, std::uint16_t, FocusRingPosition, focusRingPosition)
    MXF_OPTIONAL(LensUnitMetadata, bool, MacroSetting, macroSetting)
    MXF_OPTIONAL(LensUnitMetadata, Decimal16, LensZoom35mmStillCameraEquivalent,
                 lensZoom35mmStillCameraEquivalent)
    MXF_OPTIONAL(LensUnitMetadata, Decimal16, LensZoomActualFocalLength, lensZoomActualFocalLength)
    MXF_OPTIONAL(LensUnitMetadata, std::uint16_t, ZoomRingPosition, zoomRingPosition)
    MXF_OPTIONAL(LensUnitMetadata, std::uint16_t, OpticalExtenderMagnification, opticalExtenderMagnification)
    MXF_OPTIONAL(LensUnitMetadata, std::string, LensAttributes, lensAttributes)
};

// Its identifier is always present (zero until set); every other item is a dark property under a
// dark acquisition metadata key.
class UserDefinedAcquisitionMetadata : public AcquisitionMetadataObject {
    // An item without a registered label has no accessor; its key from acquisition::darkItemKey
    // carries the local tag, so tag 0x8123 puts 81 and 23 in bytes 10 and 11, counted from zero.
    MXF_CONCRETE_SET(UserDefinedAcquisitionMetadata)
    MXF_REQUIRED(KLVKey, UDAMSetIdentifier, udamSetIdentifier)
};
