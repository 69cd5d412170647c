// The player of the player library: a GStreamer pipeline of the system's elements chosen by the clip's
// content, from its file source through the decoders to the card sinks.
#pragma once

#include <playcore/LibPlayCore.h>

#include <gst/gst.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace playcore {

class Player : public LibPlayCore::MediaPlayer {
public:
    explicit Player(uint32_t mask) : m_mask(mask) {}
    ~Player() override;

    int open(const std::wstring& filename, int32_t video_format) override;
    int close() override;
    int play() override;
    int pause() override;
    int seek(int64_t position_ns, int whence) override;
    int getStatus(LibPlayCore::MediaPlayerStatus* status) override;
    int registerNotify(std::function<void(LibPlayCore::MediaPlayerNotify&)> callback) override;
    int generateDotFile(const std::wstring& filename) override;

private:
    void watchBus();
    void notify(LibPlayCore::MediaPlayerNotify& n);
    static void onPadAdded(GstElement* src, GstPad* pad, gpointer self);
    GstPad* queueInto(GstElement* queue, GstElement* branch);
    void releaseQueuePads();
    bool stalled(int64_t nowNs);

    uint32_t m_mask;
    GstElement* m_pipeline = nullptr;
    GstPad* m_videoIn = nullptr; // where the source's video pad links: a pad of the branches' queue
    GstPad* m_audioIn = nullptr;
    GstPad* m_audioIn2 = nullptr; // the second mono track of a pair
    std::thread m_busThread;
    std::atomic<bool> m_watching{false};
    GstElement* m_queue = nullptr; // one multiqueue in front of every branch
    // A clip that stops advancing while asked to play ends with an error instead of hanging for ever.
    std::atomic<bool> m_playRequested{false};
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_watchRestart{false};
    std::atomic<int64_t> m_position{0}; // the last place and length the pipeline gave (or a seek set)
    std::atomic<int64_t> m_duration{0};
    int64_t m_lastPosition = -1;
    int64_t m_lastProgressNs = 0;
    bool m_stallReported = false;
    std::mutex m_notifyMutex;
    std::function<void(LibPlayCore::MediaPlayerNotify&)> m_callback;
};

} // namespace playcore
