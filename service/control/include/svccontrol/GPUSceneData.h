// Builds the main panel renderer's scene record (GPURenderer::_SceneDesc) from a scene item of the
// NEXT state: background source, the DME keys of foregrounds 1 and 2, the title and logo keys, the
// layer order, and keeps the last build. Only the port-1000 worker calls it, so no lock.
#pragma once

#include <payload/SceneCommonDefine.h>
#include <payload/SceneCommonDefineLists.h>
#include <payload/images/SceneDesc.h>

class FrameMemoryManager;
class IDataListManager;
class INextSceneManager;
class SwitchLogicController;

class GPUSceneData {
public:
    // The process's bank manager, data registry and NEXT state.
    GPUSceneData();
    // Given ones (tests); the registry may be null (no NEXT state then).
    GPUSceneData(FrameMemoryManager* banks, IDataListManager* registry);
    ~GPUSceneData();
    GPUSceneData(const GPUSceneData&) = delete;
    GPUSceneData& operator=(const GPUSceneData&) = delete;

    void setGPUSceneData(const SceneCommonDefine::tagSceneItem& item);
    void GetSceneData(GPURenderer::_SceneDesc& desc) const { desc = mDesc; }
    void setAutoChromakeyInfo(int fg, const SceneCommonDefine::tagChromakeyAutoInfo& info);

    // The record a fresh object holds.
    static GPURenderer::_SceneDesc initialSceneDesc();

private:
    void buildEffect(const SceneCommonDefine::tagSceneItem& item, GPURenderer::_SceneDesc& d);
    void buildDME(const SceneCommonDefine::tagSceneItemFG_t& fg,
                  const SceneCommonDefine::tagSceneItemFG_t& defaults, int inputId,
                  GPURenderer::DMEKeyDesc& key);
    void buildTitles(const SceneCommonDefine::tagSceneItem& item, GPURenderer::_SceneDesc& d);
    void buildLogos(const SceneCommonDefine::tagSceneItem& item, GPURenderer::_SceneDesc& d);
    void buildLogoPositions(GPURenderer::_SceneDesc& d);
    static void disableOthers(const SceneCommonDefine::tagSceneItem& item, GPURenderer::_SceneDesc& d);
    int getInputType(int id);
    // The source of a live input (video, colour bar, black, clip) by its type; stills and unknown
    // types leave the source as it is.
    void liveSource(int type, int inputId, GPURenderer::VideoSourceType& srcType, int32_t& srcId);
    int getInputPortNo(int id);

    FrameMemoryManager* mBanks;
    IDataListManager* mRegistry;
    INextSceneManager* mNext;
    SwitchLogicController* mLogic; // the lookups of titles, inputs and logos on the same registry
    GPURenderer::_SceneDesc mDesc;
};
