#include <streaming_capture/StreamDecoders.h>

#include <mediacodec/Decoders.h>

#include <cstdio>
#include <cstring>
#include <fstream>

AACStreamDecoder::AACStreamDecoder(IFileMediaControl* flowControl)
    : DecodeCommon(flowControl), mAccumulator(kAccumulator, 0) {
    close();
    mDecoder.reset(new mc::AacDecoder);
    if (!mDecoder->valid()) {
        std::printf("%s initialize() failed! (%s:%d)\n", "AACStreamDecoder",
                    "Collector/AVInput/AACStreamDecoder", __LINE__);
        close();
    }
    mStream.copybytes = copyBytes;
    mStream.auxinfo = auxInfo;
}

AACStreamDecoder::~AACStreamDecoder() {
    close();
}

bool AACStreamDecoder::parseAacHead(const uint8_t*, int) {
    if (mHeaderParsed)
        return true;
    // The decoder reads the stream's own headers (ADTS); what remains is to have one.
    if (!mDecoder) {
        std::printf("Init failed");
        return false;
    }
    mHeaderParsed = true;
    return true;
}

void AACStreamDecoder::accumulate(const uint8_t* pcm, size_t bytes) {
    // Only whole stereo frames of 1024 samples: 25 of them are 16 packets of one video frame each.
    if (bytes != static_cast<size_t>(kFrame))
        return;
    std::memcpy(mAccumulator.data() + mFill, pcm, bytes);
    mFill += kFrame;
    if (mFill < kAccumulator)
        return;
    for (int i = 0; i < kAccumulator / kPacket; ++i) {
        _tagRawDataBuffer b = allocDataBuffer(mAccumulator.data() + i * kPacket, kPacket);
        if (b.data)
            pushDataCache(b);
    }
    std::memset(mAccumulator.data(), 0, mAccumulator.size());
    mFill = 0;
}

void AACStreamDecoder::decode(const uint8_t* data, int size) {
    if (!mDecoder || !data || size <= 0)
        return;
    mDecoder->feed(data, static_cast<size_t>(size),
                   [this](const uint8_t* pcm, size_t bytes) { accumulate(pcm, bytes); });
}

void AACStreamDecoder::close() {
    mDecoder.reset();
    cleanUpCache();
}

uint32_t AACStreamDecoder::copyBytes(bufstream_tt* bs, uint8_t* p, uint32_t n) {
    auto* d = static_cast<AACStreamDecoder*>(owner(bs));
    if (d && p && n) {
        d->parseAacHead(p, static_cast<int>(n));
        d->decode(p, static_cast<int>(n));
    }
    return n;
}

bool AACStreamDecoder::isValidAac(std::string path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::vector<uint8_t> block(2048);
    in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
    const auto got = static_cast<size_t>(in.gcount());
    if (got == 0)
        return false;
    mc::AacDecoder decoder;
    if (!decoder.valid())
        return false;
    return decoder.feed(block.data(), got, [](const uint8_t*, size_t) {}) > 0;
}
