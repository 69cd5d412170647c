// The recording library's face: one recorder per createInstance, driving one encoder of the card and
// writing what it encodes into MXF files. The operations' order is part of the interface.
#pragma once

#include <mxfrec/Export.h>
#include <mxfrec/MxfRecRecords.h>

#include <boost/shared_ptr.hpp>

#include <string>

namespace MxfRec {

constexpr int TIMEDOUT = 1;

typedef int (*RecCallback)(boost::shared_ptr<_RecCallBackParam>);

class MXFREC_API IControl {
public:
    virtual ~IControl() {}
    virtual int getVersion(std::string* version) = 0;
    virtual int initialize(std::string& path) = 0;
    virtual int start(cmn::timecode& timecode) = 0;
    virtual int stop(bool immediate) = 0;
    // 0 complete, TIMEDOUT still recording, -1 capture thread still running, -31 exception.
    virtual int sync(int timeoutMs, int* taskState) = 0;
    virtual int setCallback(RecCallback callback, boost::shared_ptr<_RecCallBackParam> param) = 0;
    virtual int setFrameSync(RecCallback callback, boost::shared_ptr<_RecCallBackParam> param) = 0;
    virtual int getCurrentTime(int* frames, cmn::timecode* timecode) = 0;
    virtual int getSystemTime(cmn::timecode* timecode) = 0;
    virtual int getLastError(std::string& message) = 0;
    virtual int clearLastError() = 0;
    virtual int setPresetMode(int mode) = 0;
    virtual int getPresetMode() = 0;
    virtual int getSettings(MxfWrapInfo* settings) = 0;
    virtual int setSettings(MxfWrapInfo* settings) = 0;
};

// The recorder createInstance hands out.
boost::shared_ptr<IControl> makeControl(int deviceIndex, int videoFormat);

} // namespace MxfRec

extern "C" {
// Never empty. deviceIndex -1 takes the first codec resource of the card, otherwise the one in that
// slot; videoFormat is the card library's format code.
MXFREC_API boost::shared_ptr<MxfRec::IControl> createInstance(int deviceIndex, int videoFormat);
// Writes "libJ4MxfRec_Version[01.16]" to standard output.
MXFREC_API void printMxfRecLibVersionKeywordChar();
}
