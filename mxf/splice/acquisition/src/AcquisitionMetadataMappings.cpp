// The six item tables of the acquisition metadata file and the keys of the maker's sets. Built during
// static initialisation, read only afterwards.
#include <mxfsplice/AcquisitionMetadataMappings.h>

#include <wtqx/AcquisitionFactories.h>

#include <wtqx/ProductIdentifiers.h>

#include <array>

namespace AcquisitionMetadataMappings {

namespace {

// Defines the keys that identify the maker's sets and the tables that tie item names in the text
// file to typed access on a set. makerKey joins two leading bytes, six bytes of the node
// identifier and an eight-byte tail; modelKey builds such a tail from a family and a model number.
// The lens and camera tables bind accessor methods together with text converters, while the
// user-defined tables bind dark properties by tag, apart from the set identifier. The section
// parser looks items up by name in the table of the open section, so a name missing there is an
// error in the file.
KLVKey makerKey(unsigned char b0, unsigned char b1, std::array<unsigned char, 8> const& tail) {
    auto const& n = WTQX_NODE_IDENTIFIER;
    return KLVKey(std::array<unsigned char, 16>{b0, b1, n[0], n[1], n[2], n[3], n[4], n[5], tail[0], tail[1],
                                                tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]});
}

// The model number goes in high byte first: 0x0102 puts 0x01 and then 0x02 behind the family byte.
// Models of one family differ in these two bytes alone.
KLVKey modelKey(unsigned char family, std::uint16_t model) {
    return makerKey(0x96, 0x69,
                    {0x20, family, static_cast<unsigned char>(model >> 8),
                     static_cast<unsigned char>(model & 0xFF), 0xF0, 0xC0, 0x11, 0x81});
}

} // namespace

// The step from tag to key is left to acquisition::darkItemKey, so it is not repeated here.
KLVKey createDarkAcquisitionMetadataKey(std::uint16_t tag) {
    return acquisition::darkItemKey(tag);
}

// Family 0x4F keeps these keys apart from the camera keys under 0x50, even for equal model numbers
// such as 0.
KLVKey createCookeProtocolLensMetadataKey(std::uint16_t model) {
    return modelKey(0x4F, model);
}

KLVKey createQiraRAWCameraMetadataKey(std::uint16_t model) {
    return modelKey(0x50, model);
}

} // namespace AcquisitionMetadataMappings

// Written with a tail of its own instead of a family and model. The leading bytes 0x85, 0x10 keep
// it distinct from the modelKey results, which start with 0x96, 0x69. WTQX_NODE_IDENTIFIER must
// already hold its value when this initialiser runs.
KLVKey const STEREOSCOPIC_3D_RIG_METADATA =
    AcquisitionMetadataMappings::makerKey(0x85, 0x10, {0x57, 0xEA, 0xE0, 0x3D, 0x33, 0xF9, 0x11, 0xE0});
// Model 0 is also the identifier a new Cooke set starts with. The two models below have to be
// chosen in the file through UDAMSetIdentifier.
KLVKey const COOKE_S4I_LENS_METADATA = createCookeProtocolLensMetadataKey(0);
KLVKey const COOKE_5I_LENS_METADATA = createCookeProtocolLensMetadataKey(1);
KLVKey const COOKE_PANCHRO_LENS_METADATA = createCookeProtocolLensMetadataKey(2);
// Starting identifier of a new Z83 set, which a UDAMSetIdentifier entry can replace.
KLVKey const Z83_CAMERA_METADATA = createQiraRAWCameraMetadataKey(0);
KLVKey const FLASH_BAND_METADATA =
    AcquisitionMetadataMappings::makerKey(0x85, 0x10, {0xF1, 0xA5, 0xBA, 0xCD, 0x33, 0xF9, 0x11, 0xE0});

namespace AcquisitionMetadataMappings {

namespace {

typedef UserDefinedAcquisitionMetadata UDAM;

// Name serves both as the text key and as the ending of the set, get and has methods, so renaming
// an item here changes what the file must contain. Type picks the two converters and has to suit
// the property behind those methods.
#define LENS(Type, Name)                                                                                     \
    {                                                                                                        \
#Name, getMapping < LensUnitMetadata>(&LensUnitMetadata::set##Name, &LensUnitMetadata::get##Name,    \
                                              &LensUnitMetadata::has##Name, valueFromString <Type>,          \
                                              util::toString <Type>)                                         \
    }
#define CAMERA(Type, Name)                                                                                   \
    {                                                                                                        \
#Name, getMapping < CameraUnitMetadata>                                                              \
                   (&CameraUnitMetadata::set##Name, &CameraUnitMetadata::get##Name,                          \
                    &CameraUnitMetadata::has##Name, valueFromString <Type>, util::toString <Type>)           \
    }
// Type is the element type. Reading goes through vectorFromString and writing through toString of
// the whole vector, so an element type needs both of them.
#define CAMERA_LIST(Type, Name)                                                                              \
    {                                                                                                        \
#Name,                                                                                               \
            getMapping < CameraUnitMetadata>(&CameraUnitMetadata::set##Name, &CameraUnitMetadata::get##Name, \
                                             &CameraUnitMetadata::has##Name, vectorFromString <Type>,        \
                                             util::toString <std::vector <Type>>)                            \
    }
// Name is just the text key here; the tag decides which dark property is meant. A changed tag
// therefore moves the value to another property without any change to the text file.
#define DARK(Type, Name, tag)                                                                                \
    { #Name, getDarkMapping < UDAM, Type>(tag) }

// The identifier is an ordinary property of the set, so it gets accessor methods instead of a tag.
// Its presence test is hasRequiredProperty, as there is no has method for it here. Tables without
// this entry reject UDAMSetIdentifier, and their sets keep the identifier given at creation.
std::pair<std::string const, AcquisitionMetadataMapping<UDAM>> setIdentifier() {
    return {"UDAMSetIdentifier",
            getMapping<UDAM>(&UDAM::setUDAMSetIdentifier, &UDAM::getUDAMSetIdentifier,
                             hasRequiredProperty<UDAM>(), valueFromString<KLVKey>, util::toString<KLVKey>)};
}

} // namespace

// The order of entries has no effect, since the table is a map by name. The unsigned short items
// keep the low 16 bits of the number in the text, and the Decimal16 items refuse negative numbers.
LensUnitTable const lensUnitMetadata = {
    LENS(unsigned short, IrisInFNumber),
    LENS(unsigned short, IrisInTNumber),
    LENS(unsigned short, IrisRingPosition),
    LENS(Decimal16, FocusPositionFromImagePlane),
    LENS(Decimal16, FocusPositionFromFrontLensVertex),
    LENS(unsigned short, FocusRingPosition),
    LENS(bool, MacroSetting),
    LENS(Decimal16, LensZoom35mmStillCameraEquivalent),
    LENS(Decimal16, LensZoomActualFocalLength),
    LENS(unsigned short, ZoomRingPosition),
    LENS(unsigned short, OpticalExtenderMagnification),
    LENS(std::string, LensAttributes),
};

// ColourMatrix and ASCCDL hold lists, the first of rationals and the second of half-precision
// floats; the other items hold one value each.
CameraUnitTable const cameraUnitMetadata = {
    CAMERA(KLVKey, AutoExposureMode),
    CAMERA(unsigned short, ExposureIndexOfPhotoMeter),
    CAMERA(unsigned char, AutoFocusSensingAreaSetting),
    CAMERA(unsigned char, ColourCorrectionFilterWheelSetting),
    CAMERA(unsigned short, NeutralDensityFilterWheelSetting),
    CAMERA(unsigned short, ImageSensorEffectiveWidth),
    CAMERA(unsigned short, ImageSensorEffectiveHeight),
    CAMERA(MXFRational, CaptureFrameRate),
    CAMERA(unsigned char, ImageSensorReadoutMode),
    CAMERA(unsigned int, ShutterSpeedAngle),
    CAMERA(MXFRational, ShutterSpeedTime),
    CAMERA(short, CameraMasterGainAdjustment),
    CAMERA(unsigned short, ISOSensitivity),
    CAMERA_LIST(MXFRational, ColourMatrix),
    CAMERA(unsigned short, ElectricalExtenderMagnification),
    CAMERA(unsigned char, AutoWhiteBalanceMode),
    CAMERA(unsigned short, WhiteBalance),
    CAMERA(short, CameraMasterBlackLevel),
    CAMERA(unsigned short, CameraKneePoint),
    CAMERA(MXFRational, CameraKneeSlope),
    CAMERA(unsigned short, CameraLuminanceDynamicRange),
    CAMERA(KLVKey, CaptureGammaEquation),
    CAMERA(unsigned char, GammaForCDL),
    CAMERA_LIST(Binary16, ASCCDL),
    CAMERA(std::string, CameraSettingFileURI),
    CAMERA(std::string, CameraAttributes),
};

// No identifier entry: sets of this section always carry STEREOSCOPIC_3D_RIG_METADATA.
UserDefinedTable const stereoscopic3DRigMetadata = {
    DARK(Decimal16, ConvergenceDistanceFromImagePlane, 0xE001),
    DARK(Decimal16, ConvergenceDistanceFromFrontLensVertex, 0xE002),
    DARK(unsigned short, InterAxisDistance, 0xE003),
    DARK(unsigned char, ConvergenceTrackingMode, 0xE004),
    DARK(unsigned char, InterAxisDistanceControlMode, 0xE005),
};

// LensAttributes is also an item of the lens unit table, but there it is a property with accessor
// methods and here a dark property under 0x8007. The two MXFDataStream items are raw bytes, given
// in the file as hexadecimal digit pairs.
UserDefinedTable const cookeProtocolMetadata = {
    setIdentifier(),
    DARK(unsigned char, CalibrationType, 0xE203),
    DARK(MXFDataStream, FullLensData, 0xE201),
    DARK(MXFDataStream, ExternalData, 0xE202),
    DARK(std::string, LensAttributes, 0x8007),
};

// The type of an entry settles both its text form and its stored bytes. decodeDarkProperty and
// setDarkValue must exist for it, either as a specialisation or as an explicit instantiation.
UserDefinedTable const z83CameraMetadata = {
    setIdentifier(),
    DARK(MXFRational, EffectiveMarkerCoverage, 0xE101),
    DARK(MXFRational, EffectiveMarkerAspectRatio, 0xE102),
    DARK(unsigned short, CameraProcessDiscriminationCode, 0xE103),
    DARK(bool, RotaryShutterMode, 0xE104),
    DARK(unsigned short, RawBlackCodeValue, 0xE105),
    DARK(unsigned short, RawGreyCodeValue, 0xE106),
    DARK(unsigned short, RawWhiteCodeValue, 0xE107),
    DARK(KLVKey, MonitoringCharacteristics, 0xE108),
    DARK(std::string, MonitoringDescriptions, 0xE109),
    DARK(unsigned char, ImageOrientation, 0xE10A),
    DARK(KLVKey, MonitoringBaseCurve, 0xE10B),
};

// No identifier entry here either, so FLASH_BAND_METADATA stays in place.
UserDefinedTable const flashBandMetadata = {
    DARK(unsigned char, FlashBandDetection, 0xE011),
    DARK(unsigned char, FlashBandCompensation, 0xE012),
};

#undef LENS
#undef CAMERA
#undef CAMERA_LIST
#undef DARK

} // namespace AcquisitionMetadataMappings
