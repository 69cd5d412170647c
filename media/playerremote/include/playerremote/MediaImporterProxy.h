// The out-of-process importer: each import runs in a worker of its own.
#pragma once

#include <playerremote/ProxyBase.h>

#include <mutex>

namespace LibPlayCore {

class MediaImporterProxy : public MediaImporter, public ProxyBase {
public:
    MediaImporterProxy();
    // Has to close a connection still open: ProxyBase's destructor releases nothing, and the
    // receiver thread must not go on serving an object that is being destroyed.
    ~MediaImporterProxy() override;

    int import(const std::wstring& srcfile, const std::wstring& dstfile) override;
    int cancel() override;
    int getStatus(MediaImporterStatus* status) override;
    int registerNotify(std::function<void(MediaImporterNotify&)> callback) override;
    int generateDotFile(const std::wstring& filename) override;
    const char* getClassName() const override { return "MediaImporterProxy"; }

    // Entry points for the worker's messages, whose execute gets the proxy as its context.
    void setStatus(const MediaImporterStatus& status);
    void callCallback(MediaImporterNotify& notify);

private:
    std::mutex m_statusMutex;
    MediaImporterStatus m_status;
    std::function<void(MediaImporterNotify&)> m_func_notify;
};

} // namespace LibPlayCore
