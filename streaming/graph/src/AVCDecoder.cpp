/*
 * Decodes H.264 units into UYVY pictures and sends each one on as an address and a size. Run opens
 * the decoder stream and configures it; OnSampleReceived holds units back until one starts a coded
 * sequence, then feed pushes the bytes in and calls takePicture whenever the decoder reports a
 * good picture. The stream outlives a stop and is closed by Reset or the destructor. mDecoderLock
 * covers the stream and the picture buffer throughout.
 */
#include <streaming_graph/AVCDecoder.h>

#include <mediacodec/decode.h>
#include <mediacodec/frame.h>

#include <cstring>
#include <new>

AVCDecoderInPin::AVCDecoderInPin(IMCComponent* component)
    : BaseInPin(component, makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264, 1, 4)) {
    addAcceptType(makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_H264));
}

AVCDecoderOutPin::AVCDecoderOutPin(IMCComponent* component)
    : BaseOutPin(component, makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_ANY, 1, 4)) {}

AVCDecoder::AVCDecoder() {
    mClassId = CLSID_AVCDecoder;
    addPin(new AVCDecoderInPin(this));
    addPin(new AVCDecoderOutPin(this));
}

AVCDecoder* AVCDecoder::CreateInstance() {
    return new (std::nothrow) AVCDecoder();
}

AVCDecoder::~AVCDecoder() {
    ThreadStop(true);
    std::lock_guard<std::mutex> lock(mDecoderLock);
    closeStream();
    releasePins();
}

// The caller holds mDecoderLock. Clearing the pointer makes a second call harmless and lets the
// next Run open a new stream.
void AVCDecoder::closeStream() {
    if (!mStream)
        return;
    // The stream is finished first and freed second, since free ends the life of the object that
    // done works on.
    if (mStream->done)
        mStream->done(mStream, 1);
    if (mStream->free)
        mStream->free(mStream);
    mStream = nullptr;
}

MCRESULT AVCDecoder::changeStateAVCDecoder(_tagComponentState state) {
    std::lock_guard<std::mutex> lock(mDecoderLock);
    mState.store(state);
    return MC_OK;
}

MCRESULT AVCDecoder::Run() {
    if (getState() == COMPONENT_STATE_RUNNING)
        return MC_OK;
    {
        std::lock_guard<std::mutex> lock(mDecoderLock);
        // A stream kept from an earlier run is used again as it is, without repeating the
        // configuration or waiting for a new sequence.
        if (!mStream) {
            mStream = open_h264in_Video_stream_ex(nullptr, 0, 0);
            if (!mStream)
                return MC_E_INVALIDARG;
            ++mStreamsOpened;
            mAwaitingSequence = true;
            // The configuration sequence of the decoder element; a layer that does not know a request
            // answers it with a refusal, which changes nothing.
            static const uint32_t kCalls[][2] = {{0, 0x10000},  {0x400010, 0x10002}, {1, 0x101B7}, {1, 0x101B5},
                                                 {1, 0x10085},  {0, 0x1008D},        {0, 0x1008A}, {0, 0x10089},
                                                 {0, 0x10302},  {0, 0x101B3},        {0, 0x10001}};
            for (const auto& call : kCalls)
                mStream->auxinfo(mStream, call[0], call[1], nullptr, 0);
        }
    }
    BaseComponent::Run();
    ThreadRun();
    return MC_OK;
}

MCRESULT AVCDecoder::Reset() {
    {
        std::lock_guard<std::mutex> lock(mDecoderLock);
        closeStream();
    }
    return BaseComponent::Reset();
}

MCRESULT AVCDecoder::OnSampleReceived(IMCMediaSample* sample, IMCPin*) {
    std::lock_guard<std::mutex> lock(mDecoderLock);
    if (getState() != COMPONENT_STATE_RUNNING || !sample)
        return MC_E_FAIL;
    MCSampleProps* props = nullptr;
    if (sample->GetSampleProps(props) != MC_OK || !props || !props->data)
        return MC_E_FAIL;
    // Samples of another kind are passed over with MC_OK, so the sender does not take them for a
    // failure. The first 32 bytes are not part of the unit: a length of 132 leaves 100 bytes to
    // decode, and a length of 32 leaves none.
    if (props->type != SAMPLE_TYPE_DATA || props->infoId != 0xF0001 || props->length <= 32 || !mStream)
        return MC_OK;
    const uint8_t* unit = props->data + 32;
    const uint32_t size = props->length - 32;
    // Until a unit starts a coded sequence, the units refer to parameter sets and pictures this stream
    // never saw: decoding them gives no picture, only the decoder's complaints.
    if (mAwaitingSequence && !startsSequence(unit, size)) {
        mUnitsBeforeSequence.fetch_add(1);
        return MC_OK;
    }
    mAwaitingSequence = false;
    feed(unit, size);
    return MC_OK;
}

// Looks for the start code 00 00 01 and reads the NAL type from the low five bits of the next
// byte: 0x67 gives 7 (SPS), 0x68 gives 8 (PPS), 0x65 gives 5 (IDR). All three must be in the same
// buffer, in any order. A four-byte start code is found too, one byte later, and fewer than four
// bytes give false.
bool AVCDecoder::startsSequence(const uint8_t* data, uint32_t size) {
    bool sps = false, pps = false, idr = false;
    for (uint32_t i = 0; i + 3 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1)
            continue;
        switch (data[i + 3] & 0x1F) {
        case 5:
            idr = true;
            break;
        case 7:
            sps = true;
            break;
        case 8:
            pps = true;
            break;
        default:
            break;
        }
        // With the loop's own step this moves three bytes on, to the NAL header.
        i += 2;
    }
    return sps && pps && idr;
}

void AVCDecoder::feed(const uint8_t* data, uint32_t size) {
    mBytesFed.fetch_add(size);
    while (size > 0) {
        const uint32_t used = mStream->copybytes(mStream, const_cast<uint8_t*>(data), size);
        // Taking nothing would loop for ever, and taking more than was offered would wrap the
        // unsigned size; either ends the feed.
        if (used == 0 || used > size)
            break;
        data += used;
        size -= used;
        // The layer reports one picture per state query and drops it at the next feed.
        const uint32_t state = mStream->auxinfo(mStream, 0, CLEAN_PARSE_STATE, nullptr, 0);
        if ((state & PIC_VALID_FLAG) && !(state & PIC_ERROR_FLAG))
            takePicture();
    }
}

void AVCDecoder::takePicture() {
    const seq_params_t* seq = nullptr;
    if (mStream->auxinfo(mStream, 0, GET_SEQ_PARAMSP, &seq, sizeof seq) != 0 || !seq)
        return;
    const int width = seq->horizontal_size, height = seq->vertical_size;
    // The limits also bound the buffer: 8192 by 8192 at two bytes a pixel is 134217728 bytes.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return;
    const size_t size = static_cast<size_t>(width) * height * 2;
    // Rounding up to a 16-byte boundary moves the start by at most 15 bytes, which the 16 spare
    // ones cover: 0x1008 becomes 0x1010.
    mPicture.resize(size + 16);
    uint8_t* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(mPicture.data()) + 15) & ~uintptr_t(15));
    frame_tt frame{};
    frame.width = width;
    frame.height = height;
    frame.four_cc = mc::fourcc("UYVY");
    frame.plane[0] = aligned;
    frame.stride[0] = width * 2;
    if (mStream->auxinfo(mStream, 0, GET_PIC, &frame, sizeof frame) != 0)
        return;
    IMCPin* out = nullptr;
    if (getPin(0, PIN_DIRECTION_OUTPUT, out) != MC_OK || !out)
        return;
    IMCConnection* connection = out->getConnection();
    auto* pool = dynamic_cast<BaseConnection*>(connection);
    IMCMediaSample* sample = nullptr;
    if (!connection || (pool && pool->getBlockSize() < 16) || connection->AllocSample(sample) != MC_OK || !sample)
        return;
    MCSampleProps* props = nullptr;
    sample->GetSampleProps(props);
    const uint64_t size64 = size;
    // The payload is the picture's address, then its size as 64 bits. The pixels stay in mPicture,
    // so the address is good only until the next picture is written there.
    std::memcpy(props->data, &aligned, sizeof aligned);
    std::memcpy(props->data + 8, &size64, sizeof size64);
    props->length = 16;
    props->type = SAMPLE_TYPE_DATA;
    // A sample that was not accepted still belongs to this method and is released here; an
    // accepted one is the connection's.
    if (connection->SendSample(sample) != MC_OK)
        sample->Release();
    else
        mPicturesSent.fetch_add(1);
}
