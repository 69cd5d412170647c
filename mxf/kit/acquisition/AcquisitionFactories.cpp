/*
 * Defines the byte forms of acquisition property values and the factories that move camera, lens
 * and user-defined sets between objects and property maps. For camera and lens, one table of rows
 * drives the work: the constructor fills the primer from it, parsing and coding walk it, and the
 * order hint lists its keys. The user-defined set has a single property of its own, handled by
 * hand. Each set factory also calls the common base factory, after its own properties when parsing
 * and before them when coding. The helpers for dark keys are shared with the coder and parser, so
 * both sides build and recognise the same keys.
 */
#include <wtqx/AcquisitionFactories.h>

#include "ModelLabels.h"
#include "SetFactoryTable.h"
#include <wtqx/ValueEncodings.h>

#include <wtqx/util/assertion.h>

typedef std::vector<unsigned char> Bytes;

namespace acquisition {

namespace {

// The base of the keys given to items without a registered label. Bytes 10 and 11 are zero here
// and take the item's local tag.
constexpr KLVKey DarkItemBase =
    labels::K(0x9C, 0xEF, 0x38, 0xE7, 0xD8, 0x04, 0x25, 0xC1, 0xC3, 0xD1, 0x00, 0x00, 0x9C, 0xAD, 0x11, 0xE0);
constexpr KLVKeyPattern DarkItemPattern(DarkItemBase);

// The maker's identifier family of user-defined sets: every byte but 10 and 11 compared, byte 7 too.
constexpr KLVKeyPattern MakerIdentifierPattern(labels::K(0x96, 0x69, 0x08, 0x00, 0x46, 0x78, 0x03, 0x1C, 0x20,
                                                         0x4F, 0x00, 0x00, 0xF0, 0xC0, 0x11, 0x81),
                                               labels::K(0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                                         0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF));

// Used by the fixed-size forms, where a shorter or longer value fails the assertion before any
// byte is read.
void checkLength(Bytes const& bytes, std::size_t n) {
    util::assertion_check(bytes.size() == n, "valid external length");
}

// Splits two big-endian bytes into 1 sign bit, 5 exponent bits and 10 mantissa bits. The fields
// stay raw, with no bias taken off the exponent: 0x3C00 gives sign 0, exponent 15, mantissa 0. It
// reads from a shared reader so that it can also serve as the element reader of an array.
Binary16 readBinary16(mxfutil::ByteReader& in) {
    uint64_t const bits = in.getBigEndian(2);
    Binary16 v;
    v.sign = static_cast<std::uint8_t>((bits >> 15) & 0x1);
    v.exponent = static_cast<std::uint8_t>((bits >> 10) & 0x1F);
    v.mantissa = static_cast<std::uint16_t>(bits & 0x3FF);
    return v;
}

// Appends without clearing, because encodeArray calls it once per element on the same buffer.
void appendBinary16(Binary16 const& v, Bytes& bytes) {
    // The masks keep an oversized field from spilling into its neighbour: an exponent of 33 is
    // written as 1 and leaves the sign bit alone.
    unsigned const bits = ((v.sign & 0x1u) << 15) | ((v.exponent & 0x1Fu) << 10) | (v.mantissa & 0x3FFu);
    mxfutil::appendBigEndian(bytes, bits, 2);
}

// Writes a batch: the item count and the item size, four big-endian bytes each, then the items.
// Two rationals give 2, 8 and 16 bytes of data, 24 bytes in all, and an empty vector gives just
// the 8 header bytes. The size passed in must equal what append adds per item, since nothing here
// compares them.
template <class T, class Append>
void encodeArray(std::vector<T> const& items, unsigned size, Bytes& bytes, Append append) {
    bytes.clear();
    mxfutil::appendBigEndian(bytes, items.size(), 4);
    mxfutil::appendBigEndian(bytes, size, 4);
    for (T const& item : items)
        append(item, bytes);
}

} // namespace

// Puts the tag into the base key, high byte first, so 0xE203 sets byte 10 to 0xE2 and byte 11 to
// 0x03. darkItemTag undoes this.
KLVKey darkItemKey(std::uint16_t tag) {
    KLVKey key = DarkItemBase;
    key[10] = static_cast<unsigned char>(tag >> 8);
    key[11] = static_cast<unsigned char>(tag);
    return key;
}

bool isDarkItemKey(KLVKey const& key) {
    return DarkItemPattern.matches(key);
}

// Reads bytes 10 and 11 of whatever key it gets, so the result means something only for a key that
// isDarkItemKey accepts. Callers test that first.
std::uint16_t darkItemTag(KLVKey const& key) {
    return static_cast<std::uint16_t>((key[10] << 8) | key[11]);
}

// The coder lets such keys stay in the property map although they have no tag in the primer.
bool isInternalKey(KLVKey const& key) {
    return labels::KitPropertyKeyPattern.matches(key);
}

// The high four bits are a signed exponent and the low twelve an unsigned mantissa. Bytes E1 18
// give exponent -2 and mantissa 0x118, which is 280.
void decodeValue(Bytes const& bytes, Decimal16& value) {
    checkLength(bytes, 2);
    Decimal16 v;
    // The inner cast makes the byte signed before the shift, so the sign moves down with it: 0xE1
    // is -31 and becomes -2. Shifting the unsigned byte would give 14.
    v.exponent = static_cast<std::int8_t>(static_cast<std::int8_t>(bytes[0]) >> 4);
    v.mantissa = static_cast<std::uint16_t>(((bytes[0] & 0x0F) << 8) | bytes[1]);
    value = v;
}

// The inverse of the decoder: exponent -2 and mantissa 280 give E1 18. Values that do not fit are
// cut to their low bits without an error, so an exponent must lie in -8 to 7 (8 would read back as
// -8) and a mantissa in 0 to 4095 (4096 would be written as 0).
void encodeValue(Decimal16 const& value, Bytes& bytes) {
    // The exponent's four bits (two's complement) as an unsigned nibble: a negative value is not shifted.
    unsigned const exponent = static_cast<unsigned>(static_cast<std::uint8_t>(value.exponent)) & 0x0Fu;
    bytes.assign({static_cast<unsigned char>((exponent << 4) | ((value.mantissa >> 8) & 0x0F)),
                  static_cast<unsigned char>(value.mantissa & 0xFF)});
}

void decodeValue(Bytes const& bytes, Binary16& value) {
    checkLength(bytes, 2);
    mxfutil::ByteReader in(bytes);
    value = readBinary16(in);
}

void encodeValue(Binary16 const& value, Bytes& bytes) {
    bytes.clear();
    appendBinary16(value, bytes);
}

// The count comes from the input: readBatch checks count times size against the bytes present before
// anything is reserved.
void decodeValue(Bytes const& bytes, std::vector<MXFRational>& value) {
    mxfutil::ByteReader in(bytes);
    std::vector<MXFRational> items;
    mxfutil::readBatch(in, items, 8, [](mxfutil::ByteReader& r) {
        MXFRational v;
        // Going through 32 unsigned bits keeps the sign of the stored number: FF FF FF FF comes
        // out as -1 and not as 4294967295.
        v.numerator = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.getBigEndian(4)));
        v.denominator = static_cast<std::int32_t>(static_cast<std::uint32_t>(r.getBigEndian(4)));
        return v;
    });
    // Runs before the swap, so a failure here or in the batch leaves the caller's vector
    // unchanged.
    in.finish();
    value.swap(items);
}

void encodeValue(std::vector<MXFRational> const& value, Bytes& bytes) {
    // The 8 is the numerator and the denominator at four bytes each, and has to match the size
    // given to readBatch in the decoder.
    encodeArray(value, 8, bytes, [](MXFRational const& v, Bytes& b) {
        mxfutil::appendBigEndian(b, static_cast<std::uint32_t>(v.numerator), 4);
        mxfutil::appendBigEndian(b, static_cast<std::uint32_t>(v.denominator), 4);
    });
}

void decodeValue(Bytes const& bytes, std::vector<Binary16>& value) {
    mxfutil::ByteReader in(bytes);
    std::vector<Binary16> items;
    // The element size is 2, the number of bytes readBinary16 takes from the reader for each item.
    mxfutil::readBatch(in, items, 2, readBinary16);
    in.finish();
    value.swap(items);
}

void encodeValue(std::vector<Binary16> const& value, Bytes& bytes) {
    encodeArray(value, 2, bytes, appendBinary16);
}

// A nonzero byte counts as true, while coding writes 1, so a stored 0x80 is written back as 0x01.
void decodeValue(Bytes const& bytes, bool& value) {
    checkLength(bytes, 1);
    value = bytes[0] != 0;
}

void encodeValue(bool const& value, Bytes& bytes) {
    bytes.assign(1, value ? 1 : 0);
}

// The bytes are taken as they are, with no terminator expected, no character conversion and no
// length limit. An empty value gives an empty string.
void decodeValue(Bytes const& bytes, std::string& value) {
    value.assign(bytes.begin(), bytes.end());
}

void encodeValue(std::string const& value, Bytes& bytes) {
    bytes.assign(value.begin(), value.end());
}

} // namespace acquisition

namespace {

// Registered numbers and labels take the model's forms; the acquisition types their own.
template <class T> void decodeItem(Bytes const& bytes, T& value) {
    mxfutil::internalize(bytes, value);
}
template <class T> void encodeItem(T const& value, Bytes& bytes) {
    mxfutil::externalize(value, bytes, true);
}
#define ACQUISITION_OWN_FORM(T)                                                                              \
    void decodeItem(Bytes const& bytes, T& value) {                                                          \
        acquisition::decodeValue(bytes, value);                                                              \
    }                                                                                                        \
    void encodeItem(T const& value, Bytes& bytes) {                                                          \
        acquisition::encodeValue(value, bytes);                                                              \
    }
// On an exact match these plain overloads win over the two templates above, so the five types get
// their own forms. They have to stand before Rows: for bool and std::string, a call inside that
// template finds only overloads declared ahead of it, and with these placed later it would quietly
// use the general template instead.
ACQUISITION_OWN_FORM(Decimal16)
ACQUISITION_OWN_FORM(std::vector<MXFRational>)
ACQUISITION_OWN_FORM(std::vector<Binary16>)
ACQUISITION_OWN_FORM(bool)
ACQUISITION_OWN_FORM(std::string)
#undef ACQUISITION_OWN_FORM

// One optional item: decoded into a temporary and stored only when the whole value decoded; coded when
// present.
template <class S> class Rows {
public:
    // The set name becomes the prefix of each row's name, as in "LensUnitMetadata.macroSetting".
    explicit Rows(char const* setName) : set_(setName) {}
    // Adds one row. T is deduced from the setter and the getter, which must agree on it, and it
    // then selects the decodeItem and encodeItem overloads. Changing a property's type in the
    // metadata class therefore changes its byte form here without any edit to the table.
    template <class T>
    Rows& item(char const* name, unsigned short tag, char const* key, void (S::*set)(T const&),
               T const& (S::*get)() const, bool (S::*has)() const) {
        PropertyRow<S> row;
        row.name = set_ + "." + name;
        row.tag = tag;
        row.key = ul(key);
        // All rows added through this builder are optional; the user-defined set's mandatory
        // identifier is handled outside it.
        row.required = false;
        // Both lambdas hold the member pointers by value, because the rows outlive this call and
        // its parameters.
        row.parse = [set](boost::shared_ptr<S> const& object, Bytes const& bytes, MXFDanglingReferences&) {
            T v{};
            decodeItem(bytes, v);
            ((*object).*set)(v);
        };
        row.code = [get, has](S const& object, MXFPropertyMap& properties, KLVKey const& k,
                              MXFStrongReferences&) {
            // The presence test has to come first, since properties[k] below creates an entry even
            // before anything is encoded into it.
            if (!(object.*has)())
                return false;
            encodeItem((object.*get)(), properties[k]);
            return true;
        };
        rows_.push_back(row);
        return *this;
    }
    PropertyTable<S> const& rows() const { return rows_; }

private:
    std::string set_;
    PropertyTable<S> rows_;
};

// Expects a local builder called rows at the place of use. Stem is pasted after set, get and has,
// so the class must have all three members under that spelling.
#define CAMERA(name, Stem, tag, key)                                                                         \
    rows.item(name, tag, key, &CameraUnitMetadata::set##Stem, &CameraUnitMetadata::get##Stem,                \
              &CameraUnitMetadata::has##Stem)
#define LENS(name, Stem, tag, key)                                                                           \
    rows.item(name, tag, key, &LensUnitMetadata::set##Stem, &LensUnitMetadata::get##Stem,                    \
              &LensUnitMetadata::has##Stem)

// The order of these rows is the order of the keys in the set's order hint, so moving a row
// changes the hint. It is not tag order: 0x8115 comes second. Tags must stay unique within the
// table, because the parser's inverted primer can hold only one key per tag.
PropertyTable<CameraUnitMetadata> cameraTable() {
    Rows<CameraUnitMetadata> rows("CameraUnitMetadata");
    CAMERA("autoExposureMode", AutoExposureMode, 0x8100, "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.01.00.00");
    CAMERA("exposureIndexOfPhotoMeter", ExposureIndexOfPhotoMeter, 0x8115,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.0C.00.00");
    CAMERA("autoFocusSensingAreaSetting", AutoFocusSensingAreaSetting, 0x8101,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.02.00.00");
    CAMERA("colourCorrectionFilterWheelSetting", ColourCorrectionFilterWheelSetting, 0x8102,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.03.00.00");
    CAMERA("neutralDensityFilterWheelSetting", NeutralDensityFilterWheelSetting, 0x8103,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.04.00.00");
    CAMERA("imageSensorEffectiveWidth", ImageSensorEffectiveWidth, 0x8104,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.05.00.00");
    CAMERA("imageSensorEffectiveHeight", ImageSensorEffectiveHeight, 0x8105,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.06.00.00");
    CAMERA("captureFrameRate", CaptureFrameRate, 0x8106, "06.0E.2B.34.01.01.01.0D.04.01.03.01.03.01.00.00");
    CAMERA("imageSensorReadoutMode", ImageSensorReadoutMode, 0x8107,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.07.00.00");
    CAMERA("shutterSpeedAngle", ShutterSpeedAngle, 0x8108, "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.08.00.00");
    // This label differs from that of shutterSpeedAngle only in byte 14, 01 instead of 00, so both
    // bytes and tag need care when either row is edited.
    CAMERA("shutterSpeedTime", ShutterSpeedTime, 0x8109, "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.08.01.00");
    CAMERA("cameraMasterGainAdjustment", CameraMasterGainAdjustment, 0x810A,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.09.00.00");
    CAMERA("isoSensitivity", ISOSensitivity, 0x810B, "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.0A.00.00");
    CAMERA("colourMatrix", ColourMatrix, 0x8118, "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.0D.00.00");
    CAMERA("electricalExtenderMagnification", ElectricalExtenderMagnification, 0x810C,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.01.0B.00.00");
    CAMERA("autoWhiteBalanceMode", AutoWhiteBalanceMode, 0x810D,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.02.01.00.00");
    CAMERA("whiteBalance", WhiteBalance, 0x810E, "06.0E.2B.34.01.01.01.0D.04.20.01.03.02.02.00.00");
    CAMERA("cameraMasterBlackLevel", CameraMasterBlackLevel, 0x810F,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.02.03.00.00");
    CAMERA("cameraKneePoint", CameraKneePoint, 0x8110, "06.0E.2B.34.01.01.01.0D.04.20.01.03.02.04.00.00");
    CAMERA("cameraKneeSlope", CameraKneeSlope, 0x8111, "06.0E.2B.34.01.01.01.0D.04.20.01.03.02.05.00.00");
    CAMERA("cameraLuminanceDynamicRange", CameraLuminanceDynamicRange, 0x8112,
           "06.0E.2B.34.01.01.01.0D.04.20.01.03.02.06.00.00");
    // The one camera tag outside the range 0x8100 to 0x8118, so the high byte of a tag cannot be
    // used to recognise camera items.
    CAMERA("captureGammaEquation", CaptureGammaEquation, 0x3210,
           "06.0E.2B.34.01.01.01.02.04.01.02.01.01.01.02.00");
    CAMERA("gammaForCDL", GammaForCDL, 0x8116, "06.0E.2B.34.01.01.01.0D.04.20.01.03.02.07.00.00");
    CAMERA("ascCDL", ASCCDL, 0x8117, "06.0E.2B.34.01.01.01.0D.04.20.01.03.02.08.00.00");
    CAMERA("cameraSettingFileURI", CameraSettingFileURI, 0x8113,
           "06.0E.2B.34.01.01.01.0D.01.02.01.08.02.00.00.00");
    CAMERA("cameraAttributes", CameraAttributes, 0x8114, "06.0E.2B.34.01.01.01.0D.03.02.03.02.02.10.02.00");
    // Returned by value: rows() refers into the local builder, which is destroyed when this
    // function ends.
    return rows.rows();
}

// Follows the same rules as the camera table, again in hint order and not in tag order. Tags are
// looked up per set, so 0x8007 is lensAttributes here and can still be a dark item's tag in a
// user-defined set.
PropertyTable<LensUnitMetadata> lensTable() {
    Rows<LensUnitMetadata> rows("LensUnitMetadata");
    LENS("irisInFNumber", IrisInFNumber, 0x8000, "06.0E.2B.34.01.01.01.0D.04.20.02.02.01.00.00.00");
    LENS("irisInTNumber", IrisInTNumber, 0x8008, "06.0E.2B.34.01.01.01.0D.04.20.02.02.08.00.00.00");
    LENS("irisRingPosition", IrisRingPosition, 0x8009, "06.0E.2B.34.01.01.01.0D.04.20.02.02.09.00.00.00");
    LENS("focusPositionFromImagePlane", FocusPositionFromImagePlane, 0x8001,
         "06.0E.2B.34.01.01.01.0D.04.20.02.02.02.00.00.00");
    LENS("focusPositionFromFrontLensVertex", FocusPositionFromFrontLensVertex, 0x8002,
         "06.0E.2B.34.01.01.01.0D.04.20.02.02.03.00.00.00");
    LENS("focusRingPosition", FocusRingPosition, 0x800A, "06.0E.2B.34.01.01.01.0D.04.20.02.02.0A.00.00.00");
    LENS("macroSetting", MacroSetting, 0x8003, "06.0E.2B.34.01.01.01.0D.04.20.02.02.04.00.00.00");
    LENS("lensZoom35mmStillCameraEquivalent", LensZoom35mmStillCameraEquivalent, 0x8004,
         "06.0E.2B.34.01.01.01.0D.04.20.02.02.05.00.00.00");
    LENS("lensZoomActualFocalLength", LensZoomActualFocalLength, 0x8005,
         "06.0E.2B.34.01.01.01.0D.04.20.02.02.06.00.00.00");
    LENS("zoomRingPosition", ZoomRingPosition, 0x800B, "06.0E.2B.34.01.01.01.0D.04.20.02.02.0B.00.00.00");
    LENS("opticalExtenderMagnification", OpticalExtenderMagnification, 0x8006,
         "06.0E.2B.34.01.01.01.0D.04.20.02.02.07.00.00.00");
    LENS("lensAttributes", LensAttributes, 0x8007, "06.0E.2B.34.01.01.01.0D.03.02.03.02.02.10.01.00");
    return rows.rows();
}

#undef CAMERA
#undef LENS

// The table is built on first use and then kept, so the primer, parsing, coding and the order hint
// all work from the same rows. Building it inside the function also avoids depending on the order
// in which static objects of different files are initialised.
PropertyTable<CameraUnitMetadata> const& cameraRows() {
    static PropertyTable<CameraUnitMetadata> const table = cameraTable();
    return table;
}

PropertyTable<LensUnitMetadata> const& lensRows() {
    static PropertyTable<LensUnitMetadata> const table = lensTable();
    return table;
}

// The primer entry, the parser, the order hint and the coder all use this one key for the
// identifier, so they cannot drift apart.
KLVKey const& udamSetIdentifierKey() {
    static KLVKey const key = ul("06.0E.2B.34.01.01.01.0D.04.06.08.05.00.00.00.00");
    return key;
}

// InstanceUID, then every row's label whether present or not.
template <class S> Bytes orderHint(PropertyTable<S> const& rows) {
    // With 12 lens rows the hint has 13 keys, and with 26 camera rows it has 27. Because absent
    // properties are listed too, the hint depends on the table alone and can be shared by all
    // objects of a set type.
    std::vector<KLVKey> keys{labels::InstanceUIDKey};
    for (PropertyRow<S> const& row : rows)
        keys.push_back(row.key);
    Bytes bytes;
    mxfutil::externalize(keys, bytes, true);
    return bytes;
}

} // namespace

AcquisitionMetadataObjectFactory::~AcquisitionMetadataObjectFactory() = default;

std::type_info const& AcquisitionMetadataObjectFactory::getType() const {
    return typeid(AcquisitionMetadataObject);
}

void AcquisitionMetadataObjectFactory::parseProperties(MXFPropertyMap const& properties,
                                                       boost::shared_ptr<MetadataRoot> object,
                                                       MXFDanglingReferences& danglingReferences) {
    // Called for its type check alone, so the result is dropped. An object of another type is
    // stopped before the root factory handles it.
    checkedObject<AcquisitionMetadataObject>(object, "object is a AcquisitionMetadataObject");
    MetadataRootFactory::parseProperties(properties, object, danglingReferences);
}

void AcquisitionMetadataObjectFactory::codeProperties(boost::shared_ptr<MetadataRoot const> object,
                                                      MXFPropertyMap& properties,
                                                      MXFStrongReferences& strongReferences) {
    // The same check in the coding direction, ahead of anything being added to the property map.
    checkedObject<AcquisitionMetadataObject>(object, "object is a AcquisitionMetadataObject");
    MetadataRootFactory::codeProperties(object, properties, strongReferences);
}

// Supplies the members that differ between sets only by type and key. The key text is converted on
// the first call of getSetKey, and later calls return a reference to that same static key.
#define ACQUISITION_SET_BASICS(Set, keyText)                                                                 \
    Set##Factory::~Set##Factory() = default;                                                                 \
    boost::shared_ptr<MetadataRoot> Set##Factory::create() {                                                 \
        return Set::create();                                                                                \
    }                                                                                                        \
    std::type_info const& Set##Factory::getType() const {                                                    \
        return typeid(Set);                                                                                  \
    }                                                                                                        \
    KLVKey const& Set##Factory::getSetKey() const {                                                          \
        static KLVKey const key = ul(keyText);                                                               \
        return key;                                                                                          \
    }

// Camera and lens: their rows, then InstanceUID and every unknown key as a dark property; coded as
// InstanceUID and the dark properties, the order hint, then the present rows.
#define ACQUISITION_TABLE_SET(Set, keyText, table)                                                           \
    ACQUISITION_SET_BASICS(Set, keyText)                                                                     \
    Set##Factory::Set##Factory() {                                                                           \
        enterPrimer(getSetPrimer(), table());                                                                \
    }                                                                                                        \
    void Set##Factory::parseProperties(MXFPropertyMap const& properties,                                     \
                                       boost::shared_ptr<MetadataRoot> object,                               \
                                       MXFDanglingReferences& danglingReferences) {                          \
        parseTable(*this, table(), checkedObject<Set>(object, "object is a " #Set), properties,              \
                   danglingReferences);                                                                      \
        AcquisitionMetadataObjectFactory::parseProperties(properties, object, danglingReferences);           \
    }                                                                                                        \
    void Set##Factory::codeProperties(boost::shared_ptr<MetadataRoot const> object,                          \
                                      MXFPropertyMap& properties, MXFStrongReferences& strongReferences) {   \
        boost::shared_ptr<Set const> const typed = checkedObject<Set>(object, "object is a " #Set);          \
        AcquisitionMetadataObjectFactory::codeProperties(object, properties, strongReferences);              \
        static Bytes const hint = orderHint(table());                                                        \
        properties[labels::OrderHintKey] = hint;                                                             \
        codeTable(table(), *typed, properties, strongReferences);                                            \
    }

// The third argument is the name of a function, called inside each member, so the table comes into
// being when the first factory of that set is constructed. The constructor enters the tags from
// the rows, which means a new row needs no separate primer entry. The order hint is a static
// inside each expansion: camera and lens have one each, built when the first such object is coded
// and copied for later ones.
ACQUISITION_TABLE_SET(CameraUnitMetadata, "06.0E.2B.34.02.53.01.01.0C.02.01.01.02.01.00.00", cameraRows)
ACQUISITION_TABLE_SET(LensUnitMetadata, "06.0E.2B.34.02.53.01.01.0C.02.01.01.01.01.00.00", lensRows)

ACQUISITION_SET_BASICS(UserDefinedAcquisitionMetadata, "06.0E.2B.34.02.53.01.01.0C.02.01.01.7F.01.00.00")

UserDefinedAcquisitionMetadataFactory::UserDefinedAcquisitionMetadataFactory() {
    // Makes the identifier known to both coder and parser under tag 0xE000. Without this entry the
    // parser would file it under a dark key with E0 and 00 in bytes 10 and 11, and parseProperties
    // below would not find it.
    getSetPrimer()[udamSetIdentifierKey()] = 0xE000;
}

void UserDefinedAcquisitionMetadataFactory::parseProperties(MXFPropertyMap const& properties,
                                                            boost::shared_ptr<MetadataRoot> object,
                                                            MXFDanglingReferences& danglingReferences) {
    auto const typed =
        checkedObject<UserDefinedAcquisitionMetadata>(object, "object is a UserDefinedAcquisitionMetadata");
    static char const* const name = "UserDefinedAcquisitionMetadata.udamSetIdentifier";
    auto const found = properties.find(udamSetIdentifierKey());
    if (found == properties.end()) {
        // Unlike the optional camera and lens rows, a missing identifier is reported.
        firePropertyRequiredError(name);
    } else {
        try {
            // Decoded into a local first, so a value that fails to decode does not touch the
            // object.
            KLVKey identifier;
            mxfutil::internalize(found->second, identifier);
            typed->setUDAMSetIdentifier(identifier);
        } catch (util::assertion_failure const& failure) {
            firePropertyInternalizeError(name, failure);
        }
    }
    AcquisitionMetadataObjectFactory::parseProperties(properties, object, danglingReferences);
}

// The base factory adds its properties first, then the hint and the identifier are set. The hint
// is worked out for each object, not kept in a static as for camera and lens, because its content
// depends on the identifier.
void UserDefinedAcquisitionMetadataFactory::codeProperties(boost::shared_ptr<MetadataRoot const> object,
                                                           MXFPropertyMap& properties,
                                                           MXFStrongReferences& strongReferences) {
    auto const typed =
        checkedObject<UserDefinedAcquisitionMetadata>(object, "object is a UserDefinedAcquisitionMetadata");
    AcquisitionMetadataObjectFactory::codeProperties(object, properties, strongReferences);
    std::vector<KLVKey> order{labels::InstanceUIDKey, udamSetIdentifierKey()};
    // For identifiers of this family four dark items follow the two fixed keys, giving six in the
    // listed order, which puts 0xE203 ahead of 0xE201. Other identifiers get a hint of just two
    // keys. The tags are listed whether or not the object has such items.
    if (acquisition::MakerIdentifierPattern.matches(typed->getUDAMSetIdentifier()))
        for (std::uint16_t tag : {0xE203, 0xE201, 0xE202, 0x8007})
            order.push_back(acquisition::darkItemKey(tag));
    mxfutil::externalize(order, properties[labels::OrderHintKey], true);
    // Written without a presence test, which matches the parser treating the identifier as
    // required.
    mxfutil::externalize(typed->getUDAMSetIdentifier(), properties[udamSetIdentifierKey()], true);
}

// Each factory fills its own primer in its constructor, so the sets' tags are in place before the
// factory joins the list.
MXFAcquisitionMetadataModelFactory::MXFAcquisitionMetadataModelFactory() {
    factories_.push_back(boost::shared_ptr<MXFMetadataFactory>(new LensUnitMetadataFactory()));
    factories_.push_back(boost::shared_ptr<MXFMetadataFactory>(new CameraUnitMetadataFactory()));
    factories_.push_back(boost::shared_ptr<MXFMetadataFactory>(new UserDefinedAcquisitionMetadataFactory()));
}

MXFAcquisitionMetadataModelFactory::~MXFAcquisitionMetadataModelFactory() = default;
