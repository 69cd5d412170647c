// The item tables of the acquisition metadata file: for each set kind, the accepted item names and how
// an item's text reaches the set (a property of the kit's set class, or a dark property of a
// user-defined set under a key made from a 16-bit tag), with the keys that name the maker's sets.
#pragma once

#include <mxfsplice/AcquisitionValues.h>

#include <wtqx/AcquisitionMetadata.h>

#include <wtqx/KLVKey.h>
#include <wtqx/util/assertion.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <locale>
#include <map>
#include <string>

// How one item is stored into, read from and looked for in a set of kind S.
template <class S> class AcquisitionMetadataMapping {
public:
    typedef std::function<void(boost::shared_ptr<S> const&, std::string const&, std::locale const&)> Setter;
    typedef std::function<std::string(boost::shared_ptr<S> const&, std::locale const&)> Getter;
    typedef std::function<bool(boost::shared_ptr<S> const&)> Tester;

    AcquisitionMetadataMapping(Setter setter, Getter getter, Tester tester)
        : set(std::move(setter)), get(std::move(getter)), has(std::move(tester)) {}

    Setter set;
    Getter get;
    Tester has;
};

namespace AcquisitionMetadataMappings {

template <class S> struct hasRequiredProperty {
    bool operator()(S const&) const { return true; }
};

// Setter, getter and test are member functions of S or callables taking S& first. set converts the
// text before it touches the set, so a bad text leaves the set as it was.
template <class S, class Set, class Get, class Has, class Reader, class Writer>
AcquisitionMetadataMapping<S> getMapping(Set setter, Get getter, Has tester, Reader reader, Writer writer) {
    return AcquisitionMetadataMapping<S>(
        [setter, reader](boost::shared_ptr<S> const& object, std::string const& text,
                         std::locale const& locale) {
            auto const value = reader(text, locale);
            std::invoke(setter, *object, value);
        },
        [getter, writer](boost::shared_ptr<S> const& object, std::locale const& locale) {
            return writer(std::invoke(getter, *object), locale);
        },
        [tester](boost::shared_ptr<S> const& object) { return bool(std::invoke(tester, *object)); });
}

// 9C EF 38 E7 D8 04 25 C1 C3 D1, the tag (high byte first), 9C AD 11 E0.
KLVKey createDarkAcquisitionMetadataKey(std::uint16_t tag);
// 96 69, the maker's node, 20 4F, the model, F0 C0 11 81.
KLVKey createCookeProtocolLensMetadataKey(std::uint16_t model);
// 96 69, the maker's node, 20 50, the model, F0 C0 11 81.
KLVKey createQiraRAWCameraMetadataKey(std::uint16_t model);

template <class S, class V> AcquisitionMetadataMapping<S> getDarkMapping(std::uint16_t tag) {
    KLVKey const key = createDarkAcquisitionMetadataKey(tag);
    return getMapping<S>([key](S& object, V const& value) { setDarkValue<V>(object, key, value); },
                         [key](S& object) { return decodeDarkProperty<V>(object, key); },
                         [key](S& object) { return object.hasDarkProperty(key); }, valueFromString<V>,
                         util::toString<V>);
}

typedef std::map<std::string, AcquisitionMetadataMapping<LensUnitMetadata>> LensUnitTable;
typedef std::map<std::string, AcquisitionMetadataMapping<CameraUnitMetadata>> CameraUnitTable;
typedef std::map<std::string, AcquisitionMetadataMapping<UserDefinedAcquisitionMetadata>> UserDefinedTable;

extern LensUnitTable const lensUnitMetadata;
extern CameraUnitTable const cameraUnitMetadata;
extern UserDefinedTable const stereoscopic3DRigMetadata;
extern UserDefinedTable const cookeProtocolMetadata;
extern UserDefinedTable const z83CameraMetadata;
extern UserDefinedTable const flashBandMetadata;

} // namespace AcquisitionMetadataMappings

using AcquisitionMetadataMappings::createCookeProtocolLensMetadataKey;
using AcquisitionMetadataMappings::createDarkAcquisitionMetadataKey;
using AcquisitionMetadataMappings::createQiraRAWCameraMetadataKey;

// Identifiers of the maker's user-defined sets.
extern KLVKey const STEREOSCOPIC_3D_RIG_METADATA;
extern KLVKey const COOKE_S4I_LENS_METADATA;
extern KLVKey const COOKE_5I_LENS_METADATA;
extern KLVKey const COOKE_PANCHRO_LENS_METADATA;
extern KLVKey const Z83_CAMERA_METADATA;
extern KLVKey const FLASH_BAND_METADATA;
