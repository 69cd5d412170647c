// A writer filter that places a data source's non-real-time XML document at the end of every header
// metadata block and corrects the header byte count and footer offset of every partition pack for
// the bytes the document adds. Recordings do not use it: their writer chain carries no XML item.
#pragma once

#include <mxfrec/WTQXWriterFilter.h>

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <vector>

class DataSource;

class MXFREC_API XMLPoker : public WTQXDefaultWriterFilter,
                            public MXFStructureHandler,
                            public WTQXMetadataHandler {
public:
    XMLPoker(boost::shared_ptr<DataSource> source, boost::shared_ptr<WTQXWriter> delegate);
    ~XMLPoker() override;

    MXFStructureHandler& getStructureHandler() override { return *this; }
    WTQXMetadataHandler& getMetadataHandler() override { return *this; }

    void runIn(unsigned long length) override;
    void startStream() override;
    void endStream(bool aborted) override;
    void startPartition(KLVKey const& key, MXFPartitionValue const& value, unsigned long packLength) override;
    void endPartition(KLVKey const& key) override;
    void randomIndex(MXFRandomIndex const& index) override;
    void startMetadata() override;
    void endMetadata() override;
    void model(MXFModelObjects const& objects) override;
    void xmlMetadata(unsigned char const* bytes, unsigned long length) override;

    std::uint64_t addedBytes() const { return added_; }
    // The bytes a document of n bytes adds to header metadata at this KAG.
    static std::uint64_t documentSpace(std::uint64_t n, std::uint32_t kag);

private:
    boost::shared_ptr<DataSource> source_;
    std::uint64_t added_ = 0;
};
