// The capture-fed edit-unit source: one encoded picture per edit unit with the audio samples of its
// duration and its ANC frame, taken from the queues the capture side fills, for the kit's driver.
#pragma once

#include "MXfBuffer.h"

#include <mxfrec/MxfRecRecords.h>

#include <cmn/timecode.h>
#include <wtqx/MXFUIDGenerator.h>
#include <wtqx/TimecodeCalculator.h>
#include <wtqx/UMID.h>
#include <wtqx/WTQXDriver.h>
#include <wtqx/WTQXMasterMetadata.h>

#include <boost/shared_ptr.hpp>
#include <boost/thread/condition_variable.hpp>
#include <boost/thread/mutex.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

extern MXFRational const RATE_50;
extern MXFRational const RATE_59_94;
extern MXFRational const RATE_60;
extern MXFRational const UNKNOWN_AUDIO_SAMPLING_RATE;
// Both denominators zero, or both non-zero with equal cross products.
bool rationalEquals(MXFRational const& a, MXFRational const& b);

// Shows one queue buffer (not owned) to the driver.
class MxfSourceBuffer : public WTQXSourceBuffer {
public:
    void show(MXfBuffer* buffer) { buffer_ = buffer; }
    unsigned char const* get() const override { return buffer_ ? buffer_->data : nullptr; }
    std::size_t size() const override { return buffer_ ? static_cast<std::size_t>(buffer_->length) : 0; }

private:
    MXfBuffer* buffer_ = nullptr;
};

// Two buffers of one audio channel: the current edit unit's samples and those carried over.
class MxfSourceAudio : public WTQXSourceBuffer {
public:
    MxfSourceAudio();
    ~MxfSourceAudio() override;
    unsigned char const* get() const override;
    std::size_t size() const override;
    MXfBuffer* current() const { return buffers_[switch_ & 1]; }
    MXfBuffer* other() const { return buffers_[(switch_ + 1) & 1]; }
    int changeCurrent();
    void setAlign(int align);
    void setDefaultSize(int size);
    int initialize();

private:
    MXfBuffer* buffers_[2] = {nullptr, nullptr};
    int switch_ = 0;
    int align_ = 0;
    int defaultSize_ = 0;
};

class DataSource : public WTQXSource {
public:
    DataSource();
    ~DataSource() override;

    boost::shared_ptr<WTQXMasterMetadata> getMasterMetadata() override { return meta_; }
    boost::shared_ptr<MXFUIDGenerator> getInstanceUIDGenerator() override { return uidGenerator_; }
    bool hasPictureMetadata() override { return false; }
    bool useSingleBodyPartition() override { return false; }
    bool isCBEVideoEssence() override { return false; }
    bool isSeekable() override { return false; }
    bool seekEditUnit(long) override { return false; }
    bool nextEditUnit() override;
    WTQXUserStamp getUserStamp() override;
    WTQXMetadataItems getPackageMetadata() override;
    WTQXMetadataItems getPictureMetadata() override { return pictureMetadata_; }
    boost::shared_ptr<WTQXSourceBuffer> getD10PictureElement() override { return picture_; }
    boost::shared_ptr<WTQXSourceBuffer> getD10SoundElement() override { return getAES3SoundElement(0); }
    boost::shared_ptr<WTQXSourceBuffer> getDVCompoundElement() override { return picture_; }
    boost::shared_ptr<WTQXSourceBuffer> getMPEGHDPictureElement() override { return picture_; }
    boost::shared_ptr<WTQXSourceBuffer> getQiraRawPictureElement() override { return picture_; }
    boost::shared_ptr<WTQXSourceBuffer> getAVCPictureElement() override { return {}; }
    // Empty past the channels.
    boost::shared_ptr<WTQXSourceBuffer> getAES3SoundElement(unsigned int channel) override;
    boost::shared_ptr<WTQXSourceBuffer> getANCDataElement() override { return ancElement_; }

    virtual int initialize();
    virtual std::vector<unsigned char> getXMLMetadata() { return xmlMetadata_; }

    int setBuffers(boost::shared_ptr<MXfBufferControl> video, boost::shared_ptr<MXfBufferControlArray> audio,
                   boost::shared_ptr<MXfBufferControl> anc);
    int setMasterMetadata(boost::shared_ptr<WTQXDefaultMetadata> md);
    void terminate();
    int getCurrentTime(cmn::timecode& tc);
    int waitFrame(cmn::timecode& tc, int& count);
    void setLog(MxfRecLog* log) { log_ = log; }

    // What the binding derived (tests).
    int channelCount() const { return channelCount_; }
    int bytesPerSample() const { return bytesPerSample_; }
    bool fieldRate() const { return fieldRate_; }
    int timecodeBase() const { return tcBase_; }
    int timecodeModeCode() const { return modeCode_; }
    UMID const& systemUMID() const { return umid_; }
    // Edit units handed to the driver since initialize.
    std::int64_t written() const { return written_; }

private:
    bool endOfStream();
    void packUserStamp(int frames);
    void gatherAudio(int ch);
    MXfBuffer* takeReady(boost::shared_ptr<MXfBufferControl> const& q);

    boost::shared_ptr<MXfBufferControl> video_;
    boost::shared_ptr<MXfBufferControlArray> audio_;
    boost::shared_ptr<MXfBufferControl> anc_;
    boost::shared_ptr<MxfSourceBuffer> picture_;
    boost::shared_ptr<MxfSourceBuffer> ancElement_;
    std::vector<boost::shared_ptr<MxfSourceAudio>> sound_;
    bool stopped_ = true; // under the timecode lock
    bool hasAudio_ = false;
    bool hasANC_ = false;
    int channelCount_ = 0;
    int bytesPerSample_ = 3;
    std::shared_ptr<TimecodeCalculator> calculator_;
    boost::shared_ptr<WTQXDefaultMetadata> meta_;
    boost::shared_ptr<MXFUIDGenerator> uidGenerator_;
    std::vector<unsigned char> xmlMetadata_;
    std::int64_t counter_ = -1;
    std::array<unsigned char, 8> userStamp_{}; // under the timecode lock
    UMID umid_;
    WTQXMetadataItems pictureMetadata_;
    boost::mutex tcLock_;
    boost::condition_variable frameCondition_;
    cmn::timecode current_;
    int produced_ = 0;
    int first_ = 0; // time code of the first edit unit
    bool dropBit_ = false;
    bool fieldRate_ = false;
    int tcBase_ = 30;
    int modeCode_ = cmn::FRAME_MODE_30;
    bool endPending_ = false; // the previous edit unit was the last picture
    std::int64_t written_ = 0;
    MxfRecLog* log_ = nullptr;
};
