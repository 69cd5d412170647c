#include "TextBasedMetadata.h"

#include "SetFactoryTable.h"

#include <boost/make_shared.hpp>

TextBasedObject::~TextBasedObject() = default;
GenericStreamTextBasedSet::~GenericStreamTextBasedSet() = default;
UTF8TextBasedSet::~UTF8TextBasedSet() = default;
UTF16TextBasedSet::~UTF16TextBasedSet() = default;
TextBasedDMFramework::~TextBasedDMFramework() = default;

namespace {

PropertyTable<TextBasedDMFramework> const& TextBasedDMFrameworkRows() {
    static PropertyTable<TextBasedDMFramework> const table =
        PropertyTableBuilder<TextBasedDMFramework>("TextBasedDMFramework")
            .reference("textBasedObject", 0, "06.0E.2B.34.01.01.01.0D.06.01.01.04.05.41.01.00", true, true,
                       &TextBasedDMFramework::setTextBasedObject, &TextBasedDMFramework::getTextBasedObject)
            .rows();
    return table;
}

PropertyTable<TextBasedObject> const& TextBasedObjectRows() {
    typedef TextBasedObject T;
    static PropertyTable<T> const table =
        PropertyTableBuilder<T>("TextBasedObject")
            .value("textBasedMetadataPayloadSchemeID", 0, "06.0E.2B.34.01.01.01.0D.04.06.08.06.00.00.00.00",
                   true, &T::setTextBasedMetadataPayloadSchemeID, &T::getTextBasedMetadataPayloadSchemeID)
            .value("textMIMEMediaType", 0, "06.0E.2B.34.01.01.01.0D.04.09.02.02.00.00.00.00", true,
                   &T::setTextMIMEMediaType, &T::getTextMIMEMediaType)
            .value("textLanguageCode", 0, "06.0E.2B.34.01.01.01.0D.03.01.01.02.02.14.00.00", true,
                   &T::setTextLanguageCode, &T::getTextLanguageCode)
            .value("textDataDescription", 0, "06.0E.2B.34.01.01.01.0D.03.02.01.06.03.02.00.00", false,
                   &T::setTextDataDescription, &T::getTextDataDescription, &T::hasTextDataDescription)
            .rows();
    return table;
}

PropertyTable<GenericStreamTextBasedSet> const& GenericStreamTextBasedSetRows() {
    static PropertyTable<GenericStreamTextBasedSet> const table =
        PropertyTableBuilder<GenericStreamTextBasedSet>("GenericStreamTextBasedSet")
            .value("genericStreamSID", 0, "06.0E.2B.34.01.01.01.0D.01.03.04.08.00.00.00.00", true,
                   &GenericStreamTextBasedSet::setGenericStreamSID,
                   &GenericStreamTextBasedSet::getGenericStreamSID)
            .rows();
    return table;
}

PropertyTable<UTF8TextBasedSet> const& UTF8TextBasedSetRows() {
    static PropertyTable<UTF8TextBasedSet> const table =
        PropertyTableBuilder<UTF8TextBasedSet>("UTF8TextBasedSet")
            .value("utf8TextData", 0, "06.0E.2B.34.01.01.01.0D.03.01.02.20.03.01.00.00", true,
                   &UTF8TextBasedSet::setUTF8TextData, &UTF8TextBasedSet::getUTF8TextData)
            .rows();
    return table;
}

PropertyTable<UTF16TextBasedSet> const& UTF16TextBasedSetRows() {
    static PropertyTable<UTF16TextBasedSet> const table =
        PropertyTableBuilder<UTF16TextBasedSet>("UTF16TextBasedSet")
            .value("utf16TextData", 0, "06.0E.2B.34.01.01.01.0D.03.01.02.20.03.02.00.00", true,
                   &UTF16TextBasedSet::setUTF16TextData, &UTF16TextBasedSet::getUTF16TextData)
            .rows();
    return table;
}

} // namespace

MXF_CONCRETE_SET_FACTORY_DEFINITION(TextBasedDMFramework, DescriptiveMetadataFramework,
                                    "06.0E.2B.34.02.53.01.01.0D.01.04.01.04.01.01.00",
                                    TextBasedDMFrameworkRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(TextBasedObject, DescriptiveMetadataObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.04.01.04.03.01.00", TextBasedObjectRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(GenericStreamTextBasedSet, TextBasedObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.04.01.04.02.01.00",
                                    GenericStreamTextBasedSetRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(UTF8TextBasedSet, TextBasedObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.04.01.04.02.02.00", UTF8TextBasedSetRows)
MXF_CONCRETE_SET_FACTORY_DEFINITION(UTF16TextBasedSet, TextBasedObject,
                                    "06.0E.2B.34.02.53.01.01.0D.01.04.01.04.02.03.00", UTF16TextBasedSetRows)

MXFTextBasedDMModelFactory::MXFTextBasedDMModelFactory() {
    factories.reserve(5);
    factories.push_back(boost::make_shared<TextBasedDMFrameworkFactory>());
    factories.push_back(boost::make_shared<TextBasedObjectFactory>());
    factories.push_back(boost::make_shared<GenericStreamTextBasedSetFactory>());
    factories.push_back(boost::make_shared<UTF8TextBasedSetFactory>());
    factories.push_back(boost::make_shared<UTF16TextBasedSetFactory>());
}
MXFTextBasedDMModelFactory::~MXFTextBasedDMModelFactory() = default;
