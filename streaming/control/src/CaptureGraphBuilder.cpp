#include <streaming_control/CaptureGraphBuilder.h>

#include <streaming_common/StreamingConfig.h>

#include <mediacodec/frame.h>

template <class T> MCRESULT CaptureGraphBuilder::add(T*& member, const wchar_t* name) {
    if (member) {
        member->Release();
        member = nullptr;
    }
    member = T::CreateInstance();
    if (!member)
        return MC_E_FAIL;
    // The member holds the creator's reference, the graph the one joining it takes.
    return AddFilter(member, name);
}

CaptureGraphBuilder::~CaptureGraphBuilder() {
    stopEventThread();
    for (IMCComponent** member :
         {reinterpret_cast<IMCComponent**>(&mpVideoTee), reinterpret_cast<IMCComponent**>(&mpAudioTee),
          reinterpret_cast<IMCComponent**>(&mpCapturer), reinterpret_cast<IMCComponent**>(&mpAVSplitter),
          reinterpret_cast<IMCComponent**>(&mpAACEncoder),
          reinterpret_cast<IMCComponent**>(&mpAVCEncoderVOD)}) {
        if (*member) {
            removeComponent(*member); // drops the graph's and the member's reference
            *member = nullptr;
        }
    }
    // Instances of an earlier failed build hold only the graph's reference.
    for (IMCComponent* component : componentList()) {
        component->AddRef();
        removeComponent(component);
    }
    cleanPinAndConnection();
    mConnectionSet.clear();
}

MCRESULT CaptureGraphBuilder::addCapturer() {
    return add(mpCapturer, L"Capturer");
}
MCRESULT CaptureGraphBuilder::addAVSplitter() {
    return add(mpAVSplitter, L"AVSplitter");
}
MCRESULT CaptureGraphBuilder::addAACEncoder() {
    return add(mpAACEncoder, L"AACEncoder");
}
MCRESULT CaptureGraphBuilder::addVideoTee() {
    return add(mpVideoTee, L"VideoTee");
}
MCRESULT CaptureGraphBuilder::addAudioTee() {
    return add(mpAudioTee, L"AudioTee");
}

MCRESULT CaptureGraphBuilder::addAVCEncoderVOD() {
    const MCRESULT r = add(mpAVCEncoderVOD, L"AVCEncoderVOD");
    if (r != MC_OK)
        return r;
    StreamingConfig* config = StreamingConfig::getInstance();
    return mpAVCEncoderVOD->SetDefaultEncoderSettingExt(
        static_cast<unsigned>(config->getRawVideoWidthSize()),
        static_cast<unsigned>(config->getRawVideoHeightSize()), mc::fourcc("UYVY"),
        static_cast<float>(config->getVideoFrameRate()), 600);
}

MCRESULT CaptureGraphBuilder::buildGraph() {
    MCRESULT r;
    if ((r = addCapturer()) < 0 || (r = addAVSplitter()) < 0 || (r = addAVCEncoderVOD()) < 0 ||
        (r = addAACEncoder()) < 0 || (r = addVideoTee()) < 0 || (r = addAudioTee()) < 0)
        return r;
    GraphConnector* vod = captureVODConnector();
    GraphConnector* live = captureLiveConnector();
    IMCConnection* first = nullptr;
    struct Link {
        IMCComponent* up;
        IMCComponent* down;
        int out, in, size, count;
    };
    const Link links[] = {
        {mpCapturer, mpAVSplitter, 0, 0, 20, 64},
        {mpAVSplitter, mpAACEncoder, 0, 0, 20, 64},
        {mpAACEncoder, mpAudioTee, 0, 0, 3000, 64},
        {mpAudioTee, vod, 0, 0, 3000, 64},
        {mpAudioTee, live, 1, 0, 3000, 64},
        {mpAVSplitter, mpAVCEncoderVOD, 1, 0, 20, 64},
        {mpAVCEncoderVOD, mpVideoTee, 0, 0, 640000, 64},
        {mpVideoTee, vod, 0, 1, 640000, 64},
        {mpVideoTee, live, 1, 1, 640000, 64},
    };
    for (size_t i = 0; i < sizeof links / sizeof links[0]; ++i) {
        const Link& l = links[i];
        r = connectTwoComponent(l.up, l.down, l.out, l.in, l.size, l.count, i == 0 ? &first : nullptr, true);
        if (r < 0)
            return r;
    }
    return MC_OK;
}

MCRESULT CaptureGraphBuilder::play() {
    MCRESULT r = BaseGraphBuilder::play();
    if (r != MC_OK)
        return r;
    const std::pair<CommonTee*, int> outputs[] = {
        {mpVideoTee, 0}, {mpVideoTee, 1}, {mpAudioTee, 0}, {mpAudioTee, 1}};
    for (const auto& o : outputs)
        if ((r = o.first->changeOutPinState(o.second, COMPONENT_STATE_RUNNING)) != MC_OK)
            return r;
    return MC_OK;
}

MCRESULT CaptureGraphBuilder::stop() {
    if (!mbGraphBuilt)
        return MC_OK; // nothing was built: nothing runs
    mpCapturer->Stop();
    mpAVSplitter->Stop();
    mpAACEncoder->changeStateAACEncoder(COMPONENT_STATE_STOPPED);
    mpAACEncoder->Reset();
    mpAVCEncoderVOD->changeStateAVCEncoder(COMPONENT_STATE_STOPPED);
    mpAVCEncoderVOD->Reset();
    for (CommonTee* tee : {mpVideoTee, mpAudioTee}) {
        tee->changeOutPinState(0, COMPONENT_STATE_STOPPED);
        tee->changeOutPinState(1, COMPONENT_STATE_STOPPED);
        tee->Reset();
    }
    return MC_OK;
}

MCRESULT CaptureGraphBuilder::restartAVCEncoder() {
    if (!mpAVCEncoderVOD)
        return MC_E_FAIL;
    mpAVCEncoderVOD->changeStateAVCEncoder(COMPONENT_STATE_STOPPED);
    mpAVCEncoderVOD->Reset();
    return mpAVCEncoderVOD->Run();
}

MCRESULT CaptureGraphBuilder::createThumbnail() {
    if (mpCapturer)
        mpCapturer->startCreatingThumbnail();
    return MC_OK;
}

MCRESULT CaptureGraphBuilder::startCreatingVodThumbnail() {
    IMCComponent* found = nullptr;
    if (FindFilterByName(L"Capturer", &found) == MC_OK && found)
        if (auto* capturer = dynamic_cast<Capturer*>(found))
            capturer->startCreatingThumbnail();
    return MC_OK;
}
