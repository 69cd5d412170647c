// The set factories of the acquisition sets, their registry, the wire forms of their item values and
// the kit's private key families that keep items without a registered label through a parse and a
// new coding.
#pragma once

#include <wtqx/AcquisitionMetadata.h>
#include <wtqx/KLVCoding.h>
#include <wtqx/MXFMetadataModelFactory.h>
#include <wtqx/MetadataRootFactory.h>

#include <cstdint>
#include <vector>

namespace acquisition {

// 9C.EF.38.E7.D8.04.25.C1.C3.D1.hh.ll.9C.AD.11.E0: a set item without a registered label, hh.ll its
// local tag (byte 7 and bytes 10, 11 not compared).
KLVKey darkItemKey(std::uint16_t tag);
bool isDarkItemKey(KLVKey const& key);
std::uint16_t darkItemTag(KLVKey const& key);
// The D2 family: kit bookkeeping, never written.
bool isInternalKey(KLVKey const& key);

// Wire forms. Decoding requires the value's exact length ("valid external length") and throws
// util::assertion_failure; arrays check their announced count against the bytes present first.
void decodeValue(std::vector<unsigned char> const& bytes, Decimal16& value);
void encodeValue(Decimal16 const& value, std::vector<unsigned char>& bytes);
void decodeValue(std::vector<unsigned char> const& bytes, Binary16& value);
void encodeValue(Binary16 const& value, std::vector<unsigned char>& bytes);
void decodeValue(std::vector<unsigned char> const& bytes, std::vector<MXFRational>& value);
void encodeValue(std::vector<MXFRational> const& value, std::vector<unsigned char>& bytes);
void decodeValue(std::vector<unsigned char> const& bytes, std::vector<Binary16>& value);
void encodeValue(std::vector<Binary16> const& value, std::vector<unsigned char>& bytes);
// Any non-zero byte reads as true; written 0 or 1.
void decodeValue(std::vector<unsigned char> const& bytes, bool& value);
void encodeValue(bool const& value, std::vector<unsigned char>& bytes);
// Every byte one character, zero bytes included; no terminator.
void decodeValue(std::vector<unsigned char> const& bytes, std::string& value);
void encodeValue(std::string const& value, std::vector<unsigned char>& bytes);

} // namespace acquisition

class AcquisitionMetadataObjectFactory : public MetadataRootFactory {
public:
    ~AcquisitionMetadataObjectFactory() override;
    std::type_info const& getType() const override;
    void parseProperties(MXFPropertyMap const& properties, boost::shared_ptr<MetadataRoot> object,
                         MXFDanglingReferences& danglingReferences) override;
    void codeProperties(boost::shared_ptr<MetadataRoot const> object, MXFPropertyMap& properties,
                        MXFStrongReferences& strongReferences) override;
    using MetadataRootFactory::getSetKey;
    using MetadataRootFactory::getType;
};

#define ACQUISITION_SET_FACTORY(Set)                                                                         \
    class Set##Factory : public AcquisitionMetadataObjectFactory {                                           \
    public:                                                                                                  \
        Set##Factory();                                                                                      \
        ~Set##Factory() override;                                                                            \
        boost::shared_ptr<MetadataRoot> create() override;                                                   \
        std::type_info const& getType() const override;                                                      \
        KLVKey const& getSetKey() const override;                                                            \
        void parseProperties(MXFPropertyMap const& properties, boost::shared_ptr<MetadataRoot> object,       \
                             MXFDanglingReferences& danglingReferences) override;                            \
        void codeProperties(boost::shared_ptr<MetadataRoot const> object, MXFPropertyMap& properties,        \
                            MXFStrongReferences& strongReferences) override;                                 \
        using AcquisitionMetadataObjectFactory::getSetKey;                                                   \
        using AcquisitionMetadataObjectFactory::getType;                                                     \
    };

ACQUISITION_SET_FACTORY(CameraUnitMetadata)
ACQUISITION_SET_FACTORY(LensUnitMetadata)
ACQUISITION_SET_FACTORY(UserDefinedAcquisitionMetadata)
#undef ACQUISITION_SET_FACTORY

// Lens, camera, user-defined, asked in that order.
class MXFAcquisitionMetadataModelFactory : public MXFMetadataModelFactory {
public:
    MXFAcquisitionMetadataModelFactory();
    ~MXFAcquisitionMetadataModelFactory() override;
    MXFMetadataFactories const& getFactories() override { return factories_; }

private:
    MXFMetadataFactories factories_;
};
