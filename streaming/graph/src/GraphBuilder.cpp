/*
 * Keeps lists of media components, joins their pins through connections, and runs, pauses or stops
 * the components together in one pass. Two managers do this: BaseGraphBuilder passes over its
 * component list as it stands, while Graph works out the order by following connections from a
 * source. Both rely on the list helpers and the event loop in the unnamed namespace. PostEvent
 * queues an event under mEventLock and wakes the manager's thread, which answers it with a Pause
 * or Stop pass. mExecuteLock keeps passes from overlapping. BaseGraphBuilder also owns two
 * connectors that are shared across the process.
 */
#include <streaming_graph/GraphBuilder.h>
#include <streaming_graph/MediaSample.h>

#include <cmnfw/ILogManager.h>

#include <algorithm>
#include <deque>

namespace {
const char kControllerModule[] = "StreamingController";

// Only the first letter of owner is tested: "BaseGraphBuilder" logs under that name, and another
// owner such as "Graph" logs as Graph.
MCRESULT connectDirect(const char* owner, IMCPin* out, IMCPin* in, IMCConnection* connection) {
    if (!connection) {
        LOG_EVENT(6, kControllerModule, 320, owner[0] == 'B'
                                                 ? "RESULT BaseGraphBuilder:: %s, pConnection == NULL\n"
                                                 : "RESULT Graph:: %s, pConnection == NULL\n",
                  "ConnectDirect");
        return MC_E_FAIL;
    }
    return connection->Connect(out, in);
}

// Inserts a component: sources (no input pins) to the front, the others to the back.
void insertComponent(std::list<IMCComponent*>& components, std::list<std::wstring>& names,
                     IMCComponent* component, const wchar_t* name) {
    // The two lists run in parallel, so each push goes to the same end of both. Sources added as
    // A, then B, stand as B, A at the front. A null name becomes an empty string because a wstring
    // cannot be built from null.
    const std::wstring copy = name ? name : L"";
    if (component && component->getPinCount(PIN_DIRECTION_INPUT) == 0) {
        components.push_front(component);
        names.push_front(copy);
    } else {
        components.push_back(component);
        names.push_back(copy);
    }
}

// Walks both lists in step and erases the same position in each, which keeps every name paired
// with its component. Only the first match goes, so a component added twice stays listed once. An
// unknown component changes nothing.
MCRESULT removeFrom(std::list<IMCComponent*>& components, std::list<std::wstring>& names,
                    IMCComponent* component) {
    auto name = names.begin();
    for (auto it = components.begin(); it != components.end(); ++it, ++name) {
        if (*it == component) {
            components.erase(it);
            names.erase(name);
            return MC_OK;
        }
    }
    return MC_E_INVALIDARG;
}

// With duplicate names the first in list order wins. out may be null when only the existence
// matters, and it is left untouched if nothing matches. The pointer is handed over without an
// AddRef here.
MCRESULT findByName(std::list<IMCComponent*>& components, std::list<std::wstring>& names,
                    const wchar_t* name, IMCComponent** out) {
    if (!name)
        return MC_E_INVALIDARG;
    auto component = components.begin();
    for (auto it = names.begin(); it != names.end(); ++it, ++component) {
        if (*it == name) {
            if (out)
                *out = *component;
            return MC_OK;
        }
    }
    return MC_E_INVALIDARG;
}

// Ends at the first negative result: later components are not called, and nothing is undone for
// the earlier ones. Positive results count as success and are folded into MC_OK.
MCRESULT runPass(const std::vector<IMCComponent*>& pass, MCRESULT (IMCComponent::*operation)()) {
    for (IMCComponent* component : pass) {
        const MCRESULT r = (component->*operation)();
        if (r < 0)
            return r;
    }
    return MC_OK;
}

// The event loop both managers share. Returns when the thread is told to exit.
template <class Manager> int eventLoop(Manager* manager, std::mutex& lock, std::list<EventProps>& events) {
    while (true) {
        if (!manager->WaitForThreadToActivate() || manager->CheckIfShouldExit())
            return 0;
        EventProps event{0, 0};
        {
            std::lock_guard<std::mutex> guard(lock);
            if (events.empty()) {
                // Pausing under the lock closes the gap between seeing an empty list and going to
                // sleep. PostEvent pushes and wakes under the same lock, so its wake-up cannot
                // fall into that gap and be lost.
                manager->ThreadPause();
                continue;
            }
            event = events.front();
            events.pop_front();
        }
        // Called with the lock released, so a component that posts an event while this one is
        // handled does not deadlock on the event lock.
        manager->handleEvent(event);
    }
}

} // namespace

GraphConnector* BaseGraphBuilder::mCaptureLiveConnector = nullptr;
GraphConnector* BaseGraphBuilder::mCaptureVODConnector = nullptr;

namespace {
std::mutex gConnectorMutex;
}

// Creating under the mutex keeps two threads from each making a connector. If creation fails the
// pointer stays null and the next call tries again. The caller gets no reference of its own, so
// the pointer is good only until releaseConnectors.
GraphConnector* BaseGraphBuilder::captureLiveConnector() {
    std::lock_guard<std::mutex> lock(gConnectorMutex);
    if (!mCaptureLiveConnector)
        mCaptureLiveConnector = GraphConnector::CreateInstance();
    return mCaptureLiveConnector;
}

GraphConnector* BaseGraphBuilder::captureVODConnector() {
    std::lock_guard<std::mutex> lock(gConnectorMutex);
    if (!mCaptureVODConnector)
        mCaptureVODConnector = GraphConnector::CreateInstance();
    return mCaptureVODConnector;
}

void BaseGraphBuilder::releaseConnectors() {
    std::lock_guard<std::mutex> lock(gConnectorMutex);
    if (mCaptureLiveConnector)
        mCaptureLiveConnector->Release();
    if (mCaptureVODConnector)
        mCaptureVODConnector->Release();
    // Nulling the pointers makes the next request create a fresh connector instead of handing out
    // a released one.
    mCaptureLiveConnector = mCaptureVODConnector = nullptr;
}

// Switching off also creates the connector if there is none yet, because the pointer comes from
// captureLiveConnector. gConnectorMutex is free again by the time Run or Stop is called.
MCRESULT BaseGraphBuilder::changeCaptureLiveConnectorStatus(bool on) {
    GraphConnector* connector = captureLiveConnector();
    if (!connector)
        return MC_E_FAIL;
    return on ? connector->Run() : connector->Stop();
}

MCRESULT BaseGraphBuilder::changeCaptureVODConnectorStatus(bool on) {
    GraphConnector* connector = captureVODConnector();
    if (!connector)
        return MC_E_FAIL;
    return on ? connector->Run() : connector->Stop();
}

// The event thread starts with the first posted event: started from the constructor it would read the
// object's type while a derived constructor is still writing it. Until then it would only sleep.
BaseGraphBuilder::BaseGraphBuilder() = default;

// The event thread goes first, since its handler runs passes over the component list that is
// emptied below. References on components and connections are not dropped here but in
// removeComponent and cleanPinAndConnection.
BaseGraphBuilder::~BaseGraphBuilder() {
    stopEventThread();
    // Loops over a copy, so a component that changes the list while leaving cannot invalidate the
    // iteration.
    for (IMCComponent* component : std::vector<IMCComponent*>(mComponentList.begin(), mComponentList.end()))
        component->LeaveFilterGraph(this);
    mComponentList.clear();
    mNameList.clear();
    for (IMCPin* pin : mHeldPins)
        pin->Release();
    mHeldPins.clear();
}

// The thread is stopped before the lock is taken. The loop needs mEventLock to finish its round,
// so waiting for it with the lock held could block both sides.
void BaseGraphBuilder::stopEventThread() {
    ThreadStop(true);
    std::lock_guard<std::mutex> lock(mEventLock);
    mEventList.clear();
}

// The component is listed before it is told to join, so a lookup made from JoinFilterGraph already
// finds it. The list itself takes no reference.
MCRESULT BaseGraphBuilder::AddFilter(IMCComponent* component, const wchar_t* name) {
    insertComponent(mComponentList, mNameList, component, name);
    if (component)
        component->JoinFilterGraph(this, name);
    return MC_OK;
}

MCRESULT BaseGraphBuilder::RemoveFilter(IMCComponent* component) {
    if (removeFrom(mComponentList, mNameList, component) != MC_OK)
        return MC_E_INVALIDARG;
    component->LeaveFilterGraph(this);
    return MC_OK;
}

MCRESULT BaseGraphBuilder::FindFilterByName(const wchar_t* name, IMCComponent** out) {
    return findByName(mComponentList, mNameList, name, out);
}

MCRESULT BaseGraphBuilder::ConnectDirect(IMCPin* out, IMCPin* in, IMCConnection* connection) {
    return connectDirect("BaseGraphBuilder", out, in, connection);
}

// The event stays queued whatever ThreadRun returns, so a negative result does not mean that the
// event was discarded.
MCRESULT BaseGraphBuilder::PostEvent(unsigned code, int value) {
    std::lock_guard<std::mutex> lock(mEventLock);
    mEventList.push_back({code, value});
    return ThreadRun();
}

namespace {
// Gives eventLoop the calls it expects and turns events into passes in list order: all ended
// pauses the components, failed stops them. Other codes are consumed without effect.
struct BuilderEvents {
    BaseGraphBuilder* builder;
    void handleEvent(const EventProps& event) {
        if (event.code == GRAPH_EVENT_ALL_ENDED)
            builder->Execute(&IMCComponent::Pause, true);
        else if (event.code == GRAPH_EVENT_FAILED)
            builder->Execute(&IMCComponent::Stop, true);
    }
    bool WaitForThreadToActivate() { return builder->WaitForThreadToActivate(); }
    bool CheckIfShouldExit() { return builder->CheckIfShouldExit(); }
    void ThreadPause() { builder->ThreadPause(); }
};
} // namespace

int BaseGraphBuilder::fnRoutine() {
    BuilderEvents events{this};
    return eventLoop(&events, mEventLock, mEventList);
}

// Builds the graph on the first call only. The flag is set after an exact MC_OK, so a failed build
// is tried again by the next play.
MCRESULT BaseGraphBuilder::play() {
    if (!mbGraphBuilt) {
        const MCRESULT r = buildGraph();
        if (r != MC_OK)
            return r;
        mbGraphBuilt = true;
    }
    // Sources stand at the front of the list, so the reversed pass starts them last, when the
    // other components are already running.
    return Execute(&IMCComponent::Run, false);
}

// The list is cleared after the pass, so events still queued from before or during the stop do not
// start another pass later.
MCRESULT BaseGraphBuilder::stop() {
    const MCRESULT r = Execute(&IMCComponent::Stop, true);
    std::lock_guard<std::mutex> lock(mEventLock);
    mEventList.clear();
    return r;
}

// For a list of source, encoder, muxer, inOrder true calls them in that order and false calls
// muxer, encoder, source. The lock is held for the whole pass and std::mutex is not recursive, so
// an operation must not call Execute again on the same thread.
MCRESULT BaseGraphBuilder::Execute(ComponentOperation operation, bool inOrder) {
    std::lock_guard<std::mutex> lock(mExecuteLock);
    if (mComponentList.empty())
        return MC_OK;
    std::vector<IMCComponent*> pass(mComponentList.begin(), mComponentList.end());
    if (!inOrder)
        std::reverse(pass.begin(), pass.end());
    return runPass(pass, operation);
}

// Negative indexes are refused before the cast to unsigned, which would turn -1 into a huge index.
// connOut is nulled first, so every failure leaves it null. With keep the connection is recorded
// for cleanPinAndConnection; without it, connOut is the only trace this method leaves of it.
MCRESULT BaseGraphBuilder::connectTwoComponent(IMCComponent* up, IMCComponent* down, int outPin, int inPin,
                                               int blockSize, int blockCount, IMCConnection** connOut,
                                               bool keep) {
    if (connOut)
        *connOut = nullptr;
    if (!up || !down || outPin < 0 || inPin < 0)
        return MC_E_FAIL;
    IMCPin* out = nullptr;
    if (up->getPin(static_cast<unsigned>(outPin), PIN_DIRECTION_OUTPUT, out) != MC_OK || !out)
        return MC_E_FAIL;
    // This reference lasts until the builder's destructor, even when a later step of the connect
    // fails.
    out->AddRef();
    mHeldPins.push_back(out);
    IMCPin* in = nullptr;
    if (down->getPin(static_cast<unsigned>(inPin), PIN_DIRECTION_INPUT, in) != MC_OK || !in)
        return MC_E_FAIL;
    in->AddRef();
    mHeldPins.push_back(in);
    // The count goes before the size here, the reverse of this method's own parameters.
    MemBuffStreamConnection* connection = MemBuffStreamConnection::CreateInstance(blockCount, blockSize);
    if (!connection)
        return MC_E_FAIL;
    const MCRESULT r = ConnectDirect(out, in, connection);
    if (r < 0) {
        // Recorded nowhere: released here, so a failed connect leaks nothing.
        connection->Release();
        return r;
    }
    if (keep)
        mConnectionSet.insert(connection);
    // A positive result other than MC_OK is no failure, so the connection is kept, yet connOut
    // stays null.
    if (connOut && r == MC_OK)
        *connOut = connection;
    return r;
}

// Connected pins in both directions are disconnected before the component leaves the list, so
// neighbours do not stay joined to it. Null counts as done. A component that is not listed is
// still disconnected, but not released, and gives MC_E_FAIL.
MCRESULT BaseGraphBuilder::removeComponent(IMCComponent* component) {
    if (!component)
        return MC_OK;
    for (_tagPinDirection direction : {PIN_DIRECTION_INPUT, PIN_DIRECTION_OUTPUT}) {
        const unsigned count = component->getPinCount(direction);
        for (unsigned i = 0; i < count; ++i) {
            IMCPin* pin = nullptr;
            if (component->getPin(i, direction, pin) == MC_OK && pin && pin->IsConnected())
                if (IMCConnection* connection = pin->getConnection())
                    connection->Disconnect();
        }
    }
    if (RemoveFilter(component) < 0)
        return MC_E_FAIL;
    // Comes last because RemoveFilter still calls LeaveFilterGraph on the component, and this may
    // drop its final reference.
    component->Release();
    return MC_OK;
}

void BaseGraphBuilder::cleanPinAndConnection() {
    // The graph's reference on each connection; pins still joined keep theirs.
    for (IMCConnection* connection : mConnectionSet)
        connection->Release();
    for (IMCConnection* connection : mLiveConnectionList)
        connection->Release();
    for (IMCConnection* connection : mVODConnectionList)
        connection->Release();
}

// Returns a snapshot that later adds and removes do not touch. Entry i belongs to entry i of
// nameList if the lists did not change between the two calls.
std::vector<IMCComponent*> BaseGraphBuilder::componentList() {
    return std::vector<IMCComponent*>(mComponentList.begin(), mComponentList.end());
}

std::vector<std::wstring> BaseGraphBuilder::nameList() {
    return std::vector<std::wstring>(mNameList.begin(), mNameList.end());
}

// ---- Graph ----

Graph::Graph() = default;

Graph::~Graph() {
    // Stopped before anything else, and without holding mEventLock, because the thread's handler
    // walks mComponentList and its loop takes that lock.
    ThreadStop(true);
    {
        std::lock_guard<std::mutex> lock(mEventLock);
        mEventList.clear();
    }
    for (IMCComponent* component : std::vector<IMCComponent*>(mComponentList.begin(), mComponentList.end()))
        component->LeaveFilterGraph(this);
}

MCRESULT Graph::AddFilter(IMCComponent* component, const wchar_t* name) {
    insertComponent(mComponentList, mNameList, component, name);
    if (component)
        component->JoinFilterGraph(this, name);
    return MC_OK;
}

MCRESULT Graph::RemoveFilter(IMCComponent* component) {
    if (removeFrom(mComponentList, mNameList, component) != MC_OK)
        return MC_E_INVALIDARG;
    component->LeaveFilterGraph(this);
    return MC_OK;
}

MCRESULT Graph::FindFilterByName(const wchar_t* name, IMCComponent** out) {
    return findByName(mComponentList, mNameList, name, out);
}

MCRESULT Graph::ConnectDirect(IMCPin* out, IMCPin* in, IMCConnection* connection) {
    return connectDirect("Graph", out, in, connection);
}

MCRESULT Graph::PostEvent(unsigned code, int value) {
    std::lock_guard<std::mutex> lock(mEventLock);
    mEventList.push_back({code, value});
    return ThreadRun();
}

namespace {
// Adapter for eventLoop like BuilderEvents, but it also carries the graph's mExecuteLock, because
// its handler works out the order and runs the pass itself instead of calling Execute.
struct GraphEvents {
    Graph* graph;
    std::mutex* executeLock;
    void handleEvent(const EventProps& event);
    bool WaitForThreadToActivate() { return graph->WaitForThreadToActivate(); }
    bool CheckIfShouldExit() { return graph->CheckIfShouldExit(); }
    void ThreadPause() { graph->ThreadPause(); }
};
} // namespace

int Graph::fnRoutine() {
    GraphEvents events{this, &mExecuteLock};
    return eventLoop(&events, mEventLock, mEventList);
}

namespace {
void GraphEvents::handleEvent(const EventProps& event) {
    // Pause and Stop passes in connection order, as the graph's own Stop does.
    if (event.code == GRAPH_EVENT_ALL_ENDED || event.code == GRAPH_EVENT_FAILED) {
        std::vector<IMCComponent*> order;
        // Held over both the ordering and the pass, so no other pass can start between them.
        std::lock_guard<std::mutex> lock(*executeLock);
        if (graph->executionOrder(true, order) == MC_OK)
            runPass(order, event.code == GRAPH_EVENT_ALL_ENDED ? &IMCComponent::Pause : &IMCComponent::Stop);
    }
}
} // namespace

MCRESULT Graph::Run() {
    return Execute(&IMCComponent::Run, false);
}

MCRESULT Graph::Stop() {
    const MCRESULT r = Execute(&IMCComponent::Stop, true);
    std::lock_guard<std::mutex> lock(mEventLock);
    mEventList.clear();
    return r;
}

// The order is worked out anew for each pass, so connections made since the last one count. With
// no connected source it is empty, and the call returns MC_OK without touching a component.
MCRESULT Graph::Execute(ComponentOperation operation, bool inOrder) {
    std::lock_guard<std::mutex> lock(mExecuteLock);
    std::vector<IMCComponent*> order;
    const MCRESULT r = executionOrder(inOrder, order);
    if (r != MC_OK)
        return r;
    return runPass(order, operation);
}

// Walks breadth first along the connections, starting at the first source that has a connected
// output. Source to encoder to muxer gives that order with inOrder, and muxer, encoder, source
// without it. Components that cannot be reached from this root are left out.
MCRESULT Graph::executionOrder(bool inOrder, std::vector<IMCComponent*>& order) {
    order.clear();
    IMCComponent* root = nullptr;
    for (IMCComponent* component : mComponentList) {
        // insertComponent keeps sources at the front, so the first component with input pins ends
        // the search.
        if (component->getPinCount(PIN_DIRECTION_INPUT) != 0)
            break;
        const unsigned outs = component->getPinCount(PIN_DIRECTION_OUTPUT);
        for (unsigned i = 0; i < outs && !root; ++i) {
            IMCPin* pin = nullptr;
            if (component->getPin(i, PIN_DIRECTION_OUTPUT, pin) == MC_OK && pin && pin->IsConnected())
                root = component;
        }
        if (root)
            break;
    }
    if (!root)
        return MC_OK;
    std::deque<IMCComponent*> work{root};
    std::deque<IMCComponent*> pass;
    IMCComponent* lastAppended = root;
    // Bounded: a component reached over two paths is visited twice, a loop would never end.
    size_t guard = 0;
    // For 3 components this allows 4 * 4 * 4 = 64 visits. Reaching the limit ends the walk with
    // the order collected so far, still as MC_OK.
    const size_t limit = (mComponentList.size() + 1) * (mComponentList.size() + 1) * 4;
    while (!work.empty() && guard++ < limit) {
        IMCComponent* component = work.front();
        work.pop_front();
        const unsigned outs = component->getPinCount(PIN_DIRECTION_OUTPUT);
        for (unsigned i = 0; i < outs; ++i) {
            IMCPin* pin = nullptr;
            const MCRESULT r = component->getPin(i, PIN_DIRECTION_OUTPUT, pin);
            // A pin that cannot be fetched fails the whole order, while one that leads nowhere is
            // merely skipped below.
            if (r != MC_OK)
                return r;
            IMCConnection* connection = pin ? pin->getConnection() : nullptr;
            IMCPin* in = connection ? connection->getPin(PIN_DIRECTION_INPUT) : nullptr;
            if (!in || !in->getComponent())
                continue;
            // Compares with the last queued component only. A source whose audio and video pins
            // both lead to one muxer queues it once, but a muxer reached again after some other
            // component is queued a second time.
            if (in->getComponent() != lastAppended) {
                work.push_back(in->getComponent());
                lastAppended = in->getComponent();
            }
        }
        if (inOrder)
            pass.push_back(component);
        else
            pass.push_front(component);
    }
    order.assign(pass.begin(), pass.end());
    return MC_OK;
}
