/*
 * Feeds raw audio to an AAC codec that Run makes afresh and that cleanUp or Reset drops. Run first
 * settles the bit rate, then binds the codec to the output stream and starts the base; after that
 * OnSampleReceived hands over each PCM buffer. Samples carry an address and a byte count, not the
 * audio itself. mCodecLock guards the codec and is not recursive, so helpers that take it must be
 * called outside a locked block.
 */
#include <streaming_graph/AACEncoder.h>

#include <streaming_common/McHelper.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>

#include <cmnfw/ILogManager.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

_tagMT audioType(int32_t subtype, bool withConfig) {
    // Static because the media type holds just the address of these bytes. getConfigDataToPayload
    // writes the same two values, so both places must change together.
    static const uint8_t kConfig[2] = {0x11, 0x90};
    _tagMT mt = makeMediaType(MT_MAJOR_AUDIO, subtype, 1, 4);
    mt.sampleRate = 48000;
    mt.channels = 2;
    mt.bitsPerSample = 16;
    if (withConfig) {
        mt.formatData = const_cast<uint8_t*>(kConfig);
        mt.formatLength = 2;
    }
    return mt;
}

} // namespace

AACEncInPin::AACEncInPin(IMCComponent* component, const _tagMT& mt) : EncoderCommonInPin(component, mt) {
    // PCM_SPLIT is the type AVSplitter gives its audio output, whose samples refer to PCM held
    // elsewhere.
    addAcceptType(makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_PCM_SPLIT));
}

AACEncoder::AACEncoder() {
    mClassId = CLSID_AACEncoder;
    StreamingConfig* config = StreamingConfig::getInstance();
    mFrameBuffer.assign(static_cast<size_t>(config ? config->getRawAudioFrameSize() : 8192), 0);
}

AACEncoder* AACEncoder::CreateInstance() {
    auto* encoder = new (std::nothrow) AACEncoder();
    if (!encoder)
        return nullptr;
    encoder->addPin(new AACEncOutPin(encoder, audioType(MT_SUBTYPE_AAC, true)));
    encoder->addPin(new AACEncInPin(encoder, audioType(MT_SUBTYPE_PCM, false)));
    return encoder;
}

AACEncoder::~AACEncoder() {
    ThreadStop(true);
    cleanUp();
    releasePins();
}

MCRESULT AACEncoder::getConfigDataToPayload(uint8_t* buffer, uint32_t* length) {
    if (!buffer || !length)
        return MC_E_POINTER;
    buffer[0] = 0x11;
    buffer[1] = 0x90;
    *length = 2;
    return MC_OK;
}

MCRESULT AACEncoder::getConfigDataToPayload(uint8_t* buffer, uint32_t& length) {
    return getConfigDataToPayload(buffer, &length);
}

MCRESULT AACEncoder::changeStateAACEncoder(_tagComponentState state) {
    std::lock_guard<std::mutex> lock(mCodecLock);
    // Holding mCodecLock keeps the state from changing while OnSampleReceived is part way through
    // a buffer.
    mState.store(state);
    return MC_OK;
}

bool AACEncoder::IsValidParams() {
    if (!mbSettingsChanged.load())
        return true;
    StreamingConfig* config = StreamingConfig::getInstance();
    // Settings of 128 and 128000 both end as 128; zero, a negative value or no config ends as 96.
    int kbps = config ? config->getAudioBitRate() : 0;
    // Taken as kbit/s or bit/s, whichever the setting holds.
    if (kbps <= 0)
        kbps = 96;
    else if (kbps >= 1000)
        kbps /= 1000;
    mCodecKbps.store(kbps);
    // A negative index refuses the rate. mbSettingsChanged then stays set, so the next Run checks
    // again instead of passing at the first test.
    mCodecIndex.store(McHelper::audioBitRate2Index(kbps));
    if (mCodecIndex.load() < 0) {
        std::printf("\nInvalid settings, aacOutAudioChkSettings failed. Terminating...");
        return false;
    }
    mbSettingsChanged.store(false);
    return true;
}

bool AACEncoder::hasCodec() {
    std::lock_guard<std::mutex> lock(mCodecLock);
    return mCodec != nullptr;
}

MCRESULT AACEncoder::cleanUp() {
    std::lock_guard<std::mutex> lock(mCodecLock);
    mCodec.reset();
    return MC_OK;
}

MCRESULT AACEncoder::Run() {
    if (getState() == COMPONENT_STATE_RUNNING)
        return MC_OK;
    if (!IsValidParams())
        return MC_E_FAIL;
    // Drops the codec of an earlier run so that the new one takes the current bit rate.
    cleanUp();
    {
        std::lock_guard<std::mutex> lock(mCodecLock);
        mCodec = mc::AacEncoder::create(mCodecKbps.load() * 1000, outputStream());
        if (!mCodec)
            LOG_EVENT(6, kStreamingComponentModule, 310, "%s aacOutAudioInit failed\n", "initialize");
        if (StreamingConfig* config = StreamingConfig::getInstance())
            mFrameSize = config->getRawAudioFrameSize();
    }
    // A codec that could not be made leaves the encoder running without one: it refuses samples.
    return EncoderCommon::Run();
}

MCRESULT AACEncoder::Reset() {
    cleanUp();
    {
        std::lock_guard<std::mutex> lock(mCodecLock);
        std::fill(mFrameBuffer.begin(), mFrameBuffer.end(), 0);
        mFrameCount.store(0);
    }
    return EncoderCommon::Reset();
}

MCRESULT AACEncoder::OnSampleReceived(IMCMediaSample* sample, IMCPin*) {
    // The codec lock comes before the encoder lock, as in AVCEncoder; the opposite order on
    // another thread could deadlock.
    std::lock_guard<std::mutex> codecLock(mCodecLock);
    std::lock_guard<std::mutex> lock(mEncoderLock);
    if (getState() != COMPONENT_STATE_RUNNING || !mCodec || !sample)
        return MC_E_FAIL;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    sample->GetDataPointer(data, length);
    if (!data)
        return MC_E_FAIL;
    if (sample->GetSampleType() != SAMPLE_TYPE_DATA)
        return MC_OK;
    // The descriptor needs 12 bytes: the PCM address at offset 0 and a 32-bit count at offset 8.
    if (length < 12)
        return MC_E_FAIL;
    uint8_t* pcm = nullptr;
    uint32_t count = 0;
    std::memcpy(&pcm, data, sizeof pcm);
    std::memcpy(&count, data + 8, sizeof count);
    if (!pcm)
        return MC_E_FAIL;
    // mFrameBuffer acts here as the size limit. A larger buffer is skipped, yet the sender is told
    // MC_OK.
    if (count > mFrameBuffer.size())
        return MC_OK;
    if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
        monitor->heartBeat(getName());
    if (mCodec->putBytes(pcm, count) != 0) {
        LOG_EVENT(6, kStreamingComponentModule, 310, "%s aacOutAudioPutBytes() Error\n", "OnSampleReceived");
        return MC_E_FAIL;
    }
    // fetch_add returns the old count, so 59 makes this true: the broadcast comes on the 60th
    // buffer the codec took, and can come again after Reset zeroes the count.
    if (mFrameCount.fetch_add(1) + 1 == 60)
        if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
            monitor->audioBroadcast();
    return MC_OK;
}
