#include <streaming_control/BaseSender.h>

#include <streaming_common/StreamingConfig.h>

#include <cmnfw/ILogManager.h>

#include <cstring>
#include <new>

namespace {
const char kModule[] = "StreamingController";
}

AudioSender::AudioSender() {
    StreamingConfig* config = StreamingConfig::getInstance();
    const int rate = config ? config->getAudioSampleRate() : 0;
    mClockRate = rate > 0 ? static_cast<uint32_t>(rate) : 48000;
}

AudioSender::~AudioSender() = default;

AudioSender* AudioSender::CreateInstance(NS::INetRendererEngine* engine, _tagMT mt, _tProtocol protocol,
                                         _tagStreamingMode mode, unsigned char* binaryData, unsigned size) {
    LOG_EVENT(6, kModule, 200,
              "AudioSender::%s, engine = %p, protocol = %d, mode = %d, pBinaryData = %p, size = %d\n",
              "CreateInstance", static_cast<void*>(engine), protocol, mode, static_cast<void*>(binaryData),
              static_cast<int>(size));
    auto* sender = new (std::nothrow) AudioSender();
    if (!sender)
        return nullptr;
    if (sender->InitSender(engine, mt, protocol, mode) != 0) {
        delete sender;
        LOG_EVENT(6, kModule, 302, "pSender->InitSender(engine, mt, protocol, mode) != E_R_OK");
        return nullptr;
    }
    return sender;
}

int AudioSender::InitSender(NS::INetRendererEngine* engine, const _tagMT& mt, _tProtocol protocol,
                            _tagStreamingMode mode) {
    LOG_EVENT(6, kModule, 200, "AudioSender::%s, engine = %p, protocol = %d, mode = %d\n", "InitSender",
              static_cast<void*>(engine), protocol, mode);
    mStreamingMode = static_cast<uint32_t>(mode);
    mProtocol = static_cast<uint32_t>(protocol);
    mMediaTypeCopy = mt;
    if (mt.formatData && mt.formatLength)
        mConfigCopy.assign(mt.formatData, mt.formatData + mt.formatLength);
    mpConfigData = mConfigCopy.empty() ? nullptr : mConfigCopy.data();
    mConfigSize = static_cast<uint32_t>(mConfigCopy.size());
    mMediaTypeCopy.formatData = mpConfigData;
    if (mt.sampleRate > 0)
        mClockRate = static_cast<uint32_t>(mt.sampleRate);
    if (mt.channels > 0)
        mChannels = static_cast<uint32_t>(mt.channels);
    if (mt.subType != MT_SUBTYPE_AAC)
        return static_cast<int>(MC_E_INVALIDARG);
    mpAACParams.reset(new (std::nothrow) NS::AACStreamRecord{});
    if (!mpAACParams)
        return static_cast<int>(MC_E_FAIL);
    InitAACStream();
    NS::SenderDescription description{};
    description.mediaType = mMediaType;
    description.clockRate = mClockRate;
    description.protocol = mProtocol;
    description.streamType = mStreamType;
    description.codecRecordSize = sizeof(NS::AACStreamRecord);
    description.codecRecord = mpAACParams.get();
    mpSender = engine ? engine->CreateSender(&description) : nullptr;
    if (!mpSender) {
        LOG_EVENT(6, kModule, 320, "AudioSender::%s, mpSender is NULL, line = %d\n", "InitSender", 115);
        return static_cast<int>(MC_E_FAIL);
    }
    return 0;
}

int AudioSender::InitAACStream() {
    mpAACParams->indexLength = 3;
    mpAACParams->indexDeltaLength = 3;
    mpAACParams->sizeLength = 13;
    mMediaType = 0;
    mStreamType = 99;
    mPayloadType = 99;
    initConfigData(mpConfigData);
    return 0;
}

void AudioSender::initConfigData(const uint8_t* config) {
    LOG_EVENT(6, kModule, 200, "AudioSender::%s, p = %p\n", "initConfigData",
              static_cast<const void*>(config));
    if (mStreamingMode != 0)
        return;
    mRtmpMetadata.mediaType = mMediaType;
    mMediaDescription.reset(new (std::nothrow) uint8_t[sizeof(NS::AudioMediaDescription)]());
    if (mMediaDescription) {
        NS::AudioMediaDescription d{};
        d.streamType = mStreamType;
        d.sampleRate = mClockRate;
        d.bitsPerSample = static_cast<uint32_t>(mMediaTypeCopy.bitsPerSample);
        d.byteRate = d.bitsPerSample * d.sampleRate / 8 * mChannels;
        d.channels = static_cast<uint8_t>(mChannels);
        std::memcpy(mMediaDescription.get(), &d, sizeof d);
    }
    mRtmpMetadata.description = mMediaDescription.get();
    if (mConfigSize != 0 && config) {
        mMetadataConfig.assign(config, config + mConfigSize);
        mRtmpMetadata.config = mMetadataConfig.data();
        mRtmpMetadata.configSize = static_cast<uint32_t>(mMetadataConfig.size());
    }
}
