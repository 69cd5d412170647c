#include <streaming_graph/BaseClasses.h>
#include <streaming_graph/MediaSample.h>

#include <streaming_common/StringTool.h>

#include <cmnfw/ILogManager.h>

const char kStreamingComponentModule[] = "StreamingComponent";

// ---- BaseComponent ----

BaseComponent::BaseComponent() = default;

BaseComponent::~BaseComponent() {
    releasePins();
    IMCGraphManager* graph;
    {
        std::lock_guard<std::mutex> lock(mGraphMutex);
        graph = mGraph;
        mGraph = nullptr;
    }
    // Only reached while joined when the component was destroyed without its graph's reference.
    if (graph)
        graph->RemoveFilter(this);
}

void BaseComponent::releasePins() {
    for (auto* list : {&mInPins, &mOutPins}) {
        for (IMCPin* pin : *list) {
            if (auto* base = dynamic_cast<BasePin*>(pin))
                base->detachComponent();
            pin->Release();
        }
        list->clear();
    }
}

int BaseComponent::AddRef() {
    return mRefCount.fetch_add(1, std::memory_order_acq_rel) + 1;
}

int BaseComponent::Release() {
    const int now = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (now == 0)
        delete this;
    return now;
}

MCRESULT BaseComponent::GetInterface(const _MCGUID* iid, void** out) {
    if (!iid)
        return MC_E_FAIL;
    if (*iid == IID_MC_COMP_CONFIG && out) {
        AddRef();
        *out = static_cast<IMCComponentConfig*>(this);
        return MC_OK;
    }
    return MC_E_NOTIMPL;
}

void BaseComponent::addPin(IMCPin* pin) {
    if (!pin)
        return;
    (pin->getDirection() == PIN_DIRECTION_INPUT ? mInPins : mOutPins).push_back(pin);
}

MCRESULT BaseComponent::getPin(unsigned index, _tagPinDirection direction, IMCPin*& pin) {
    pin = nullptr;
    if (direction != PIN_DIRECTION_INPUT && direction != PIN_DIRECTION_OUTPUT)
        return MC_E_FAIL;
    const auto& list = direction == PIN_DIRECTION_INPUT ? mInPins : mOutPins;
    if (index >= list.size())
        return MC_E_INVALIDARG;
    pin = list[index];
    return MC_OK;
}

unsigned BaseComponent::getPinCount(_tagPinDirection direction) {
    if (direction == PIN_DIRECTION_INPUT)
        return static_cast<unsigned>(mInPins.size());
    if (direction == PIN_DIRECTION_OUTPUT)
        return static_cast<unsigned>(mOutPins.size());
    return 0;
}

unsigned BaseComponent::getNumPin(IMCPin* pin) {
    if (!pin)
        return 0;
    const auto& list = pin->getDirection() == PIN_DIRECTION_INPUT ? mInPins : mOutPins;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == pin)
            return static_cast<unsigned>(i);
    return 0;
}

IMCGraphManager* BaseComponent::GetFilterGraph() {
    std::lock_guard<std::mutex> lock(mGraphMutex);
    return mGraph;
}

MCRESULT BaseComponent::JoinFilterGraph(IMCGraphManager* graph, const wchar_t* name) {
    if (!graph)
        return MC_E_FAIL;
    AddRef();
    std::lock_guard<std::mutex> lock(mGraphMutex);
    mGraph = graph;
    mName = name ? name : L"";
    return MC_OK;
}

MCRESULT BaseComponent::LeaveFilterGraph(IMCGraphManager* graph) {
    {
        std::lock_guard<std::mutex> lock(mGraphMutex);
        if (!mGraph)
            return MC_E_FAIL;
        if (mGraph != graph)
            return MC_E_INVALIDARG;
        mGraph = nullptr;
    }
    Release();
    return MC_OK;
}

std::wstring BaseComponent::getName() {
    std::lock_guard<std::mutex> lock(mGraphMutex);
    return mName;
}

std::string BaseComponent::getNarrowName() {
    return StringTool::ws2s(getName());
}

void BaseComponent::postFailure() {
    if (IMCGraphManager* graph = GetFilterGraph())
        graph->PostEvent(GRAPH_EVENT_FAILED, -1);
}

MCRESULT BaseComponent::Run() {
    if (getState() != COMPONENT_STATE_RUNNING)
        changeState(COMPONENT_STATE_RUNNING);
    return MC_OK;
}

MCRESULT BaseComponent::Pause() {
    if (getState() != COMPONENT_STATE_PAUSED)
        changeState(COMPONENT_STATE_PAUSED);
    return MC_OK;
}

MCRESULT BaseComponent::Stop() {
    if (getState() != COMPONENT_STATE_STOPPED)
        changeState(COMPONENT_STATE_STOPPED);
    return MC_OK;
}

MCRESULT BaseComponent::changeState(_tagComponentState state) {
    mState.store(state, std::memory_order_release);
    for (IMCPin* pin : mInPins)
        pin->changeState(state);
    for (IMCPin* pin : mOutPins)
        pin->changeState(state);
    return MC_OK;
}

MCRESULT BaseComponent::Reset() {
    for (IMCPin* pin : mInPins) {
        pin->Reset();
        if (IMCConnection* connection = pin->getConnection())
            connection->Reset();
    }
    for (IMCPin* pin : mOutPins)
        pin->Reset();
    return MC_OK;
}

// ---- BasePin ----

BasePin::BasePin(IMCComponent* component, _tagPinDirection direction, const _tagMT& mt)
    : mComponent(component), mDirection(direction) {
    setMediaType(mt);
}

BasePin::~BasePin() {
    if (auto* connection = dynamic_cast<BaseConnection*>(getConnection()))
        connection->forgetPin(this);
    if (IsConnected())
        CompleteDisconnect();
}

int BasePin::AddRef() {
    return mRefCount.fetch_add(1, std::memory_order_acq_rel) + 1;
}

int BasePin::Release() {
    const int now = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (now == 0)
        delete this;
    return now;
}

MCRESULT BasePin::setMediaType(const _tagMT& mt) {
    if (mt.formatData && mt.formatLength > kFormatBufferSize) {
        LOG_EVENT(6, kStreamingComponentModule, 310, "%s format data of %u bytes refused\n", "setMediaType",
                  static_cast<unsigned>(mt.formatLength));
        return MC_E_INVALIDARG;
    }
    std::lock_guard<std::mutex> lock(mTypeMutex);
    uint8_t* own = mFormatBuffer;
    mMediaType = mt;
    mMediaType.formatData = own;
    if (mt.formatData)
        std::memmove(mFormatBuffer, mt.formatData, mt.formatLength);
    else
        mMediaType.formatLength = 0;
    return MC_OK;
}

_tagMT BasePin::getMediaType() {
    std::lock_guard<std::mutex> lock(mTypeMutex);
    _tagMT mt = mMediaType;
    mt.formatData = mFormatBuffer;
    return mt;
}

MCRESULT BasePin::CompleteConnect(IMCConnection* connection) {
    if (IsConnected())
        return MC_E_FAIL;
    if (!connection)
        return MC_E_POINTER;
    connection->AddRef();
    mConnection.store(connection, std::memory_order_release);
    mConnected.store(true, std::memory_order_release);
    return MC_OK;
}

MCRESULT BasePin::CompleteDisconnect() {
    if (!IsConnected())
        return MC_E_FAIL;
    mConnected.store(false, std::memory_order_release);
    IMCConnection* connection = mConnection.exchange(nullptr, std::memory_order_acq_rel);
    if (connection)
        connection->Release();
    return MC_OK;
}

MCRESULT BasePin::EndOfStream() {
    if (mDirection == PIN_DIRECTION_OUTPUT)
        return MC_E_NOTIMPL;
    if (!IsConnected())
        return MC_OK;
    if (IMCConnection* connection = getConnection())
        if (IMCPin* out = connection->getPin(PIN_DIRECTION_OUTPUT))
            out->EndOfStream();
    return MC_OK;
}

// ---- BaseInPin ----

MCRESULT BaseInPin::Accept(const _tagMT& mt) {
    for (const _tagMT& entry : mAcceptList) {
        if (entry.majorType == MT_MAJOR_ANY || entry.subType == MT_SUBTYPE_ANY ||
            (entry.majorType == mt.majorType && entry.subType == mt.subType))
            return MC_OK;
    }
    return MC_E_FAIL;
}

MCRESULT BaseInPin::Receive(IMCMediaSample* sample) {
    IMCComponent* component = getComponent();
    if (!component || !IsConnected() || !sample)
        return MC_E_FAIL;
    mTypeOne.store(sample->GetSampleType() == SAMPLE_TYPE_ONE);
    component->OnSampleReceived(sample, this);
    return MC_OK;
}

MCRESULT BaseInPin::CompleteConnect(IMCConnection* connection) {
    if (IsConnected())
        return MC_E_FAIL;
    if (!connection)
        return MC_E_POINTER;
    if (IMCPin* out = connection->getPin(PIN_DIRECTION_OUTPUT)) {
        const MCRESULT r = setMediaType(out->getMediaType());
        if (r != MC_OK)
            return r;
    }
    return BasePin::CompleteConnect(connection);
}

// ---- BaseOutPin ----

BaseOutPin::~BaseOutPin() {
    Reset();
}

MCRESULT BaseOutPin::Deliver(IMCMediaSample* sample) {
    if (!sample)
        return MC_E_POINTER;
    if (CheckIfShouldExit()) {
        sample->Release();
        return MC_OK;
    }
    if (!IsConnected())
        return MC_E_FAIL;
    {
        std::lock_guard<std::mutex> lock(mQueueMutex);
        mQueue.push_back(sample);
    }
    mQueueSignal.set();
    return MC_OK;
}

MCRESULT BaseOutPin::Reset() {
    std::lock_guard<std::mutex> lock(mQueueMutex);
    for (IMCMediaSample* sample : mQueue)
        sample->Release();
    mQueue.clear();
    mQueueSignal.reset();
    return MC_OK;
}

// ---- BaseConnection ----

int BaseConnection::AddRef() {
    return mRefCount.fetch_add(1, std::memory_order_acq_rel) + 1;
}

int BaseConnection::Release() {
    const int now = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (now == 0)
        delete this;
    return now;
}

MCRESULT BaseConnection::Connect(IMCPin* pinA, IMCPin* pinB) {
    if (!pinA || !pinB)
        return MC_E_POINTER;
    const _tagPinDirection a = pinA->getDirection(), b = pinB->getDirection();
    if (a == b || pinA->getComponent() == pinB->getComponent())
        return MC_E_INVALIDARG;
    if ((a != PIN_DIRECTION_INPUT && a != PIN_DIRECTION_OUTPUT) ||
        (b != PIN_DIRECTION_INPUT && b != PIN_DIRECTION_OUTPUT))
        return MC_E_FAIL;
    IMCPin* out = a == PIN_DIRECTION_OUTPUT ? pinA : pinB;
    IMCPin* in = a == PIN_DIRECTION_OUTPUT ? pinB : pinA;
    const MCRESULT accepted = in->Accept(out->getMediaType());
    if (accepted != MC_OK)
        return accepted;
    mInPin.store(in);
    mOutPin.store(out);
    MCRESULT r = in->CompleteConnect(this);
    if (r == MC_OK)
        r = out->CompleteConnect(this);
    if (r != MC_OK) {
        // A refused half leaves nothing joined: the pin that took the connection lets it go again.
        if (in->getConnection() == this)
            in->CompleteDisconnect();
        mInPin.store(nullptr);
        mOutPin.store(nullptr);
    }
    return r;
}

MCRESULT BaseConnection::Disconnect() {
    // The pins may hold the last references: the connection stays alive until it is done with them.
    AddRef();
    if (IMCPin* in = mInPin.load())
        in->CompleteDisconnect();
    if (IMCPin* out = mOutPin.load())
        out->CompleteDisconnect();
    Release();
    return MC_OK;
}

MCRESULT BaseConnection::SendSample(IMCMediaSample* sample) {
    IMCPin* in = mInPin.load();
    if (!sample || !in)
        return MC_E_POINTER;
    const MCRESULT r = in->Receive(sample);
    if (r == MC_OK)
        sample->Release();
    return r;
}

void BaseConnection::forgetPin(IMCPin* pin) {
    IMCPin* expected = pin;
    mInPin.compare_exchange_strong(expected, nullptr);
    expected = pin;
    mOutPin.compare_exchange_strong(expected, nullptr);
}

IMCPin* BaseConnection::getPin(_tagPinDirection direction) {
    if (direction == PIN_DIRECTION_INPUT)
        return mInPin.load();
    if (direction == PIN_DIRECTION_OUTPUT)
        return mOutPin.load();
    return nullptr;
}

MCRESULT BaseConnection::reconnect() {
    Connect(mOutPin.load(), mInPin.load());
    return MC_OK;
}

int BaseController::Release() {
    const int now = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (now == 0)
        delete this;
    return now;
}
