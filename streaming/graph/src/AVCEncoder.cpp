/*
 * Encodes raw video frames to H.264. The size, rate and colour fields are the source from which
 * deriveSettings fills mSettings, and the codec, the output pin's media type and the frame size
 * check all follow from that. Run makes the codec if there is none, OnSampleReceived drops or
 * encodes each frame, and updateSettings changes the bit rate of a live codec. mCodecLock guards
 * codec and settings and is not recursive, so refreshOutputType and IsValidParams must be called
 * without it.
 */
#include <streaming_graph/AVCEncoder.h>

#include <streaming_common/McHelper.h>
#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>

#include <cmnfw/ILogManager.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

_tagMT videoType(int width, int height, int32_t subtype) {
    _tagMT mt = makeMediaType(MT_MAJOR_VIDEO, subtype, 1, 4);
    mt.width = width;
    mt.height = height;
    return mt;
}

} // namespace

AVCEncInPin::AVCEncInPin(IMCComponent* component, const _tagMT& mt) : EncoderCommonInPin(component, mt) {
    // Accepts any video subtype; frames that do not fit are sorted out by size in
    // OnSampleReceived.
    addAcceptType(makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_ANY));
}

AVCEncoder::AVCEncoder() {
    mClassId = CLSID_AVCEncoder;
    if (StreamingConfig* config = StreamingConfig::getInstance()) {
        mWidth = config->getWidthSize();
        mHeight = config->getHeightSize();
        mSourceWidth = config->getRawVideoWidthSize();
        mSourceHeight = config->getRawVideoHeightSize();
        mFrameRate = static_cast<float>(config->getVideoFrameRate());
        mBitRate = config->getVideoBitRate();
    }
    mColorFormat = mc::fourcc("BGR3");
}

AVCEncoder* AVCEncoder::CreateInstance() {
    auto* encoder = new (std::nothrow) AVCEncoder();
    if (!encoder)
        return nullptr;
    // Order matters: the settings must exist before the parameter sets are made from them, and the
    // output pin must be added before refreshOutputType can find it.
    encoder->deriveSettings();
    const _tagMT out = videoType(encoder->mWidth, encoder->mHeight, MT_SUBTYPE_H264);
    encoder->addPin(new AVCEncOutPin(encoder, out));
    encoder->refreshOutputType();
    encoder->addPin(new AVCEncInPin(encoder, videoType(encoder->mWidth, encoder->mHeight, MT_SUBTYPE_ANY)));
    return encoder;
}

AVCEncoder::~AVCEncoder() {
    if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
        monitor->heartBeat(getName());
    // The thread is stopped first, then the codec goes, and the pins last.
    ThreadStop(true);
    {
        std::lock_guard<std::mutex> lock(mCodecLock);
        mCodec.reset();
    }
    releasePins();
}

// Under mCodecLock or before the encoder is shared.
void AVCEncoder::deriveSettings() {
    int stride = 0, offset = 0;
    // Both calls write the same stride variable, so mStride is the one for the encoded width, not
    // for the source width.
    mSourceFrameSize = McHelper::getActualFrameSize(mSourceWidth, mSourceHeight, mColorFormat.load(), &stride, &offset);
    mFrameSize = McHelper::getActualFrameSize(mWidth, mHeight, mColorFormat.load(), &stride, &offset);
    mStride = stride;
    mVideoType = McHelper::getVideoType(mWidth, mHeight, mFrameRate.load());
    mSettings.width = mWidth;
    mSettings.height = mHeight;
    // A zero or negative rate leaves the previous mSettings.frameRate in place.
    if (mFrameRate.load() > 0)
        mSettings.frameRate = mFrameRate.load();
    // The field is in kbit/s and the codec setting in bit/s: 4000 becomes 4000000.
    mSettings.bitRate = mBitRate.load() * 1000;
    mSettings.videoType = mVideoType;
    mSettings.keyIntervalSeconds = 2;
    mSettings.inputFourcc = mColorFormat.load();
    mSettings.inputWidth = mSourceWidth;
    mSettings.inputHeight = mSourceHeight;
    // The name is read on each call, so a component renamed later gets the matching buffer size at
    // the next derivation.
    mSettings.vbvBufferSize = getName() == L"AVCEncoderLive" ? kLiveVbvBufferSize : 0;
}

// Publishes the current size and parameter sets on the output pin. If the sets cannot be made, the
// type is still set, but without format data, so an old set is not left behind.
int AVCEncoder::refreshOutputType() {
    IMCPin* out = nullptr;
    if (getPin(0, PIN_DIRECTION_OUTPUT, out) != MC_OK || !out)
        return MC_E_FAIL;
    std::vector<uint8_t> sets(kFormatBufferSize, 0);
    uint32_t length = 0;
    _tagMT mt = out->getMediaType();
    mt.width = mWidth;
    mt.height = mHeight;
    if (getConfigDataToPayload(sets.data(), length) == MC_OK && length <= kFormatBufferSize) {
        mt.formatData = sets.data();
        mt.formatLength = static_cast<uint16_t>(length);
    } else {
        mt.formatData = nullptr;
        mt.formatLength = 0;
    }
    return out->setMediaType(mt);
}

// The buffer must have room for kFormatBufferSize bytes, as no capacity is passed in. The length
// is written only on success.
MCRESULT AVCEncoder::getConfigDataToPayload(uint8_t* buffer, uint32_t& length) {
    if (!buffer)
        return MC_E_FAIL;
    mc::H264EncoderSettings settings = currentSettings();
    std::vector<uint8_t> sets;
    if (!mc::H264Encoder::parameterSets(settings, sets) || sets.size() > kFormatBufferSize) {
        std::printf("\nInvalid settings, h264OutVideoGetParSets failed. Terminating..");
        return MC_E_FAIL;
    }
    std::memcpy(buffer, sets.data(), sets.size());
    length = static_cast<uint32_t>(sets.size());
    return MC_OK;
}

// Returns a copy, so the parameter sets can be built without holding the lock.
mc::H264EncoderSettings AVCEncoder::currentSettings() {
    std::lock_guard<std::mutex> lock(mCodecLock);
    return mSettings;
}

bool AVCEncoder::hasCodec() {
    std::lock_guard<std::mutex> lock(mCodecLock);
    return mCodec != nullptr;
}

const void* AVCEncoder::codecIdentity() {
    std::lock_guard<std::mutex> lock(mCodecLock);
    return mCodec.get();
}

int AVCEncoder::SetDefaultEncoderSettingExt(unsigned width, unsigned height, unsigned fourcc, float frameRate,
                                            int bitRateKbps) {
    {
        std::lock_guard<std::mutex> lock(mCodecLock);
        mWidth = static_cast<int>(width);
        mHeight = static_cast<int>(height);
        mColorFormat = fourcc;
        mFrameRate = frameRate;
        mBitRate = bitRateKbps;
        deriveSettings();
    }
    // Called after the block above because it takes mCodecLock again through currentSettings.
    const int r = refreshOutputType();
    mbSettingsChanged = true;
    return r == MC_OK ? MC_OK : MC_E_FAIL;
}

// The frame size check in OnSampleReceived uses the new size from the next sample on.
void AVCEncoder::setSourceSize(int width, int height) {
    std::lock_guard<std::mutex> lock(mCodecLock);
    mSourceWidth = width;
    mSourceHeight = height;
    deriveSettings();
}

int AVCEncoder::updateSettings(unsigned, unsigned, unsigned fourcc, float, int bitRateKbps) {
    std::lock_guard<std::mutex> lock(mCodecLock);
    // Only the colour format and the bit rate change; size and frame rate stay those of the codec.
    mColorFormat = fourcc;
    mBitRate = bitRateKbps;
    deriveSettings();
    // The new values are already stored when this refuses them; a later call with a positive rate
    // replaces them.
    if (mSettings.bitRate <= 0) {
        std::printf("\nInvalid settings, h264OutVideoChkSettings failed. Terminating..");
        return MC_E_FAIL;
    }
    // Without a codec there is nothing to update, and the stored settings serve when Run makes
    // one.
    if (mCodec && mCodec->updateBitRate(mSettings.bitRate, mSettings.vbvBufferSize) != 0) {
        std::printf("\nInvalid settings, h264OutVideoUpdateSettings failed. Terminating..");
        return -1;
    }
    // Restarts the count that the frame drop rule works from.
    mFrameCount = 0;
    mbSettingsChanged = true;
    LOG_EVENT(6, kStreamingComponentModule, 201, "%s fps:%.2f, bitrate:%d, width:%d, height:%d \n", "updateSettings",
              mSettings.frameRate, mSettings.bitRate, mSettings.width, mSettings.height);
    return MC_OK;
}

MCRESULT AVCEncoder::changeStateAVCEncoder(_tagComponentState state) {
    std::lock_guard<std::mutex> lock(mCodecLock);
    BaseComponent::changeState(state);
    return MC_OK;
}

bool AVCEncoder::IsValidParams() {
    // exchange reads and clears the flag in one step, so a change flagged during the derivation is
    // kept for the next call.
    if (mbSettingsChanged.exchange(false)) {
        std::lock_guard<std::mutex> lock(mCodecLock);
        deriveSettings();
    }
    return true;
}

MCRESULT AVCEncoder::Run() {
    if (getState() == COMPONENT_STATE_RUNNING)
        return MC_OK;
    IsValidParams();
    {
        std::lock_guard<std::mutex> lock(mCodecLock);
        // A codec from an earlier run is kept with the settings it has; Reset is what makes the
        // next Run build a new one. AACEncoder, by contrast, makes one on every start.
        if (!mCodec) {
            mCodec = mc::H264Encoder::create(mSettings, outputStream());
            if (!mCodec) {
                LOG_EVENT(6, kStreamingComponentModule, 310, "%s mpEncoder is Null \n", "Run");
                return MC_E_INVALIDARG;
            }
        }
    }
    return EncoderCommon::Run();
}

MCRESULT AVCEncoder::Reset() {
    // The base's result is returned at the end, but the codec is dropped whatever it says.
    const MCRESULT r = EncoderCommon::Reset();
    std::lock_guard<std::mutex> lock(mCodecLock);
    mCodec.reset();
    mFrameCount = 0;
    return r;
}

MCRESULT AVCEncoder::OnSampleReceived(IMCMediaSample* sample, IMCPin*) {
    std::lock_guard<std::mutex> codecLock(mCodecLock);
    std::lock_guard<std::mutex> lock(mEncoderLock);
    if (getState() != COMPONENT_STATE_RUNNING || !mCodec || !sample)
        return MC_E_FAIL;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    sample->GetDataPointer(data, length);
    if (!data)
        return MC_E_FAIL;
    if (sample->GetSampleType() != SAMPLE_TYPE_DATA || length < 12)
        return MC_OK;
    uint8_t* frame = nullptr;
    uint32_t size = 0;
    std::memcpy(&frame, data, sizeof frame);
    std::memcpy(&size, data + 8, sizeof size);
    // The size must match the source frame exactly, otherwise the codec would read past the frame
    // or misplace its rows. Such a sample is skipped with MC_OK and not counted.
    if (!frame || size != static_cast<uint32_t>(mSourceFrameSize))
        return MC_OK;
    if (McHelper::droppedFrameRule(static_cast<int>(mFrameCount), mFrameRate.load()) == 0) {
        if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
            monitor->heartBeat(getName());
        // BGR3 has three bytes a pixel and is passed with a negative stride: a width of 1280 gives
        // -3840. Other formats pass 0.
        const int stride = mColorFormat.load() == mc::fourcc("BGR3") ? -mSourceWidth * 3 : 0;
        // A failed put is not reported to the sender; it shows only in mFramesPut staying behind.
        if (mCodec->putFrame(frame, stride) == 0)
            mFramesPut.fetch_add(1);
    }
    // Dropped frames count as well, because the rule decides by a frame's position in the input.
    ++mFrameCount;
    return MC_OK;
}
