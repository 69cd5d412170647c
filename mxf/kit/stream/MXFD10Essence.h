// D-10 essence (MPEG-2 4:2:2P@ML intra pictures with eight-channel AES3 sound in a content
// package): the parameters that depend on bit rate and line system, the coder that writes edit
// units of fixed size through the generic-container muxer, and the parser that reads them back.
#pragma once

#include "MXFGCMuxer.h"
#include "MXFGCSplitter.h"
#include <wtqx/KLVFilter.h>
#include <wtqx/MXFSystemItems.h>

#include <wtqx/MXFValueTypes.h>

#include <memory>
#include <vector>

namespace labels {
inline constexpr KLVKey D10PictureElementKey = KLVKey(std::array<unsigned char, 16>{
    0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x05, 0x01, 0x01, 0x00});
inline constexpr KLVKey D10SoundElementKey = KLVKey(std::array<unsigned char, 16>{
    0x06, 0x0E, 0x2B, 0x34, 0x01, 0x02, 0x01, 0x01, 0x0D, 0x01, 0x03, 0x01, 0x06, 0x01, 0x10, 0x00});
} // namespace labels

struct MXFD10PictureLayout {
    uint32_t storedHeight;
    uint32_t sampledHeight;
    uint32_t displayHeight;
    uint32_t displayYOffset;
    std::vector<uint32_t> videoLineMap;
};

class MXFD10SoundParameters {
public:
    virtual ~MXFD10SoundParameters();
    // A sample instant of the eight channels takes 32 bytes, four per channel, and 4 more bytes
    // come on top: 1602 samples give 1602 * 32 + 4 = 51268 bytes. A buffer or slot of fixed size
    // needs this maximum, not the size of one particular frame.
    virtual unsigned getMaxElementSize() const { return getMaxSamplesPerFrame() * 32 + 4; }
    // Falls below the maximum where the cadence gives a shorter frame: 1601 samples make 51236
    // bytes, 32 fewer than 1602.
    virtual unsigned getElementSize(int frame) const { return getSamplesPerFrame(frame) * 32 + 4; }
    virtual unsigned getMaxSamplesPerFrame() const = 0;
    virtual unsigned getSamplesPerFrame(int frame) const = 0;
    virtual unsigned getSequencePosition(int frame) const = 0;
};

class RegularSoundParameters : public MXFD10SoundParameters {
public:
    explicit RegularSoundParameters(unsigned frameRate);
    unsigned getMaxSamplesPerFrame() const override;
    unsigned getSamplesPerFrame(int frame) const override;
    unsigned getSequencePosition(int frame) const override;

private:
    unsigned frameRate_;
};

// 1602, 1601, 1602, 1601, 1602 samples: 8008 in five frames at 30000/1001.
class NTSCSoundParameters : public MXFD10SoundParameters {
public:
    unsigned getMaxSamplesPerFrame() const override;
    unsigned getSamplesPerFrame(int frame) const override;
    unsigned getSequencePosition(int frame) const override;
};

// Abstract description of one D-10 variant. What varies with bit rate and line system comes
// through the pure virtual getters, which a new variant has to implement; the two part sizes are
// not virtual and are shared by the variants.
class MXFD10Parameters {
public:
    virtual ~MXFD10Parameters();
    virtual KLVKey getEssenceContainer(bool extendedTemplate) const = 0;
    virtual MXFRational getEditRate() const = 0;
    virtual MXFD10SoundParameters const& getSoundParameters() const = 0;
    virtual uint8_t getContentPackageRate() const = 0;
    virtual uint32_t getPictureElementSize() const = 0;
    virtual MXFD10PictureLayout const& getPictureLayout() const = 0;
    virtual KLVKey getPictureEssenceCoding() const = 0;
    virtual KLVKey getCaptureGamma() const = 0;

    // Element plus its key and length, plus a fill item's key and length, in whole KAGs of 512.
    uint32_t getPicturePartSize() const;
    // Takes no frame number, so one result serves all frames, even in an NTSC cadence whose
    // elements are 51268 and 51236 bytes long.
    uint32_t getSoundPartSize() const;
};

class RegularParameters : public MXFD10Parameters {
public:
    RegularParameters(uint32_t bitRate, unsigned frameRate);
    KLVKey getEssenceContainer(bool extendedTemplate) const override;
    MXFRational getEditRate() const override;
    // Refers to a member of this object, so the reference is valid no longer than the parameters
    // object itself.
    MXFD10SoundParameters const& getSoundParameters() const override { return sound_; }
    uint8_t getContentPackageRate() const override;
    uint32_t getPictureElementSize() const override;
    MXFD10PictureLayout const& getPictureLayout() const override;
    KLVKey getPictureEssenceCoding() const override;
    KLVKey getCaptureGamma() const override;

private:
    unsigned char variant() const;

    uint32_t bitRate_;
    unsigned frameRate_;
    RegularSoundParameters sound_;
};

// Takes a bit rate alone, because the 30000/1001 rate and its five-frame sound cadence are fixed
// by the class, where RegularParameters is given a whole-number frame rate.
class NTSCParameters : public MXFD10Parameters {
public:
    explicit NTSCParameters(uint32_t bitRate);
    KLVKey getEssenceContainer(bool extendedTemplate) const override;
    MXFRational getEditRate() const override;
    MXFD10SoundParameters const& getSoundParameters() const override { return sound_; }
    uint8_t getContentPackageRate() const override;
    uint32_t getPictureElementSize() const override;
    MXFD10PictureLayout const& getPictureLayout() const override;
    KLVKey getPictureEssenceCoding() const override;
    KLVKey getCaptureGamma() const override;

private:
    unsigned char variant() const;

    uint32_t bitRate_;
    NTSCSoundParameters sound_;
};

// The variant whose essence container label this is (byte 7 and the template byte ignored), or
// null; variants 01..06 in that order.
std::unique_ptr<MXFD10Parameters> createD10Parameters(KLVKey const& essenceContainer);

// Callbacks shared by both directions: the coder implements them to write, and the parser is given
// an implementation to deliver to. A coder can therefore be the parser's target, which connects
// reading directly to writing.
class MXFD10EssenceHandler {
public:
    virtual ~MXFD10EssenceHandler();
    virtual void startEssence() = 0;
    virtual void endEssence() = 0;
    virtual void systemItem(MXFSDTICPSystemMetadata const& pack, MXFGCLocalItems const& items) = 0;
    virtual void pictureItem(unsigned char const* data, unsigned long length) = 0;
    virtual void soundItem(unsigned char const* data, unsigned long length) = 0;
};

class MXFD10EssenceCoder : public MXFD10EssenceHandler {
public:
    explicit MXFD10EssenceCoder(KLVHandler& output);
    ~MXFD10EssenceCoder() override;
    void startEssence() override;
    void endEssence() override;
    void systemItem(MXFSDTICPSystemMetadata const& pack, MXFGCLocalItems const& items) override;
    void pictureItem(unsigned char const* data, unsigned long length) override;
    void soundItem(unsigned char const* data, unsigned long length) override;
    // Null while no variant has been set. The coder keeps ownership, so the pointer must not be
    // deleted, nor kept beyond the coder's life or a replacement of the parameters.
    MXFD10Parameters const* getParameters() const { return parameters_.get(); }

private:
    // Declared ahead of systemCoder_, so it is constructed before the system coder and destroyed
    // after it.
    MXFGCMuxer muxer_;
    MXFSDTICPSystemCoder systemCoder_;
    std::unique_ptr<MXFD10Parameters> parameters_;
};

class MXFD10EssenceParser : public KLVForwarder {
public:
    explicit MXFD10EssenceParser(MXFD10EssenceHandler& target);
    // Defined out of line because the forwarder classes are incomplete here: destroying their
    // unique_ptr members needs the complete types.
    ~MXFD10EssenceParser() override;
    KLVHandler& getHandler() override;
    MXFGCSplitter& getSplitter() { return *splitter_; }

private:
    class StructureForwarder;
    class SystemForwarder;
    class EssenceForwarder;

    // The members below are destroyed first, in reverse order, so the splitter still exists while
    // the forwarders and the system parser go away.
    std::unique_ptr<MXFGCSplitter> splitter_;
    std::unique_ptr<StructureForwarder> structure_;
    std::unique_ptr<SystemForwarder> system_;
    std::unique_ptr<MXFSDTICPSystemParser> systemParser_;
    std::unique_ptr<EssenceForwarder> essence_;
};
