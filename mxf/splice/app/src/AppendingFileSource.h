// The one source the driver sees for a whole append run: the existing file's content while it is
// verified, the appended material afterwards. It keeps the master metadata of the result (a copy of
// the existing file's), whose duration the run sets before the footer is written.
#pragma once

#include "FileSource.h"

#include <wtqx/WTQXDriver.h>
#include <wtqx/WTQXMasterMetadata.h>

#include <boost/shared_ptr.hpp>

class AppendingFileSource : public WTQXSource {
public:
    // dataSource may be empty: nothing is appended then.
    AppendingFileSource(boost::shared_ptr<FileSource> fileSource, boost::shared_ptr<WTQXSource> dataSource);

    boost::shared_ptr<WTQXMasterMetadata> getMasterMetadata() override;
    boost::shared_ptr<MXFUIDGenerator> getInstanceUIDGenerator() override;
    bool hasPictureMetadata() override;
    bool useSingleBodyPartition() override;
    bool isCBEVideoEssence() override;
    bool isSeekable() override;
    bool seekEditUnit(long editUnit) override;
    bool nextEditUnit() override;
    WTQXUserStamp getUserStamp() override;
    WTQXMetadataItems getPackageMetadata() override;
    WTQXMetadataItems getPictureMetadata() override;
    boost::shared_ptr<WTQXSourceBuffer> getD10PictureElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getD10SoundElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getDVCompoundElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getMPEGHDPictureElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getQiraRawPictureElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getAVCPictureElement() override;
    boost::shared_ptr<WTQXSourceBuffer> getAES3SoundElement(unsigned int channel) override;
    boost::shared_ptr<WTQXSourceBuffer> getANCDataElement() override;

    // From now on the appended material is served (nothing changes without one).
    virtual void endVerifying();
    // "metadata set" when no master metadata is held yet.
    virtual void setDuration(long duration);

    // Whether master metadata is held (at least one edit unit was driven).
    bool hasMasterMetadata() const { return masterMetadata_ != nullptr; }

private:
    boost::shared_ptr<WTQXSource> current_;
    boost::shared_ptr<FileSource> fileSource_;
    boost::shared_ptr<WTQXSource> dataSource_;
    boost::shared_ptr<WTQXDefaultMetadata> masterMetadata_;
};

// The appended material must match the existing file's essence: every difference fails with its
// assertion text ("same edit rate", ...), file = the existing file's, data = the material's.
void checkAppendConsistency(WTQXMasterMetadata& file, WTQXMasterMetadata& data);
