#include <streaming_control/BaseSender.h>

#include <cmnfw/ILogManager.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char kModule[] = "StreamingController";

enum : uint8_t { NAL_SEI = 6, NAL_SPS = 7, NAL_PPS = 8, NAL_SUBSET_SPS = 15 };

struct NalUnit {
    size_t pos;
    size_t length;
    bool subset;
};

// The three kinds in the order of their passes.
int passOf(uint8_t type) {
    switch (type) {
    case NAL_SEI:
        return 0;
    case NAL_SPS:
    case NAL_SUBSET_SPS:
        return 1;
    case NAL_PPS:
        return 2;
    default:
        return -1;
    }
}

} // namespace

VideoSender::VideoSender() = default;

VideoSender::~VideoSender() {
    std::free(mpPayloadConfig);
    mpPayloadConfig = nullptr;
}

VideoSender* VideoSender::CreateInstance(NS::INetRendererEngine* engine, _tagMT mt, _tProtocol protocol,
                                         _tagStreamingMode mode, unsigned char* binaryData, unsigned size) {
    LOG_EVENT(6, kModule, 200,
              "RESULT VideoSender::%s, engine = %p, protocol = %d, mode = %d, pBinaryData = %p, size = %d\n",
              "CreateInstance", static_cast<void*>(engine), protocol, mode, static_cast<void*>(binaryData),
              static_cast<int>(size));
    auto* sender = new (std::nothrow) VideoSender();
    if (!sender) {
        LOG_EVENT(6, kModule, 320, "RESULT VideoSender::%s, pSender = NULL\n", "CreateInstance");
        return nullptr;
    }
    if (mt.formatData && mt.formatLength) {
        sender->mpBinaryData = mt.formatData;
        sender->mBinaryDataSize = mt.formatLength;
    } else {
        sender->mpBinaryData = binaryData;
        sender->mBinaryDataSize = binaryData ? size : 0;
    }
    if (sender->InitSender(engine, mt, protocol, mode) != 0) {
        delete sender;
        LOG_EVENT(6, kModule, 310, "RESULT VideoSender::%s, pSender->InitSender() != E_R_OK\n",
                  "CreateInstance");
        return nullptr;
    }
    // The source belongs to the caller; nothing reads it after the creation.
    sender->mpBinaryData = nullptr;
    sender->mBinaryDataSize = 0;
    LOG_EVENT(6, kModule, 210, "RESULT VideoSender::%s\n", "CreateInstance");
    return sender;
}

int VideoSender::InitSender(NS::INetRendererEngine* engine, const _tagMT& mt, _tProtocol protocol,
                            _tagStreamingMode mode) {
    LOG_EVENT(6, kModule, 200, "RESULT VideoSender::%s, engine = %p, protocol = %d, mode = %d\n",
              "InitSender", static_cast<void*>(engine), protocol, mode);
    mProtocol = static_cast<uint32_t>(protocol);
    mStreamingMode = static_cast<uint32_t>(mode);
    mMediaTypeCopy = mt;
    mMediaTypeCopy.formatData = nullptr;
    mPictureWidth = static_cast<uint32_t>(mt.width);
    mPictureHeight = static_cast<uint32_t>(mt.height);
    if (mt.subType != MT_SUBTYPE_H264) {
        LOG_EVENT(6, kModule, 340, "RESULT VideoSender::%s\n", "InitSender");
        return static_cast<int>(MC_E_INVALIDARG);
    }
    InitAVCStream(mt.attributeB != 0, mt.attributeC);
    mpAVCParams->rtmpMode = mode == 0 ? 1 : 0;
    NS::SenderDescription description{};
    description.mediaType = mMediaType;
    description.clockRate = mClockRate;
    description.protocol = mProtocol;
    description.streamType = mStreamType;
    description.codecRecordSize = sizeof(NS::AVCStreamRecord);
    description.codecRecord = mpAVCParams.get();
    mpSender = engine ? engine->CreateSender(&description) : nullptr;
    if (!mpSender) {
        LOG_EVENT(6, kModule, 320, "RESULT VideoSender::%s, mpSender = NULL\n", "InitSender");
        return static_cast<int>(MC_E_FAIL);
    }
    return 0;
}

void VideoSender::setFramingForTest(bool annexB, unsigned prefixLen, _tagStreamingMode mode) {
    mStreamingMode = static_cast<uint32_t>(mode);
    InitAVCStream(annexB, prefixLen);
}

int VideoSender::InitAVCStream(bool annexB, unsigned prefixLen) {
    LOG_EVENT(6, kModule, 200, "RESULT RtmpServerController::%s, bIsAnnexB = %d, uiPrefixLen = %d\n",
              "InitAVCStream", annexB ? 1 : 0, static_cast<int>(prefixLen));
    mpAVCParams.reset(new NS::AVCStreamRecord{});
    if (annexB) {
        mpAVCParams->prefixSize = 4;
        mpAVCParams->lengthPrefixed = 0;
    } else {
        mpAVCParams->prefixSize = prefixLen >= 1 && prefixLen <= 4 ? prefixLen : 4;
        mpAVCParams->lengthPrefixed = 1;
    }
    if (mpBinaryData) {
        mClockRate = 90000;
        mMediaType = 1;
        mStreamType = mPayloadType = 96;
        ParseBinaryData(mpBinaryData, mBinaryDataSize);
        LOG_EVENT(6, kModule, 210, "RESULT RtmpServerController::%s\n", "InitAVCStream");
    }
    return 0;
}

int VideoSender::ParseBinaryData(const unsigned char* data, unsigned size) {
    if (!data || !mpAVCParams)
        return static_cast<int>(MC_E_FAIL);
    mbScalable = false;
    const std::vector<uint8_t> copy(data, data + size);
    const bool lengthPrefixed = mpAVCParams->lengthPrefixed == 1;
    const unsigned prefix = mpAVCParams->prefixSize;
    const bool haveOutput = size >= 3;
    std::vector<uint8_t> converted;
    if (haveOutput)
        converted.reserve(2u * size);

    std::vector<NalUnit> lists[3];
    if (lengthPrefixed) {
        // {16-bit length, unit} pairs; a length beyond the bytes left ends the pass (it cannot be a
        // unit of this blob).
        for (int pass = 0; pass < 3; ++pass) {
            size_t p = 0;
            while (copy.size() - p > 2) {
                const size_t length = (static_cast<size_t>(copy[p]) << 8) | copy[p + 1];
                p += 2;
                if (length > copy.size() - p)
                    break;
                if (length > 0 && passOf(copy[p] & 0x1f) == pass) {
                    lists[pass].push_back({p, length, (copy[p] & 0x1f) == NAL_SUBSET_SPS});
                    if (haveOutput) {
                        // The unit behind a length of the stream's prefix size (at least the two
                        // bytes the length needs).
                        converted.insert(converted.end(), prefix > 2 ? prefix - 2 : 0, 0);
                        converted.push_back(static_cast<uint8_t>(length >> 8));
                        converted.push_back(static_cast<uint8_t>(length));
                        converted.insert(converted.end(), copy.begin() + p, copy.begin() + p + length);
                    }
                }
                p += length;
            }
        }
    } else {
        // Start codes, looked for only where more than 4 bytes remain.
        std::vector<std::pair<size_t, size_t>> codes; // position, length
        size_t i = 0;
        while (copy.size() > 4 && i < copy.size() - 4) {
            if (copy[i] == 0 && copy[i + 1] == 0 && copy[i + 2] == 0 && copy[i + 3] == 1) {
                codes.emplace_back(i, 4);
                i += 4;
            } else if (copy[i] == 0 && copy[i + 1] == 0 && copy[i + 2] == 1) {
                codes.emplace_back(i, 3);
                i += 3;
            } else {
                ++i;
            }
        }
        for (size_t k = 0; k < codes.size(); ++k) {
            const size_t start = codes[k].first + codes[k].second;
            const size_t end = k + 1 < codes.size() ? codes[k + 1].first : copy.size();
            if (end <= start)
                continue;
            const int pass = passOf(copy[start] & 0x1f);
            if (pass >= 0)
                lists[pass].push_back({start, end - start, (copy[start] & 0x1f) == NAL_SUBSET_SPS});
        }
        if (haveOutput)
            converted = copy;
    }
    const std::vector<NalUnit>& sei = lists[0];
    const std::vector<NalUnit>& sps = lists[1];
    const std::vector<NalUnit>& pps = lists[2];
    mProfileLevelId = 0;
    if (!sps.empty() && sps.front().length >= 4) {
        const uint8_t* s = copy.data() + sps.front().pos;
        mProfileLevelId = (static_cast<uint32_t>(s[1]) << 16) | (static_cast<uint32_t>(s[2]) << 8) | s[3];
    }
    for (const NalUnit& u : sps)
        if (u.subset)
            mbScalable = true;

    std::free(mpPayloadConfig);
    mpPayloadConfig = nullptr;
    mPayloadConfigSize = 0;
    if (haveOutput && !converted.empty()) {
        mpPayloadConfig = static_cast<uint8_t*>(std::malloc(converted.size()));
        if (mpPayloadConfig) {
            std::memcpy(mpPayloadConfig, converted.data(), converted.size());
            mPayloadConfigSize = static_cast<uint32_t>(converted.size());
        }
    }
    mPpsCount = static_cast<uint32_t>(pps.size());

    if (!sei.empty() && sei.front().length > 1)
        AvcParseSvcSei(copy.data() + sei.front().pos + 1, static_cast<unsigned>(sei.front().length - 1),
                       &mpScalabilityInfo);

    mMediaType = 1;
    mPayloadType = mStreamType = mbScalable ? 97 : 96;

    if (mStreamingMode == 0) {
        mRtmpMetadata.mediaType = 1;
        mMediaDescription.reset(new (std::nothrow) uint8_t[sizeof(NS::VideoMediaDescription)]());
        if (mMediaDescription) {
            NS::VideoMediaDescription d{};
            d.streamType = 96;
            d.one = 1;
            d.width = mPictureWidth;
            d.height = mPictureHeight;
            d.prefixSize = static_cast<uint8_t>(prefix);
            std::memcpy(mMediaDescription.get(), &d, sizeof d);
        }
        mRtmpMetadata.description = mMediaDescription.get();
        // Totals as the record's builder counted them: in the start-code form a unit that runs to
        // the end of the data counts one byte more.
        auto total = [&](const std::vector<NalUnit>& units) {
            size_t sum = 0;
            for (const NalUnit& u : units)
                sum += u.length + (!lengthPrefixed && u.pos + u.length == copy.size() ? 1 : 0);
            return sum;
        };
        mMetadataConfig.clear();
        mRtmpMetadata.config = nullptr;
        mRtmpMetadata.configSize = 0;
        // The record counts sequence sets in 5 bits and picture sets in 8.
        if (!sps.empty() && !pps.empty() && total(sps) > 3 && total(pps) > 3 && sps.size() <= 31 &&
            pps.size() <= 255 && sps.front().length >= 4) {
            const uint8_t* first = copy.data() + sps.front().pos;
            std::vector<uint8_t>& r = mMetadataConfig;
            r = {1,
                 first[1],
                 first[2],
                 first[3],
                 static_cast<uint8_t>(0xFC | ((prefix - 1) & 3)),
                 static_cast<uint8_t>(0xE0 | sps.size())};
            auto put = [&](const NalUnit& u) {
                r.push_back(static_cast<uint8_t>(u.length >> 8));
                r.push_back(static_cast<uint8_t>(u.length));
                r.insert(r.end(), copy.begin() + u.pos, copy.begin() + u.pos + u.length);
            };
            for (const NalUnit& u : sps)
                put(u);
            r.push_back(static_cast<uint8_t>(pps.size()));
            for (const NalUnit& u : pps)
                put(u);
            mRtmpMetadata.config = r.data();
            mRtmpMetadata.configSize = static_cast<uint32_t>(r.size());
        }
    }
    return 0;
}

void VideoSender::PrintQualityLayersInfo(unsigned int dependencyId) {
    if (!mpScalabilityInfo)
        return;
    int n = 0;
    for (const ScalabilityLayer& l : mpScalabilityInfo->layers) {
        if (l.dependency_id != dependencyId || !l.bitrate_info_present_flag)
            continue;
        uint64_t rate = l.avg_bitrate & 0x3FFF;
        for (unsigned e = 0; e < 2u + l.avg_bitrate / 0x4000; ++e)
            rate *= 10;
        std::printf("\t#%d", n++);
        if (rate > 999999)
            std::printf(" %d.%02d Mbps\n", static_cast<int>(rate / 1000000),
                        static_cast<int>(rate / 10000 % 100));
        else if (rate < 1000)
            std::printf(" %d bps\n", static_cast<int>(rate));
        else
            std::printf(" %d.%02d Kbps\n", static_cast<int>(rate / 1000), static_cast<int>(rate / 10 % 100));
    }
}

void VideoSender::PrintDependencyLayersInfo() {
    if (!mpScalabilityInfo) {
        for (uint32_t i = 0; i < mPpsCount; ++i)
            std::printf("#%d\n", static_cast<int>(i));
        return;
    }
    int last = -1;
    for (const ScalabilityLayer& l : mpScalabilityInfo->layers) {
        const uint64_t width = (static_cast<uint64_t>(l.frm_width_in_mbs_minus1) + 1) * 16;
        const uint64_t height = (static_cast<uint64_t>(l.frm_height_in_mbs_minus1) + 1) * 16;
        if (width && height && l.dependency_id != last) {
            std::printf("#%d: %dx%d\n", l.dependency_id, static_cast<int>(width), static_cast<int>(height));
            PrintQualityLayersInfo(l.dependency_id);
            last = l.dependency_id;
        }
    }
}
