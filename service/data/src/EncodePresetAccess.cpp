#include <svcdata/EncodePresetAccess.h>

#include "EncodePreset.h"
#include "EncodePresetDataManager.h"

namespace EncodePresetAccess {

namespace {
void copyValues(const LAStreamingDefine::_tagEncodeParam& in, EncodePreset& p, bool frameRate) {
    p.setAudioBitRate(in.miAudioBitRate);
    p.setAudioCodecType(in.memAudioCodec);
    p.setContainer(in.mWstrContainer);
    p.setEncodeName(in.mWstrEncodeName);
    if (frameRate)
        p.setFrameRate(in.miFrameRate);
    p.setFrameSizeWide(in.miFrameSizeWide);
    p.setFrameSizeHeight(in.miFrameSizeHeight);
    p.setSampleRate(in.miSampleRate);
    p.setTotalBitRate(in.miTotalBitRate);
    p.setVideoBitRate(in.miVideoBitRate);
    p.setVideoCodeType(in.memVideoCodecType);
}
} // namespace

bool read(IEncodePresetDataManager* store, int id, LAStreamingDefine::_tagEncodeParam& out) {
    EncodePreset* p = store ? store->getEncodeParam(id) : nullptr;
    if (!p)
        return false;
    out.miEncodeID = p->getEncodeID();
    out.mWstrEncodeName = p->getEncodeName();
    out.mWstrContainer = p->getContainer();
    out.miTotalBitRate = p->getTotalBitRate();
    out.memVideoCodecType = p->getVideoCodeType();
    out.miVideoBitRate = p->getVideoBitRate();
    out.miFrameRate = p->getFrameRate();
    out.miFrameSizeWide = p->getFrameSizeWide();
    out.miFrameSizeHeight = p->getFrameSizeHeight();
    out.memAudioCodec = p->getAudioCodecType();
    out.miAudioBitRate = p->getAudioBitRate();
    out.miSampleRate = p->getSampleRate();
    return true;
}

int add(IEncodePresetDataManager* store, const LAStreamingDefine::_tagEncodeParam& values) {
    if (!store)
        return -1;
    auto* p = new EncodePreset;
    copyValues(values, *p, true);
    return store->addEncodeParam(p);
}

bool change(IEncodePresetDataManager* store, const LAStreamingDefine::_tagEncodeParam& values) {
    auto* list = dynamic_cast<EncodePresetDataManager*>(store);
    EncodePreset* p = list ? list->getEncodeParam(values.miEncodeID) : nullptr;
    if (!p)
        return false;
    const EncodePreset before = *p;
    copyValues(values, *p, false);
    if (list->save())
        return true;
    *p = before;
    return false;
}

} // namespace EncodePresetAccess
