#include <svchardware/UcAvioGetFifo.h>

#include <cmnfw/Clock.h>
#include <j4sys.h>

#include <cstring>
#include <syslog.h>

namespace J4Avio {

UcAvioGetFifo::UcAvioGetFifo() {
    std::memset(&mParam, 0, sizeof mParam);
    std::memset(mBuffer, 0, sizeof mBuffer);
}

void UcAvioGetFifo::Initialize(boost::shared_ptr<IJ4AvioControl> control) {
    std::memset(&mParam, 0, sizeof mParam);
    mParam.parameter = this;
    mParam.buffer = mBuffer;
    mParam.bufferSize = kPacketSize;
    if (control)
        control->ReportAVCamControl(EmCallbackReportCtrl, &mParam);
}

bool UcAvioGetFifo::Received(void* data, int size) {
    // A packet larger than a slot cannot be a board frame; it is refused, not cut.
    if (!data || size <= 11 || size > kPacketSize) {
        j4sys_syslog(LOG_INFO, "Uc 302: Invalid MCS packet data size!");
        return false;
    }
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    Ring* ring = nullptr;
    switch (bytes[4]) {
    case 1:
        ring = &mVideo;
        break;
    case 2:
        ring = &mAudio;
        break;
    case 4:
        ring = &mCamera;
        break;
    default:
        j4sys_syslog(LOG_INFO, "Uc 303: invalid protocol ID %d", bytes[4]);
        return false;
    }
    const int read = ring->read.load(std::memory_order_acquire);
    const int write = ring->write.load(std::memory_order_relaxed);
    if ((write - read + kSlots) % kSlots > 6) {
        const auto now = Clock::get().now();
        if (!mFullLogged || now - mFullLoggedAt > std::chrono::seconds(10)) {
            j4sys_syslog(LOG_INFO, "Uc 304: AvioGet Fifo FULL! (log only a 10sec)");
            mFullLogged = true;
            mFullLoggedAt = now;
        }
        return false;
    }
    std::memset(ring->slots[write], 0, sizeof ring->slots[write]);
    std::memcpy(ring->slots[write], bytes, static_cast<size_t>(size));
    ring->write.store((write + 1) % kSlots, std::memory_order_release);
    return true;
}

int UcAvioGetFifo::take(Ring& ring, _MCSCommonProtocol* out) {
    const int read = ring.read.load(std::memory_order_relaxed);
    if (read == ring.write.load(std::memory_order_acquire))
        return -1;
    if (out)
        std::memcpy(out, ring.slots[read], sizeof(_MCSCommonProtocol));
    ring.read.store((read + 1) % kSlots, std::memory_order_release);
    return 0;
}

int EmCallbackReportCtrl(CallBackParam* param) {
    if (!param || !param->parameter)
        return 0;
    try {
        static_cast<UcAvioGetFifo*>(param->parameter)->Received(param->buffer, param->dataSize);
    } catch (...) {
        j4sys_syslog(LOG_INFO, "Uc 301: Failed in Callback of ReportAVCamControl");
        return -1;
    }
    return 0;
}

} // namespace J4Avio
