/*
 * Relays audio and video samples from its input pins to the output pins of the same kind. Receive
 * on an input pin hands the sample to the connector, and forward sends it on while the connector
 * is running. When an input connects, its media type is copied to the matching output. CreatePins
 * fixes audio as index 0 and video as index 1 on both sides, and the forwarding code depends on
 * that order.
 */
#include <streaming_graph/GraphConnector.h>

#include <new>

GraphConnectorInPin::GraphConnectorInPin(GraphConnector* connector, const _tagMT& mt)
    : BaseInPin(connector, mt), mConnector(connector) {
    addAcceptType(makeMediaType(MT_MAJOR_ANY, MT_SUBTYPE_ANY));
}

MCRESULT GraphConnectorInPin::CompleteConnect(IMCConnection* connection) {
    const MCRESULT r = BaseInPin::CompleteConnect(connection);
    if (r == MC_OK && getComponent())
        mConnector->OnInPinCompleteConnect(this);
    return r;
}

// Samples are routed by the pin's media type, not by their own content. The connector's results
// are dropped, so a connector that is not running does not look like an error to the sender.
MCRESULT GraphConnectorInPin::Receive(IMCMediaSample* sample) {
    const MCRESULT r = BaseInPin::Receive(sample);
    if (r != MC_OK)
        return r;
    const int32_t major = getMediaType().majorType;
    if (major == MT_MAJOR_AUDIO)
        mConnector->OnAudioSampleReceived(sample);
    else if (major == MT_MAJOR_VIDEO)
        mConnector->OnVideoSampleReceived(sample);
    return MC_OK;
}

GraphConnector::GraphConnector() {
    mClassId = CLSID_GraphConnector;
    CreatePins();
}

void GraphConnector::CreatePins() {
    addPin(new GraphConnectorInPin(this, makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_ANY, 1, 4)));
    addPin(new GraphConnectorInPin(this, makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_ANY, 1, 4)));
    addPin(new GraphConnectorOutPin(this, makeMediaType(MT_MAJOR_AUDIO, MT_SUBTYPE_ANY, 1, 4)));
    addPin(new GraphConnectorOutPin(this, makeMediaType(MT_MAJOR_VIDEO, MT_SUBTYPE_ANY, 1, 4)));
}

GraphConnector* GraphConnector::CreateInstance() {
    return new (std::nothrow) GraphConnector();
}

GraphConnector::~GraphConnector() {
    releasePins();
}

MCRESULT GraphConnector::Pause() {
    // Makes Pause wait for a sample in the middle of forward, so it cannot change the state
    // between the check there and the send.
    std::lock_guard<std::mutex> lock(mLock);
    return BaseComponent::Pause();
}

MCRESULT GraphConnector::OnAudioSampleReceived(IMCMediaSample* sample) {
    return forward(sample, 0);
}

MCRESULT GraphConnector::OnVideoSampleReceived(IMCMediaSample* sample) {
    return forward(sample, 1);
}

MCRESULT GraphConnector::forward(IMCMediaSample* sample, unsigned outIndex) {
    std::lock_guard<std::mutex> lock(mLock);
    if (getState() != COMPONENT_STATE_RUNNING || !sample)
        return MC_E_FAIL;
    IMCPin* out = nullptr;
    if (getPin(outIndex, PIN_DIRECTION_OUTPUT, out) != MC_OK || !out)
        return MC_E_FAIL;
    // Taken for the receiving side before the send. On success the reference goes with the sample;
    // without a connection or after a failed send it is given back here.
    sample->AddRef();
    IMCConnection* connection = out->getConnection();
    if (!connection) {
        sample->Release();
        return MC_OK;
    }
    if (connection->SendSample(sample) < 0) {
        sample->Release();
        return MC_E_FAIL;
    }
    return MC_OK;
}

void GraphConnector::OnInPinCompleteConnect(IMCPin* pin) {
    if (!pin)
        return;
    const _tagMT type = pin->getMediaType();
    if (type.majorType == MT_MAJOR_AUDIO)
        setAudioOutPinMediaType(type);
    else if (type.majorType == MT_MAJOR_VIDEO)
        setVideoOutPinMediaType(type);
}

void GraphConnector::setAudioOutPinMediaType(const _tagMT& type) {
    if (mOutPins.size() > 0)
        mOutPins[0]->setMediaType(type);
}

void GraphConnector::setVideoOutPinMediaType(const _tagMT& type) {
    if (mOutPins.size() > 1)
        mOutPins[1]->setMediaType(type);
}
