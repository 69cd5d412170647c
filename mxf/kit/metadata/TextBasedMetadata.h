// Text-based descriptive metadata: a framework that owns one text-based object, which carries a text
// document as UTF-8 bytes or UTF-16 text, or names the generic stream that carries it. The three
// concrete text sets may be written with BER item lengths when a value outgrows 2-byte lengths.
// None of the properties has a fixed local tag: the model coder gives them dynamic ones.
#pragma once

#include "SetFactories.h"
#include <wtqx/MXFMetadataModelFactory.h>
#include <wtqx/MetadataSets.h>

#include <string>

class TextBasedObject : public DescriptiveMetadataObject {
    MXF_CONCRETE_SET(TextBasedObject)
    MXF_REQUIRED(KLVKey, TextBasedMetadataPayloadSchemeID, textBasedMetadataPayloadSchemeID)
    MXF_REQUIRED(std::wstring, TextMIMEMediaType, textMIMEMediaType)
    MXF_REQUIRED(std::wstring, TextLanguageCode, textLanguageCode)
    MXF_OPTIONAL(TextBasedObject, std::wstring, TextDataDescription, textDataDescription)
};

class GenericStreamTextBasedSet : public TextBasedObject {
    MXF_CONCRETE_SET(GenericStreamTextBasedSet)
    MXF_REQUIRED(unsigned int, GenericStreamSID, genericStreamSID)
};

class UTF8TextBasedSet : public TextBasedObject {
    MXF_CONCRETE_SET(UTF8TextBasedSet)
    MXF_REQUIRED(std::string, UTF8TextData, utf8TextData)
};

class UTF16TextBasedSet : public TextBasedObject {
    MXF_CONCRETE_SET(UTF16TextBasedSet)
    MXF_REQUIRED(std::wstring, UTF16TextData, utf16TextData)
};

class TextBasedDMFramework : public DescriptiveMetadataFramework {
    MXF_CONCRETE_SET(TextBasedDMFramework)
    MXF_STRONG(TextBasedObject, TextBasedObject, textBasedObject)
};

MXF_CONCRETE_SET_FACTORY(TextBasedDMFramework, DescriptiveMetadataFramework)
MXF_CONCRETE_SET_FACTORY(TextBasedObject, DescriptiveMetadataObject)

#define MXF_BER_TEXT_SET_FACTORY(Set)                                                                        \
    class Set##Factory : public TextBasedObjectFactory {                                                     \
    public:                                                                                                  \
        Set##Factory();                                                                                      \
        ~Set##Factory() override;                                                                            \
        boost::shared_ptr<MetadataRoot> create() override;                                                   \
        bool allowBERLengths() const override { return true; }                                               \
        MXF_SET_FACTORY_MEMBERS(Set, TextBasedObject)                                                        \
    };
MXF_BER_TEXT_SET_FACTORY(GenericStreamTextBasedSet)
MXF_BER_TEXT_SET_FACTORY(UTF8TextBasedSet)
MXF_BER_TEXT_SET_FACTORY(UTF16TextBasedSet)
#undef MXF_BER_TEXT_SET_FACTORY

class MXFTextBasedDMModelFactory : public MXFMetadataModelFactory {
public:
    MXFTextBasedDMModelFactory();
    ~MXFTextBasedDMModelFactory() override;
    MXFMetadataFactories const& getFactories() override { return factories; }

private:
    MXFMetadataFactories factories;
};
