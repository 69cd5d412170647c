#include <streaming_capture/StreamDecoders.h>

#include <streaming_common/StreamingConfig.h>
#include <streaming_common/VideoResizer.h>

#include <mediacodec/Decoders.h>
#include <mediacodec/frame.h>

#include <cstdio>

AVCStreamDecoder::AVCStreamDecoder(IFileMediaControl* flowControl) : DecodeCommon(flowControl) {
    close();
    mDecoder.reset(new mc::H264Decoder);
    if (!mDecoder->valid()) {
        std::printf("%s initialize() failed! (%s:%d)\n", "AVCStreamDecoder",
                    "Collector/AVInput/AVCStreamDecoder", __LINE__);
        close();
    }
    mStream.copybytes = copyBytes;
    mStream.auxinfo = auxInfo;
}

AVCStreamDecoder::~AVCStreamDecoder() {
    close();
}

void AVCStreamDecoder::decode(const uint8_t* data, int size) {
    if (!mDecoder || !data || size <= 0)
        return;
    StreamingConfig* cfg = StreamingConfig::getInstance();
    const int rawW = cfg ? cfg->getRawVideoWidthSize() : 960;
    const int rawH = cfg ? cfg->getRawVideoHeightSize() : 540;
    mDecoder->feed(data, static_cast<size_t>(size), [&](const uint8_t* uyvy, int w, int h) {
        if (w == rawW && h == rawH) {
            _tagRawDataBuffer b = allocDataBuffer(uyvy, w * h * 2);
            if (b.data)
                pushDataCache(b);
            return;
        }
        // Pictures of another coded size are scaled to the capture size, so every packet fits the
        // capture path's frame buffer.
        if (!mResizer || mResizerWidth != w || mResizerHeight != h) {
            mResizer.reset(new VideoResizer(w, h, rawW, rawH, static_cast<int>(mc::fourcc("UYVY"))));
            mResizerWidth = w;
            mResizerHeight = h;
            mScaled.resize(static_cast<size_t>(rawW) * rawH * 2);
        }
        if (mResizer->resize(const_cast<unsigned char*>(uyvy), mScaled.data()) != 0)
            return;
        _tagRawDataBuffer b = allocDataBuffer(mScaled.data(), static_cast<int>(mScaled.size()));
        if (b.data)
            pushDataCache(b);
    });
}

void AVCStreamDecoder::close() {
    mDecoder.reset();
    cleanUpCache();
}

uint32_t AVCStreamDecoder::copyBytes(bufstream_tt* bs, uint8_t* p, uint32_t n) {
    auto* d = static_cast<AVCStreamDecoder*>(owner(bs));
    if (d && p && n)
        d->decode(p, static_cast<int>(n));
    return n;
}
