/*
 * Fetches the list of encode parameter sets from the back-end through a stub and keeps it in
 * mList. Once the back-end hands out an id in getClientID, that method stores it and asks for the
 * list; the reply is unpacked by decode and announced with signalUpdateEncodeData. gerEncodeParam
 * repeats the request under the stored id.
 */
#include <subpanelstreaming/SubEncodeParamManager.h>

#include <subpanelshell/SubPanelFactory.h>

#include <ptc/MsgPack.h>

SubEncodeParamManager::SubEncodeParamManager() = default;

SubEncodeParamManager::~SubEncodeParamManager() {
    // The back-end knows no client before it handed out an id.
    if (mProxy && mClientID != -1)
        mProxy->unregisterCallBack(mClientID);
    mProxy = nullptr;
    mList.clear();
}

void SubEncodeParamManager::setSubPanelFactory(SubPanelFactory* factory) {
    if (!factory)
        return;
    mProxy = factory->createStub<IEncodeParamManager>(33);
    if (mProxy)
        mProxy->registerCallBack(static_cast<IEncodeParamManagerCallBack*>(this));
}

// The list does not come back from this call but through getEncodeParamListCallBack; without a
// stub nothing is asked and no signal follows.
void SubEncodeParamManager::gerEncodeParam() {
    if (mProxy)
        mProxy->getEncodeParamList(mClientID);
}

void SubEncodeParamManager::getClientID(int clientID) {
    mClientID = clientID;
    if (mProxy)
        mProxy->getEncodeParamList(clientID);
}

// Reads up to count entries, field by field in the order they were packed, so the reads below must
// keep their order. An entry cut short is dropped with all after it: with a count of 3 and data
// ending inside the third, the result holds two.
QList<LAStreamingDefine::_tagEncodeParam> SubEncodeParamManager::decode(const std::string& packed,
                                                                        int count) {
    QList<LAStreamingDefine::_tagEncodeParam> out;
    PTC::PayloadReader reader(reinterpret_cast<const unsigned char*>(packed.data()),
                              static_cast<long>(packed.size()));
    for (int i = 0; i < count && reader.remaining() > 0; ++i) {
        LAStreamingDefine::_tagEncodeParam p;
        int32_t video = 0, audio = 0;
        const bool whole = reader.readIntAs(p.miEncodeID) && reader.readWString(p.mWstrEncodeName) &&
                           reader.readWString(p.mWstrContainer) && reader.readIntAs(p.miTotalBitRate) &&
                           reader.readIntAs(video) && reader.readIntAs(p.miVideoBitRate) &&
                           reader.readIntAs(p.miFrameRate) && reader.readIntAs(p.miFrameSizeWide) &&
                           reader.readIntAs(p.miFrameSizeHeight) && reader.readIntAs(audio) &&
                           reader.readIntAs(p.miAudioBitRate) && reader.readIntAs(p.miSampleRate);
        if (!whole)
            break;
        p.memVideoCodecType = static_cast<LAStreamingDefine::_emVideoCodecType>(video);
        p.memAudioCodec = static_cast<LAStreamingDefine::_emAudioCodecType>(audio);
        out.append(p);
    }
    return out;
}

void SubEncodeParamManager::getEncodeParamListCallBack(LAStreamingDefine::_tagEncodeParamList list) {
    // A reply replaces the list whatever it holds, an empty one included.
    mList = decode(list.encodeParam, list.count);
    emit signalUpdateEncodeData();
}
