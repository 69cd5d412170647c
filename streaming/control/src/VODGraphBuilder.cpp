#include <streaming_control/VODGraphBuilder.h>

#include <streaming_common/StreamingConfig.h>
#include <streaming_common/StreamingMonitor.h>

VODGraphBuilder::~VODGraphBuilder() {
    stopEventThread();
    if (mpMP4Muxer) {
        removeComponent(mpMP4Muxer); // drops the graph's and the member's reference
        mpMP4Muxer = nullptr;
    }
    // Instances of an earlier failed build hold only the graph's reference.
    for (IMCComponent* component : componentList()) {
        component->AddRef();
        removeComponent(component);
    }
    cleanPinAndConnection();
    mVODConnectionList.clear();
}

MCRESULT VODGraphBuilder::addMP4Muxer() {
    if (mpMP4Muxer) {
        mpMP4Muxer->Release();
        mpMP4Muxer = nullptr;
    }
    mpMP4Muxer = MP4Muxer::CreateInstance();
    if (!mpMP4Muxer)
        return MC_E_FAIL;
    return AddFilter(mpMP4Muxer, L"MP4Muxer");
}

MCRESULT VODGraphBuilder::buildGraph() {
    MCRESULT r = addMP4Muxer();
    if (r < 0)
        return r;
    GraphConnector* vod = captureVODConnector();
    const int links[2][4] = {{0, 0, 8, 10}, {1, 1, 640000, 10}};
    for (const auto& l : links) {
        IMCConnection* c = nullptr;
        r = connectTwoComponent(vod, mpMP4Muxer, l[0], l[1], l[2], l[3], &c, false);
        if (c)
            mVODConnectionList.push_back(c);
        if (r < 0)
            return r;
    }
    return MC_OK;
}

MCRESULT VODGraphBuilder::initMP4Muxer() {
    if (!mpMP4Muxer)
        return MC_E_FAIL;
    const std::string name = StreamingConfig::getInstance()->getFileName();
    return mpMP4Muxer->mp4Init(name.c_str());
}

MCRESULT VODGraphBuilder::play() {
    MCRESULT r = BaseGraphBuilder::play();
    if (r != MC_OK)
        return r;
    if ((r = initMP4Muxer()) != MC_OK)
        return r;
    if (StreamingMonitor* monitor = StreamingMonitor::getInstance())
        monitor->onUpdate(UPDATE_RESTART_VIDEO_ENCODER);
    return captureVODConnector()->Run();
}

MCRESULT VODGraphBuilder::stop() {
    captureVODConnector()->Stop();
    if (mpMP4Muxer) {
        mpMP4Muxer->Stop();
        mpMP4Muxer->Reset();
    }
    return MC_OK;
}
