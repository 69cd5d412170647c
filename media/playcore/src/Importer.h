// The importer of the player library: re-wraps a clip's video and audio, without re-encoding, into a
// QuickTime-form ISO file that the player's MP4 source plays.
#pragma once

#include <playcore/LibPlayCore.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace playcore {

class Importer : public LibPlayCore::MediaImporter {
public:
    Importer() = default;
    ~Importer() override;

    // 0 once the copy has started; its end (MessageEos, code 0) or failure (MessageError with the code)
    // comes as an event. Events before a callback is registered wait for it.
    int import(const std::wstring& srcfile, const std::wstring& dstfile) override;
    // Stops the copy and removes the partial file.
    int cancel() override;
    int getStatus(LibPlayCore::MediaImporterStatus* status) override;
    int registerNotify(std::function<void(LibPlayCore::MediaImporterNotify&)> callback) override;
    int generateDotFile(const std::wstring& filename) override;

private:
    void run(std::string src, std::string dst);
    int copy(const std::string& src, const std::string& dst);
    void finish(int code);

    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::mutex m_mutex;
    LibPlayCore::MediaImporterStatus m_status;
    std::function<void(LibPlayCore::MediaImporterNotify&)> m_callback;
    std::vector<LibPlayCore::MediaImporterNotify> m_pending;
    std::string m_dst;
    bool m_finished = false;
};

} // namespace playcore
