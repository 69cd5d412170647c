// The graph managers. BaseGraphBuilder (the base of the capture, live and recording builders) keeps
// its components in execution order (sources first, then the others in order of addition), starts
// them sinks first and stops them sources first, one pass at a time, and runs an event thread on which
// components ask the graph to pause (code 1) or stop (code 2) itself. It owns the two process-wide
// connectors through which the capture graph feeds the live and the recording graph. Graph is a
// free-standing manager that takes its order from the connections; nothing in the service uses it.
#pragma once

#include <streaming_common/ThreadHelper.h>
#include <streaming_graph/GraphConnector.h>
#include <streaming_graph/MediaGraph.h>

#include <list>
#include <mutex>
#include <set>
#include <string>
#include <vector>

struct EventProps {
    unsigned code;
    int value;
};

class BaseGraphBuilder : public IMCGraphManager, public IMCMediaControl, public ThreadHelper {
public:
    typedef MCRESULT (IMCComponent::*ComponentOperation)();

    BaseGraphBuilder();
    ~BaseGraphBuilder() override;

    MCRESULT AddFilter(IMCComponent* component, const wchar_t* name) override;
    MCRESULT RemoveFilter(IMCComponent* component) override;
    MCRESULT FindFilterByName(const wchar_t* name, IMCComponent** out) override;
    MCRESULT ConnectDirect(IMCPin* out, IMCPin* in, IMCConnection* connection) override;
    MCRESULT PostEvent(unsigned code, int value) override;

    MCRESULT play() override;
    MCRESULT stop() override;
    virtual MCRESULT buildGraph() = 0;
    virtual MCRESULT onEventReceived(EventProps) { return MC_OK; }
    int fnRoutine() override;

    MCRESULT connectTwoComponent(IMCComponent* up, IMCComponent* down, int outPin, int inPin, int blockSize,
                                 int blockCount, IMCConnection** connOut, bool keep);
    MCRESULT removeComponent(IMCComponent* component);
    // Releases every connection recorded; called once, by the concrete builders' destructors.
    void cleanPinAndConnection();
    MCRESULT Execute(ComponentOperation operation, bool inOrder);

    static MCRESULT changeCaptureLiveConnectorStatus(bool on);
    static MCRESULT changeCaptureVODConnectorStatus(bool on);
    static GraphConnector* captureLiveConnector();
    static GraphConnector* captureVODConnector();
    // Ends the two connectors (process exit).
    static void releaseConnectors();

    // The component list in execution order (tests).
    std::vector<IMCComponent*> componentList();
    std::vector<std::wstring> nameList();

protected:
    // Stops the event thread and discards queued events; the concrete builders' destructors call it
    // before they destroy their components.
    void stopEventThread();

    std::mutex mEventLock;
    std::mutex mExecuteLock;
    std::list<IMCComponent*> mComponentList;
    std::list<EventProps> mEventList;
    std::list<std::wstring> mNameList;
    bool mbGraphBuilt = false;
    std::set<IMCConnection*> mConnectionSet;
    std::vector<IMCConnection*> mLiveConnectionList;
    std::vector<IMCConnection*> mVODConnectionList;
    std::vector<IMCPin*> mHeldPins; // the references connectTwoComponent takes

    static GraphConnector* mCaptureLiveConnector;
    static GraphConnector* mCaptureVODConnector;
};

class Graph : public IMCGraphManager, public IMCMediaControl, public ThreadHelper {
public:
    typedef MCRESULT (IMCComponent::*ComponentOperation)();

    Graph();
    ~Graph() override;

    MCRESULT AddFilter(IMCComponent* component, const wchar_t* name) override;
    MCRESULT RemoveFilter(IMCComponent* component) override;
    MCRESULT FindFilterByName(const wchar_t* name, IMCComponent** out) override;
    MCRESULT ConnectDirect(IMCPin* out, IMCPin* in, IMCConnection* connection) override;
    MCRESULT PostEvent(unsigned code, int value) override;
    MCRESULT play() override { return MC_E_NOTIMPL; }
    MCRESULT stop() override { return MC_E_NOTIMPL; }
    MCRESULT Run();
    MCRESULT Stop();
    int fnRoutine() override;

    // The pass order the connections give (tests): list order, or reversed.
    MCRESULT executionOrder(bool inOrder, std::vector<IMCComponent*>& order);

private:
    MCRESULT Execute(ComponentOperation operation, bool inOrder);

    std::mutex mEventLock;
    std::mutex mExecuteLock;
    std::list<IMCComponent*> mComponentList;
    std::list<EventProps> mEventList;
    std::list<std::wstring> mNameList;
};
