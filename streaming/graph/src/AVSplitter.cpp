/*
 * Holds two components that fan samples out. AVSplitter takes a sample that points to an
 * AVStreamItem and sends one reference to its audio and one to its video, each on its own output.
 * CommonTee sends the very same sample to every output that is switched on, adding a reference for
 * each. In both, OnSampleReceived runs under mLock, and a sample whose sending fails is released
 * by the sender.
 */
#include <streaming_graph/AVSplitter.h>

#include <streaming_capture/AVStreamItem.h>

#include <cmnfw/ILogManager.h>

#include <cstring>
#include <new>

// ---- AVSplitter ----

AVSplitterInPin::AVSplitterInPin(IMCComponent* component)
    : BaseInPin(component, makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY)) {
    addAcceptType(makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY));
}

AVSplitter::AVSplitter() {
    mClassId = CLSID_AVSplitter;
    addPin(new AVSplitterInPin(this));
    // The order of these two pins is fixed: OnSampleReceived treats output 0 as audio and output 1
    // as video.
    addPin(new AVSplitterOutPin(this, makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_PCM_SPLIT)));
    addPin(new AVSplitterOutPin(this, makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_ANY)));
}

AVSplitter* AVSplitter::CreateInstance() {
    return new (std::nothrow) AVSplitter();
}

AVSplitter::~AVSplitter() {
    ThreadStop(true);
    releasePins();
}

MCRESULT AVSplitter::OnSampleReceived(IMCMediaSample* sample, IMCPin*) {
    std::lock_guard<std::mutex> lock(mLock);
    // Only the stopped state discards samples, and it does so with MC_OK; a paused splitter still
    // passes them on.
    if (getState() == COMPONENT_STATE_STOPPED)
        return MC_OK;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    if (!sample || sample->GetDataPointer(data, length) != MC_OK || !data)
        return MC_E_FAIL;
    AVStreamItem* item = nullptr;
    if (sample->GetSampleType() == SAMPLE_TYPE_DATA) {
        // The payload is a pointer to the item, not the item itself, so it must be at least as
        // long as a pointer.
        if (length < sizeof item)
            return MC_E_FAIL;
        std::memcpy(&item, data, sizeof item);
    }
    IMCConnection* connections[2] = {mOutPins[0]->getConnection(), mOutPins[1]->getConnection()};
    if (!connections[0] || !connections[1])
        return MC_E_FAIL;
    IMCMediaSample* out[2] = {nullptr, nullptr};
    // Both samples are obtained before either is filled, so audio is not sent when there is no
    // room for video. If the second cannot be had, the first is given back.
    for (int i = 0; i < 2; ++i) {
        const MCRESULT r = connections[i]->AllocSample(out[i]);
        if (r < 0 || !out[i]) {
            if (i == 1 && out[0])
                out[0]->Release();
            return r < 0 ? r : MC_E_FAIL;
        }
    }
    MCSampleProps* in = nullptr;
    sample->GetSampleProps(in);
    for (int i = 0; i < 2; ++i) {
        MCSampleProps* props = nullptr;
        out[i]->GetSampleProps(props);
        // A marker has no buffers to refer to, so its type, time and length go to both outputs as
        // they are.
        if (in->type == SAMPLE_TYPE_MARKER) {
            props->type = in->type;
            props->time = in->time;
            props->length = in->length;
        } else if (in->type == SAMPLE_TYPE_DATA && item) {
            auto* base = dynamic_cast<BaseConnection*>(connections[i]);
            // The reference is copied into the sample's own block, which must be large enough. At
            // this point neither sample has been sent, so both are released.
            if (!props->data || !base || base->getBlockSize() < static_cast<int>(sizeof(SplitBufferRef))) {
                out[0]->Release();
                out[1]->Release();
                return MC_E_FAIL;
            }
            // Only address and size travel; the audio and video stay in the item's buffers and
            // must remain valid while a receiver reads them. AACEncoder accepts this audio type
            // and expects the address at offset 0 and a 32-bit size at offset 8, so the layout
            // must stay in step with it.
            SplitBufferRef ref{};
            ref.address = i == 0 ? item->getAudioBuffer() : item->getVideoBuffer();
            ref.size = static_cast<uint32_t>(i == 0 ? item->getAudioBufferSize() : item->getVideoBufferSize());
            std::memcpy(props->data, &ref, sizeof ref);
            props->type = SAMPLE_TYPE_DATA;
            props->length = sizeof ref;
            props->time = in->time;
        }
    }
    for (int i = 0; i < 2; ++i) {
        const MCRESULT r = connections[i]->SendSample(out[i]);
        // If audio fails, video has not been sent and both are released. If video fails, the audio
        // sample already belongs to its connection and only video is released.
        if (r != MC_OK) {
            out[i]->Release();
            if (i == 0)
                out[1]->Release();
            return r;
        }
    }
    return MC_OK;
}

MCRESULT AVSplitter::Run() {
    std::lock_guard<std::mutex> lock(mLock);
    if (getState() == COMPONENT_STATE_RUNNING)
        return MC_OK;
    if (!IsValidParams())
        return MC_E_INVALIDARG;
    const MCRESULT r = BaseComponent::Run();
    if (r < 0) {
        postFailure();
        return r;
    }
    ThreadRun();
    return r;
}

MCRESULT AVSplitter::Pause() {
    if (getState() == COMPONENT_STATE_PAUSED)
        return MC_OK;
    const MCRESULT r = BaseComponent::Pause();
    if (r < 0) {
        postFailure();
        return r;
    }
    ThreadPause();
    return MC_OK;
}

MCRESULT AVSplitter::Stop() {
    // Waits for a sample in progress to finish, so none is being split while the state changes.
    std::lock_guard<std::mutex> lock(mLock);
    if (getState() == COMPONENT_STATE_STOPPED)
        return MC_OK;
    const MCRESULT r = BaseComponent::Stop();
    ThreadStop(false);
    ThreadStop(true);
    // The thread is ended before this test, so a failed base stop does not leave it running.
    if (r < 0) {
        postFailure();
        return r;
    }
    return MC_OK;
}

MCRESULT AVSplitter::Reset() {
    std::lock_guard<std::mutex> lock(mLock);
    // Samples that arrive after this are dropped by the stopped test in OnSampleReceived.
    changeState(COMPONENT_STATE_STOPPED);
    return BaseComponent::Reset();
}

// ---- CommonTee ----

CommonTeeInPin::CommonTeeInPin(IMCComponent* component)
    : EncoderCommonInPin(component, makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY, 1, 4)) {
    addAcceptType(makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY));
}

// Once the input is connected, its media type is copied to the outputs, so what connects
// downstream sees the real type instead of ANY. A failed connection leaves the outputs alone.
MCRESULT CommonTeeInPin::CompleteConnect(IMCConnection* connection) {
    const MCRESULT r = EncoderCommonInPin::CompleteConnect(connection);
    if (r == MC_OK)
        if (auto* tee = dynamic_cast<CommonTee*>(getComponent()))
            tee->OnInPinCompleteConnect(this);
    return r;
}

CommonTeeOutPin::CommonTeeOutPin(IMCComponent* component)
    : EncoderCommonOutPin(component, makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY, 1, 4)) {}

// Each output has a state of its own beside the tee's, with its own lock, and a sample goes out
// only when both are running.
_tagComponentState CommonTeeOutPin::getOutPinState() {
    std::lock_guard<std::mutex> lock(mStateLock);
    return mOutState;
}

void CommonTeeOutPin::changeStateTeeOutPin(_tagComponentState state) {
    std::lock_guard<std::mutex> lock(mStateLock);
    mOutState = state;
}

CommonTee::CommonTee() {
    mClassId = CLSID_CommonTee;
    CreatePins();
}

void CommonTee::CreatePins() {
    addPin(new CommonTeeInPin(this));
    addPin(new CommonTeeOutPin(this));
    addPin(new CommonTeeOutPin(this));
}

CommonTee* CommonTee::CreateInstance() {
    return new (std::nothrow) CommonTee();
}

CommonTee::~CommonTee() {
    ThreadStop(true);
    releasePins();
}

// Returns 1 or 0, not an MCRESULT: 0 means there were no pins, and the pins' own answers are not
// looked at.
int CommonTee::SetOutPinMediaType(const _tagMT& type) {
    if (mOutPins.empty()) {
        LOG_EVENT(6, kStreamingComponentModule, 310, "%s OutputPin Empty\n", "SetOutPinMediaType");
        return 0;
    }
    for (IMCPin* pin : mOutPins)
        pin->setMediaType(type);
    return 1;
}

int CommonTee::SetInPinMediaType(const _tagMT& type) {
    if (mInPins.empty()) {
        LOG_EVENT(6, kStreamingComponentModule, 310, "%s InPin Empty \n", "SetInPinMediaType");
        return 0;
    }
    for (IMCPin* pin : mInPins)
        pin->setMediaType(type);
    return 1;
}

void CommonTee::OnInPinCompleteConnect(IMCPin* pin) {
    if (pin)
        SetOutPinMediaType(pin->getMediaType());
}

MCRESULT CommonTee::changeOutPinState(int index, _tagComponentState state) {
    // Taking the tee's lock makes the switch fall between two samples, never in the middle of one.
    std::lock_guard<std::mutex> lock(mLock);
    IMCPin* pin = nullptr;
    const MCRESULT r = getPin(static_cast<unsigned>(index), PIN_DIRECTION_OUTPUT, pin);
    // A negative index turns into a huge unsigned one in getPin. Its error is passed on if it
    // gives one; otherwise the index is refused here.
    if (index < 0 || r != MC_OK || !pin)
        return r != MC_OK ? r : MC_E_INVALIDARG;
    if (auto* out = dynamic_cast<CommonTeeOutPin*>(pin))
        out->changeStateTeeOutPin(state);
    return MC_OK;
}

MCRESULT CommonTee::OnSampleReceived(IMCMediaSample* sample, IMCPin*) {
    std::lock_guard<std::mutex> lock(mLock);
    if (getState() != COMPONENT_STATE_RUNNING || !sample)
        return MC_E_FAIL;
    for (IMCPin* pin : mOutPins) {
        auto* out = dynamic_cast<CommonTeeOutPin*>(pin);
        if (!out || out->getOutPinState() != COMPONENT_STATE_RUNNING)
            continue;
        // The added reference is for this output alone, and a successful SendSample hands it over.
        // With two running, connected outputs two are added and both passed on, while the caller's
        // own reference is untouched.
        sample->AddRef();
        if (IMCConnection* connection = out->getConnection()) {
            // A failure ends the loop, so outputs after this one do not get the sample; earlier
            // ones keep theirs.
            if (connection->SendSample(sample) < 0) {
                sample->Release();
                return MC_E_FAIL;
            }
        } else {
            // No connection took the added reference, so it is given back.
            sample->Release();
        }
    }
    return MC_OK;
}

MCRESULT CommonTee::Run() {
    std::lock_guard<std::mutex> lock(mLock);
    if (getState() == COMPONENT_STATE_RUNNING)
        return MC_OK;
    if (!IsValidParams())
        return MC_E_INVALIDARG;
    const MCRESULT r = BaseComponent::Run();
    if (r < 0) {
        postFailure();
        return r;
    }
    // The caller gets the thread's result here, where AVSplitter::Run returns that of the base.
    return ThreadRun();
}

MCRESULT CommonTee::Pause() {
    std::lock_guard<std::mutex> lock(mLock);
    if (getState() == COMPONENT_STATE_PAUSED)
        return MC_OK;
    const MCRESULT r = BaseComponent::Pause();
    if (r < 0) {
        postFailure();
        return r;
    }
    return ThreadPause();
}

MCRESULT CommonTee::Stop() {
    if (getState() == COMPONENT_STATE_STOPPED)
        return MC_OK;
    ThreadStop(false);
    const MCRESULT r = BaseComponent::Stop();
    ThreadStop(true);
    if (r < 0) {
        postFailure();
        return r;
    }
    return MC_OK;
}

MCRESULT CommonTee::Reset() {
    // The state is set to stopped first, so OnSampleReceived refuses new samples while the thread
    // is being closed.
    changeState(COMPONENT_STATE_STOPPED);
    // The tee's routine returns at once; the capture's stop resets the tee without stopping it, so
    // the ended thread is closed here, not left joinable until the tee is destroyed.
    ThreadStop(true);
    return BaseComponent::Reset();
}
