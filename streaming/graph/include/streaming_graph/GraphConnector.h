// Joins the always-running capture graph to a live or recording graph: while it runs, each sample on
// input k (0 audio, 1 video) goes on to output k; while it is stopped they are refused, so the
// downstream graph can be built, started and stopped without touching the capture.
#pragma once

#include <streaming_graph/BaseClasses.h>
#include <streaming_graph/MediaSample.h>

#include <mutex>

class GraphConnector;

class GraphConnectorInPin : public BaseInPin {
public:
    GraphConnectorInPin(GraphConnector* connector, const _tagMT& mt);
    MCRESULT CompleteConnect(IMCConnection* connection) override;
    MCRESULT Receive(IMCMediaSample* sample) override;
    double GetRate() override { return 0.0; }
    MCRESULT SetRate(double) override { return MC_OK; }

private:
    GraphConnector* mConnector;
};

class GraphConnectorOutPin : public BaseOutPin {
public:
    GraphConnectorOutPin(IMCComponent* component, const _tagMT& mt) : BaseOutPin(component, mt) {}
};

class GraphConnector : public BaseComponent {
public:
    static GraphConnector* CreateInstance();
    GraphConnector();
    ~GraphConnector() override;

    MCRESULT Pause() override;

    virtual MCRESULT OnAudioSampleReceived(IMCMediaSample* sample);
    virtual MCRESULT OnVideoSampleReceived(IMCMediaSample* sample);
    virtual void OnInPinCompleteConnect(IMCPin* pin);
    virtual void CreatePins();
    void setAudioOutPinMediaType(const _tagMT& type);
    void setVideoOutPinMediaType(const _tagMT& type);

private:
    MCRESULT forward(IMCMediaSample* sample, unsigned outIndex);
};
