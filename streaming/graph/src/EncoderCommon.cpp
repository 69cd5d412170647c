#include <streaming_graph/EncoderCommon.h>

#include <cmnfw/ILogManager.h>

#include <algorithm>
#include <cstring>
#include <new>

MCRESULT EncoderCommonInPin::Receive(IMCMediaSample* sample) {
    BaseInPin::Receive(sample);
    return MC_OK;
}

EncoderCommon::EncoderCommon() {
    mStream.request = &EncoderCommon::streamRequest;
    mStream.confirm = &EncoderCommon::streamConfirm;
    mStream.chunksize = &EncoderCommon::streamChunkSize;
    mStream.auxinfo = &EncoderCommon::streamAuxInfo;
    mStream.Buf_IO_struct = this;
}

EncoderCommon::~EncoderCommon() {
    ThreadStop(true);
}

// ---- output stream ----

uint8_t* EncoderCommon::streamRequest(bufstream_tt* bs, uint32_t numbytes) {
    auto* self = static_cast<EncoderCommon*>(bs->Buf_IO_struct);
    if (!self->mBuffer || static_cast<uint64_t>(self->mPending) + numbytes > kAccumulationSize)
        return nullptr;
    return self->mBuffer.get() + self->mPending;
}

uint32_t EncoderCommon::streamConfirm(bufstream_tt* bs, uint32_t numbytes) {
    auto* self = static_cast<EncoderCommon*>(bs->Buf_IO_struct);
    // Never more than the region a request can have handed out.
    numbytes = std::min(numbytes, kAccumulationSize - self->mPending);
    self->mPending += numbytes;
    return numbytes;
}

uint32_t EncoderCommon::streamChunkSize(bufstream_tt*) {
    return kChunkSize;
}

uint32_t EncoderCommon::streamAuxInfo(bufstream_tt* bs, uint32_t, uint32_t infoId, void* info, uint32_t size) {
    return static_cast<EncoderCommon*>(bs->Buf_IO_struct)->auxInfo(infoId, info, size);
}

IMCMediaSample* EncoderCommon::allocAfterMarker(IMCConnection* connection, uint32_t infoId, bool& failed) {
    failed = false;
    IMCMediaSample* sample = nullptr;
    connection->AllocSample(sample);
    if (sample && mbStartSegment.load()) {
        mbStartSegment.store(false);
        MCSampleProps* props = nullptr;
        sample->GetSampleProps(props);
        props->length = 0;
        props->type = SAMPLE_TYPE_MARKER;
        props->time = 0;
        props->infoId = infoId;
        if (connection->SendSample(sample) != MC_OK) {
            sample->Release();
            failed = true;
            return nullptr;
        }
        sample = nullptr;
        connection->AllocSample(sample);
    }
    return sample;
}

uint32_t EncoderCommon::auxInfo(uint32_t infoId, void* info, uint32_t infoSize) {
    if (infoSize > 80000)
        LOG_EVENT(6, kStreamingComponentModule, 201, "mem_auxinfo() info_ID: %0x, info_size: %d\n", infoId,
                  static_cast<int>(infoSize));
    if (mOutPins.empty())
        return 0;
    IMCPin* pin = nullptr;
    if (getPin(0, PIN_DIRECTION_OUTPUT, pin) != MC_OK || !pin)
        return static_cast<uint32_t>(MC_E_FAIL);
    IMCConnection* connection = pin->getConnection();
    if (!connection)
        return 0;
    auto* base = dynamic_cast<BaseConnection*>(connection);
    const uint32_t blockSize = base ? static_cast<uint32_t>(base->getBlockSize()) : 0;

    if (infoId == 0xF0001 || infoId == 0xF0002) {
        const uint32_t recordPart = infoId == 0xF0001 ? 32 : 0;
        const uint32_t timeOffset = infoId == 0xF0001 ? 24 : 8;
        if (mPending != 0) {
            if (!info || infoSize < timeOffset + 8 || infoSize < recordPart) {
                LOG_EVENT(6, kStreamingComponentModule, 310, "%s %s: access unit record of %u bytes refused\n",
                          getNarrowName().c_str(), "mem_auxinfo", infoSize);
                mDroppedUnits.fetch_add(1);
            } else if (static_cast<uint64_t>(mPending) + recordPart > blockSize) {
                LOG_EVENT(6, kStreamingComponentModule, 310,
                          "%s %s: access unit of %u bytes does not fit a block of %u bytes, dropped\n",
                          getNarrowName().c_str(), "mem_auxinfo", mPending, blockSize);
                mDroppedUnits.fetch_add(1);
            } else {
                bool failed = false;
                IMCMediaSample* sample = allocAfterMarker(connection, infoId, failed);
                MCSampleProps* props = nullptr;
                if (sample)
                    sample->GetSampleProps(props);
                if (sample && props->data) {
                    int64_t ticks = 0;
                    std::memcpy(&ticks, static_cast<uint8_t*>(info) + timeOffset, sizeof ticks);
                    props->length = mPending + recordPart;
                    props->type = mbStartSegment.exchange(false) ? SAMPLE_TYPE_MARKER : SAMPLE_TYPE_DATA;
                    props->time = ticks * 10 / 27;
                    if (recordPart)
                        std::memcpy(props->data, info, recordPart);
                    std::memcpy(props->data + recordPart, mBuffer.get(), mPending);
                    props->infoId = infoId;
                    if (connection->SendSample(sample) != MC_OK)
                        sample->Release();
                } else if (sample) {
                    sample->Release();
                }
            }
        }
        mPending = 0;
        return 0;
    }

    if (getName() != L"AVCEncoderVOD")
        return 0;
    IMCMediaSample* sample = nullptr;
    connection->AllocSample(sample);
    if (!sample)
        return 0;
    MCSampleProps* props = nullptr;
    sample->GetSampleProps(props);
    const uint32_t length = info ? std::min(infoSize, blockSize) : 0;
    props->length = length;
    props->type = mbStartSegment.exchange(false) ? SAMPLE_TYPE_MARKER : SAMPLE_TYPE_DATA;
    props->infoId = infoId;
    if (length && props->data)
        std::memcpy(props->data, info, length);
    if (connection->SendSample(sample) != MC_OK)
        sample->Release();
    return 0;
}

// ---- parameters ----

MCRESULT EncoderCommon::setParam(const _MCGUID* id, const void* data, unsigned size) {
    if (!id || !data || size == 0)
        return MC_E_INVALIDARG;
    if (*id == MC_BitRate && size >= 4) {
        int value;
        std::memcpy(&value, data, sizeof value);
        mBitRate.store(value);
        return MC_OK;
    }
    if (*id == MCVideo_FrameRate && size >= 4) {
        float value;
        std::memcpy(&value, data, sizeof value);
        mFrameRate.store(value);
        return MC_OK;
    }
    return MC_E_INVALIDARG;
}

MCRESULT EncoderCommon::getConfigDataToPayload(uint8_t*, uint32_t&) {
    return MC_E_NOTIMPL;
}

// ---- states ----

MCRESULT EncoderCommon::Run() {
    if (getState() == COMPONENT_STATE_RUNNING)
        return MC_OK;
    if (!IsValidParams())
        return MC_E_INVALIDARG;
    {
        std::lock_guard<std::mutex> lock(mEncoderLock);
        mBuffer.reset(new (std::nothrow) uint8_t[kAccumulationSize]);
        mPending = 0;
    }
    BaseComponent::Run();
    return ThreadRun();
}

MCRESULT EncoderCommon::Pause() {
    if (getState() == COMPONENT_STATE_PAUSED)
        return MC_OK;
    BaseComponent::Pause();
    ThreadPause();
    return MC_OK;
}

MCRESULT EncoderCommon::Stop() {
    if (getState() == COMPONENT_STATE_STOPPED)
        return MC_OK;
    ThreadStop(false);
    BaseComponent::Stop();
    ThreadStop(true);
    mbStartSegment.store(true);
    return MC_OK;
}

MCRESULT EncoderCommon::Reset() {
    {
        std::lock_guard<std::mutex> lock(mEncoderLock);
        mBuffer.reset();
        mPending = 0;
    }
    mbSettingsChanged.store(true);
    mbStartSegment.store(true);
    // The routine returns at once; the capture's stop resets the encoder without stopping it, so the
    // ended thread is closed here.
    ThreadStop(true);
    return BaseComponent::Reset();
}
