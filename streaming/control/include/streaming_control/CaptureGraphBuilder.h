// The capture graph: the capturer, the splitter, the recording H.264 encoder and the AAC encoder, and
// two tees that offer both encoded streams to the capture-to-VOD and the capture-to-live connectors.
// It runs whenever capture is on; stopping it stops the capturer first and the tees last, and keeps
// the graph built for the next start.
#pragma once

#include <streaming_graph/AACEncoder.h>
#include <streaming_graph/AVCEncoder.h>
#include <streaming_graph/AVSplitter.h>
#include <streaming_graph/Capturer.h>
#include <streaming_graph/GraphBuilder.h>

class CaptureGraphBuilder : public BaseGraphBuilder {
public:
    CaptureGraphBuilder() = default;
    // A copy is empty and unbuilt; assignment leaves the target as it is.
    CaptureGraphBuilder(const CaptureGraphBuilder&) : BaseGraphBuilder() {}
    CaptureGraphBuilder& operator=(const CaptureGraphBuilder&) { return *this; }
    ~CaptureGraphBuilder() override;

    MCRESULT buildGraph() override;
    MCRESULT play() override;
    MCRESULT stop() override;
    MCRESULT restartAVCEncoder();
    MCRESULT createThumbnail();
    MCRESULT startCreatingVodThumbnail();
    MCRESULT InitInstance() { return MC_OK; }
    MCRESULT onEventReceived(EventProps) override { return MC_OK; }

    MCRESULT addCapturer();
    MCRESULT addAVSplitter();
    MCRESULT addAVCEncoderVOD();
    MCRESULT addAACEncoder();
    MCRESULT addVideoTee();
    MCRESULT addAudioTee();

private:
    template <class T> MCRESULT add(T*& member, const wchar_t* name);

    Capturer* mpCapturer = nullptr;
    AVSplitter* mpAVSplitter = nullptr;
    CommonTee* mpVideoTee = nullptr;
    CommonTee* mpAudioTee = nullptr;
    AVCEncoder* mpAVCEncoderVOD = nullptr;
    AACEncoder* mpAACEncoder = nullptr;
};
