// A scripted remote-control service: it answers the reads and changes the server tests need the way
// the real service does (synchronously, through the registered callback and notification objects)
// and stays silent for the rest.
#pragma once

#include <streaming_rcc/RccSetting.h>
#include <streaming_rcc/RemoteControlService.h>

#include <string>

// Reads are answered through mCallback with a value, changes through mNotify with a status, and
// each answer carries the commandID of its request so that the receiver can match the two. Both
// objects have to be registered before the first request, because the handlers call straight
// through the pointers. The answer arrives before the request returns, so a caller must not hold a
// lock that its own callback needs.
class FakeService : public IRemoteControlService {
public:
    using E = LAStreamingDefine::_tagRCCErrorCode;
// Gives an operation an empty body: the request is accepted and no callback or notification
// follows. The macro is undefined after the list so that it does not reach the files that include
// this header.
#define RCC_SILENT(op, T)                                                                                    \
    void op(T) override {}
    RCC_SILENT(stopLive, V)
    RCC_SILENT(getVODStatus, V)
    RCC_SILENT(startVOD, V)
    RCC_SILENT(stopVOD, V)
    RCC_SILENT(getCaptureStatus, V)
    RCC_SILENT(startCapture, V)
    RCC_SILENT(stopCapture, V)
    RCC_SILENT(getProtocol, V)
    RCC_SILENT(setProtocol, W)
    RCC_SILENT(getVODFile, V)
    RCC_SILENT(setVODFile, W)
    RCC_SILENT(getAudioInput, V)
    RCC_SILENT(setAudioInput, W)
    RCC_SILENT(getAudioCodec, V)
    RCC_SILENT(setAudioCodec, W)
    RCC_SILENT(getMaxAudioBitrate, V)
    RCC_SILENT(setMaxAudioBitrate, I)
    RCC_SILENT(getCurrentAudioBitrate, V)
    RCC_SILENT(setCurrentAudioBitrate, I)
    RCC_SILENT(getAudioSampleRate, V)
    RCC_SILENT(setAudioSampleRate, I)
    RCC_SILENT(getVideoInput, V)
    RCC_SILENT(setVideoInput, W)
    RCC_SILENT(getVideoCodec, V)
    RCC_SILENT(setVideoCodec, W)
    RCC_SILENT(getMaxVideoBitrate, V)
    RCC_SILENT(setMaxVideoBitrate, I)
    RCC_SILENT(getCurrentVideoBitrate, V)
    RCC_SILENT(setCurrentVideoBitrate, I)
    RCC_SILENT(getMaxVideoFrameRate, V)
    RCC_SILENT(setMaxVideoFrameRate, D)
    RCC_SILENT(setCurrentVideoFrameRate, D)
    RCC_SILENT(getVVideoRate, V)
    RCC_SILENT(getCurrentVESpeed, V)
    RCC_SILENT(getCurrentVEBufferSize, V)
    RCC_SILENT(getConnectionsList, V)
#undef RCC_SILENT
    void registerStreamingControlCenter(StreamingControlCenter*) override {}

    void registerCallback(IRemoteControlServiceCallBack* callback) override {
        // The pointer is stored before getClientID(1) is called, so a request made from inside
        // that call already finds the callback. The callback object must be ready for use when it
        // is registered.
        mCallback = callback;
        callback->getClientID(1);
    }
    void registerNotify(IRemoteControlServiceNotify* notify) override {
        mNotify = notify;
    }

    void getLiveStatus(V r) override {
        LAStreamingDefine::_tagRCCBool a;
        a.commandID = r.commandID;
        a.value = mLive;
        mCallback->getLiveStatusCallBack(a);
    }
    void startLive(V r) override {
        // The state changes before the notification, so a getLiveStatus sent from the handler
        // already reads true. Nothing sets it back: stopLive is one of the silent operations.
        mLive = true;
        mNotify->startLiveNotify(status(r, 0));
    }
    void getCurrentVideoWidth(V r) override {
        LAStreamingDefine::_tagRCCInt32_t a;
        a.commandID = r.commandID;
        a.value = mWidth;
        mCallback->getCurrentVideoWidthCallBack(a);
    }
    void setCurrentVideoWidth(I r) override {
        mWidth = r.value;
        mNotify->setCurrentVideoWidthNotify(status(r, 0));
    }
    void setVVideoRate(I r) override {
        // Only the status depends on the value, which is not kept: 7 is answered with 0 and 8 with
        // -1.
        mNotify->setVVideoRateNotify(status(r, r.value > 7 ? -1 : 0));
    }
    void getCurrentVideoFrameRate(V r) override {
        LAStreamingDefine::_tagRCCDouble a;
        a.commandID = r.commandID;
        a.value = 29.97;
        mCallback->getCurrentVideoFrameRateCallBack(a);
    }
    void setURL(W r) override {
        mUrl = r.value;
        mNotify->setURLNotify(status(r, 0));
    }
    void getURL(V r) override {
        W a;
        a.commandID = r.commandID;
        a.value = mUrl;
        mCallback->getURLCallBack(a);
    }
    void getCommandValueList(V r) override {
        LAStreamingDefine::_tagRCCCommandValueList l;
        l.commandID = r.commandID;
        // A fixed address, not the one stored by setURL, so the listing stays the same whatever
        // was set before.
        l.url = L"rtmp://127.0.0.1/live/SECRETKEY123";
        l.liveOn = mLive;
        mCallback->getCommandValueListCallBack(l);
    }
    void getRccSettingList(W r) override {
        // Getting the list writes the settings to the file named in the request; setting the list,
        // below, reads them from it.
        file(r, true);
    }
    void setRccSettingList(W r) override {
        file(r, false);
    }

private:
    // A template because the requests are of different types; commandID is the one member it needs
    // from them.
    template <typename R> static E status(const R& r, int value) {
        E e;
        e.commandID = r.commandID;
        e.value = value;
        return e;
    }
    void file(const W& r, bool save) {
        std::string path;
        // Narrows each wide character to one char, which keeps a path intact only when it is plain
        // ASCII.
        for (wchar_t c : r.value)
            path.push_back(static_cast<char>(c));
        // The settings object is shared by the process, so a load here changes what later tests
        // read from it.
        RccSettingImExporter* s = RccSettingImExporter::getInstance();
        const bool ok = save ? s->save(path) : s->load(path);
        // Success goes to the callback with the path echoed, failure to the notification with -1,
        // so one request never reaches both.
        if (ok) {
            W a;
            a.commandID = r.commandID;
            a.value = r.value;
            save ? mCallback->getRccSettingListCallBack(a) : mCallback->setRccSettingListCallBack(a);
        } else {
            save ? mNotify->setSaveNotify(status(r, -1)) : mNotify->setLoadNotify(status(r, -1));
        }
    }
    IRemoteControlServiceCallBack* mCallback = nullptr;
    IRemoteControlServiceNotify* mNotify = nullptr;
    bool mLive = false;
    // The width reported until the first setCurrentVideoWidth.
    int mWidth = 960;
    std::wstring mUrl;
};
