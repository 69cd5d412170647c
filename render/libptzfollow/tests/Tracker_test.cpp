// The tracker object through both factories: its thread on generated 960 x 540 frames in a ring of four
// buffers, the camera commands it gives, and its life cycle.
#include "ViscaFormat.h"

#include <ptzfollow/IAutoTracking.h>
#include <ptzfollow/IPtzTracker.h>
#include <ptzfollow/spotTracking.h>

#include <fixtures/TempRoot.h>
#include <j4sys_capture/LogCapture.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace PtzTracker;
using CameraControl::CameraSendParameter;

namespace {

// The frames are three times the 320 x 180 processing size in each direction, so the 144 x 240
// target covers 48 x 80 processing pixels.
constexpr int W = 960, H = 540, SPRITE_W = 144, SPRITE_H = 240;

// A file that cannot be opened gives an empty vector and no error; the size checks in SetUp catch
// that.
std::vector<unsigned char> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// What the tracker thread reports, and a wait for the next processed frame.
struct Observed {
    // Guards the counter, the lists and the last result, which the tracker thread writes while the
    // test thread waits or reads.
    std::mutex mutex;
    std::condition_variable changed;
    // Counts the status callbacks, of which there is one for each processed frame.
    int frames = 0;
    std::vector<AutoTrackingStatus> statuses;
    // The number stored with a command is the count of frames finished when it was sent. A frame
    // is counted at its end, so this is the index of the frame still in progress and can be used
    // directly in the list of true positions.
    std::vector<std::pair<int, CameraSendParameter>> sent; // frame, record
    std::vector<CameraSendParameter> replied;
    PtzTrackerResult lastResult;
    // Needed by the frame callback to fetch the result. It is also a holder, so a test that sets
    // it keeps the tracker alive until the fixture goes.
    std::shared_ptr<IPtzTracker> tracker;

    // The predicate covers both a wake-up without cause and frames that finished before the wait
    // began. After 30 seconds the wait gives up and returns false, so a stuck tracker fails the
    // test rather than hanging it.
    bool waitFrames(int n) {
        std::unique_lock<std::mutex> lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return frames >= n; });
    }
};
// The status and camera callbacks carry no user pointer and find the current test's record through
// this one.
Observed* s_observed = nullptr;

void onFrame(void* user) {
    auto* o = static_cast<Observed*>(user);
    PtzTrackerResult r;
    // The result is fetched before the lock is taken, so this mutex is never held during a call
    // into the tracker.
    const bool ok = o->tracker->getResult(r);
    std::lock_guard<std::mutex> lock(o->mutex);
    if (ok)
        o->lastResult = r;
}
void onStatus(AutoTrackingStatus status) {
    {
        // The inner scope releases the mutex before the notification, so the woken test thread
        // does not run straight into a held lock.
        std::lock_guard<std::mutex> lock(s_observed->mutex);
        s_observed->statuses.push_back(status);
        // The status is stored and the frame counted under one lock, so a waiter that sees the new
        // count also finds its status.
        ++s_observed->frames;
    }
    s_observed->changed.notify_all();
}
void onSend(const CameraSendParameter& p) {
    std::lock_guard<std::mutex> lock(s_observed->mutex);
    // The stamp is read under the same lock that guards the counter.
    s_observed->sent.emplace_back(s_observed->frames, p);
}
// Receives the relative moves of the framing mode, whereas the drives of the tracking mode arrive
// in onSend.
void onReply(const CameraSendParameter& p) {
    std::lock_guard<std::mutex> lock(s_observed->mutex);
    s_observed->replied.push_back(p);
}

class PtzTrackerObject : public testing_support::TempRoot {
protected:
    std::vector<unsigned char> background = readFile(std::string(PTZ_TEST_VIDEO) + "/ring_background.rgba");
    std::vector<unsigned char> sprite = readFile(std::string(PTZ_TEST_VIDEO) + "/ring_target.rgba");
    // The tracker is given the addresses of these four buffers, so the vectors must not be resized
    // or replaced while its thread runs.
    std::vector<std::vector<unsigned char>> ring =
        std::vector<std::vector<unsigned char>>(4, std::vector<unsigned char>((size_t)W* H * 4));
    Observed observed;
    // Everything the tracker logs stays in the test.
    LogCapture log;

    void SetUp() override {
        // Eight background frames are expected. A missing file ends the test here, before
        // compose() could read past an empty vector.
        ASSERT_EQ(background.size(), (size_t)8 * W * H * 4);
        ASSERT_EQ(sprite.size(), (size_t)SPRITE_W * SPRITE_H * 4);
        s_observed = &observed;
    }
    // The callbacks use the pointer without a check, so the tracker thread must have been stopped
    // before a test ends.
    void TearDown() override { s_observed = nullptr; }

    // Frame i, the target centred at (cx, cy) full-size pixels, into ring buffer i & 3.
    void compose(int i, int cx, int cy) {
        // The low two bits pick the buffer: frame 5 goes into buffer 1. The frame number passed to
        // the tracker has to be the same one.
        std::vector<unsigned char>& f = ring[i & 3];
        const unsigned char* bg = &background[(size_t)(i % 8) * W * H * 4];
        // Copying the whole background first also wipes the target that an earlier frame left in
        // this buffer.
        std::copy(bg, bg + f.size(), f.begin());
        if (cx < 0)
            return;
        // The top left corner is half the target size away from the centre: for 600, 270 that is
        // 528, 150. Nothing is clipped, so the centre must leave room for the whole target.
        const int x0 = cx - SPRITE_W / 2, y0 = cy - SPRITE_H / 2;
        // Copied row by row because the lengths differ: a target row has 144 * 4 = 576 bytes, a
        // frame row 960 * 4 = 3840.
        for (int y = 0; y < SPRITE_H; ++y)
            std::copy(&sprite[(size_t)y * SPRITE_W * 4], &sprite[(size_t)(y + 1) * SPRITE_W * 4],
                      &f[((size_t)(y0 + y) * W + x0) * 4]);
    }

    PtzTrackerInitParam initParam() {
        PtzTrackerInitParam p;
        p.width = W;
        p.height = H;
        // The pitch is in bytes and leaves no padding between rows, in line with how compose()
        // writes the pixels.
        p.pitch = W * 4;
        p.bytePerPix = 4;
        // There are six inputs, and the ring is attached to number 5, which is also the input
        // selected by default. The other five stay empty.
        p.inBufArry.resize(6);
        for (auto& b : ring)
            p.inBufArry[5].push_back(b.data());
        p.inBuf.push_back(ring[0].data());
        return p;
    }

    // Hands frame i over and waits until the thread has processed it.
    void step(IPtzTracker& tracker, int i) {
        // The count is read before the frame is handed over. Read afterwards, it could already
        // include this frame, and the wait would then ask for one that never comes.
        int before;
        {
            std::lock_guard<std::mutex> lock(observed.mutex);
            before = observed.frames;
        }
        ASSERT_TRUE(tracker.sendInputDataReadyMessage(i, 0));
        ASSERT_TRUE(observed.waitFrames(before + 1)) << "frame " << i;
    }
};

// The back-end's template of a drive's direction (a negative tilt is up).
const unsigned char* templateOf(int pan, int tilt) {
    using namespace CameraProtocol;
    // The first index is the pan direction, left, none or right, and the second the tilt
    // direction, up, none or down.
    const unsigned char* const byDirection[3][3] = {
        {CAM_PanTiltUpLeft, CAM_PanTiltLeft, CAM_PanTiltDownLeft},
        {CAM_PanTiltUp, CAM_PanTiltStop, CAM_PanTiltDown},
        {CAM_PanTiltUpRight, CAM_PanTiltRight, CAM_PanTiltDownRight},
    };
    // The two comparisons give the sign as -1, 0 or 1, and adding one makes it an index. A pan of
    // 5 with a tilt of -2 picks row 2, column 0, which is up and right.
    return byDirection[(pan > 0) - (pan < 0) + 1][(tilt > 0) - (tilt < 0) + 1];
}

// Python's value of the relative move of a point, from the transcription of the conversions.
std::vector<int> pythonRelative(int type, int x, int y) {
    char command[512];
    std::snprintf(
        command, sizeof command,
        "cd '%s' && '%s' -c 'import visca_reference as r; print(*r.convert(%d, %d, %d, 320, 180, 1, 0, 0, "
        "1, 1, 150, 150, 50, 40, 20, 0, 0))'",
        PTZ_TEST_PY, PYTHON3, type, x, y);
    std::vector<int> values;
    // If the command cannot be started or prints nothing, the list stays empty, and the caller's
    // check of its length reports that.
    if (FILE* p = popen(command, "r")) {
        int v;
        // Reads integers until the output ends or something else turns up, such as the text of an
        // error.
        while (std::fscanf(p, "%d", &v) == 1)
            values.push_back(v);
        pclose(p);
    }
    return values;
}

TEST_F(PtzTrackerObject, FollowsATargetAndDrivesTheCameraTowardIt) {
    auto tracker = IPtzTracker::createInstance();
    auto user = IAutoTracking::createInstance();
    observed.tracker = tracker;
    // Both factories must return the same object. Its two interfaces may lie at different
    // addresses inside it, so the tracker's pointer is first cast across to the other interface
    // and the addresses are compared after that.
    EXPECT_EQ(static_cast<void*>(dynamic_cast<IAutoTracking*>(tracker.get())),
              static_cast<void*>(user.get()));
    PtzTrackerResult untouched;
    // A marker value: a getResult() that fails must leave the caller's structure alone.
    untouched.layerId = 77;
    EXPECT_FALSE(tracker->getResult(untouched));
    EXPECT_EQ(untouched.layerId, 77);

    auto camera = CameraControl::ICameraControl::createInstance();
    camera->setSettingParameter(CameraControl::CameraSettingParameter{0, 0, 1, 1, 150, 150, 150, 150});
    camera->setCallbackForVisca(onSend);
    camera->setCallbackForReplyVisca(onReply);

    // The parameters and the callbacks are set before the thread starts. Without the parameters
    // the start would be refused, as the life cycle test shows.
    tracker->setInitParam(initParam());
    tracker->setCallbackProcessFinished(onFrame, &observed);
    ASSERT_TRUE(user->setCallbackProcessFinished(onStatus));
    ASSERT_TRUE(user->initSetOffThread());
    ASSERT_TRUE(user->setTrackingMode(AUTO_TRACKING_MODE_TRACKING));
    // The 3 and the flag come back in each result below. The target size is in GUI units of ten
    // processing pixels, so 6.4 x 9.6 is 64 x 96.
    ASSERT_TRUE(user->setSettingParameter(AutoTrackingSettingParameter{3, true, 6.4f, 9.6f}));

    // The target starts 40 processing pixels right of the centre and moves left 4 full-size pixels a
    // frame until it rests at the centre.
    const int startX = 480 + 120, cy = 270;
    // GUI coordinates have their origin at the picture's centre: 600 / 3 = 200, 200 - 160 = 40,
    // and 40 / 10 = 4.0 units.
    ASSERT_TRUE(user->setStart((startX / 3 - 160) / 10.0f, 0.0f));
    std::vector<int> truth;
    for (int i = 0; i < 90; ++i) {
        // The target reaches the centre at frame 30, as 600 - 4 * 30 = 480, and the remaining 59
        // frames show it at rest.
        const int cx = std::max(480, startX - 4 * i);
        truth.push_back(cx);
        compose(i, cx, cy);
        step(*tracker, i);
        PtzTrackerResult r;
        ASSERT_TRUE(tracker->getResult(r));
        // The tolerance of 1.0 is ten processing pixels.
        EXPECT_NEAR(r.targetArea.centX, (cx / 3 - 160) / 10.0f, 1.0f) << i;
        EXPECT_NEAR(r.targetArea.centY, 0.0f, 1.0f) << i;
        EXPECT_EQ(r.layerId, 3);
        EXPECT_TRUE(r.is_display);
        // The search area is the range open to the centre: the picture's width of 320 / 10 = 32
        // units less one target width, 25.6 in all.
        EXPECT_FLOAT_EQ(r.searchArea.sizeX, 32.0f - 6.4f);
    }
    // The thread is stopped before the mutex is taken below. Its callbacks lock the same mutex, so
    // stopping it with the lock held could block both sides.
    ASSERT_TRUE(user->shutdown());

    std::lock_guard<std::mutex> lock(observed.mutex);
    // One status per frame, so none was skipped or handled twice.
    ASSERT_EQ(observed.statuses.size(), 90u);
    EXPECT_EQ(observed.statuses[0], AUTO_TRACKING_STATUS_SET_TARGET);
    EXPECT_EQ(observed.statuses[1], AUTO_TRACKING_STATUS_RUNNING);
    for (AutoTrackingStatus s : observed.statuses)
        EXPECT_NE(s, AUTO_TRACKING_STATUS_RUNNING_FAILURE);
    // Positive pan (a right turn) while the target is clearly right of the framing point, then one drive
    // at 0, 0 once it rests inside the zone, and nothing after it.
    ASSERT_FALSE(observed.sent.empty());
    int zeroDrives = 0, lastMoving = -1;
    for (size_t k = 0; k < observed.sent.size(); ++k) {
        const auto& [frame, record] = observed.sent[k];
        // In tracking mode the camera gets drives, which have command number 3 here.
        ASSERT_EQ(record.visca_command, 3);
        // The record is turned into the bytes for the camera and compared with the template that
        // fits the signs of its two speeds, so a swapped direction would show.
        const std::vector<unsigned char> bytes = viscatest::format(record);
        EXPECT_TRUE(
            viscatest::matchesTemplate(bytes, templateOf(record.drive_pan_speed, record.drive_tilt_speed)))
            << k;
        // The pan speed byte holds the magnitude and is never below 1, so a drive with a pan of 0
        // carries a 1 there. The direction is left to the template.
        EXPECT_EQ(bytes[4], std::max(1, std::abs(record.drive_pan_speed)));
        // Just the frames clearly right of the centre are checked for a right turn. Frame 14 has
        // 544 / 3 = 181 and is checked; frame 15 has 540 / 3 = 180 and no longer is.
        if (truth[frame] / 3 > 160 + 20) {
            EXPECT_GT(record.drive_pan_speed, 0) << "frame " << frame;
        }
        if (record.drive_pan_speed == 0 && record.drive_tilt_speed == 0)
            ++zeroDrives;
        else
            lastMoving = (int)k;
    }
    EXPECT_GT(observed.sent.front().second.drive_pan_speed, 0);
    EXPECT_EQ(zeroDrives, 1);
    // The last moving drive is followed by exactly one more record, the stop. With 12 records it
    // would be number 10, and 10 + 2 = 12.
    EXPECT_EQ(lastMoving + 2, (int)observed.sent.size());
    EXPECT_TRUE(observed.replied.empty());
    EXPECT_TRUE(log.contains("AUTO_TRACKING_STATUS_RUNNING"));
}

TEST_F(PtzTrackerObject, FramingModeSendsOneRelativeMove) {
    auto tracker = IPtzTracker::createInstance();
    auto user = IAutoTracking::createInstance();
    observed.tracker = tracker;
    auto camera = CameraControl::ICameraControl::createInstance();
    camera->setCallbackForVisca(onSend);
    camera->setCallbackForReplyVisca(onReply);
    tracker->setInitParam(initParam());
    // Here step() relies on the status callback alone, since that is the one that counts frames.
    ASSERT_TRUE(user->setCallbackProcessFinished(onStatus));
    ASSERT_TRUE(user->initSetOffThread());
    // Starts from the other mode, so reading FRAMING shows both that the value was written and
    // that framing is the default.
    AutoTrackingMode mode = AUTO_TRACKING_MODE_TRACKING;
    ASSERT_TRUE(user->getTrackingMode(mode));
    EXPECT_EQ(mode, AUTO_TRACKING_MODE_FRAMING);
    // (4, -3) GUI units: processing pixel (200, 120).
    ASSERT_TRUE(user->setStart(4.0f, -3.0f));
    compose(0, 600, 270);
    step(*tracker, 0);
    // The second frame gives the tracker a chance to send again; there must still be just one move
    // afterwards.
    compose(1, 600, 270);
    step(*tracker, 1);
    ASSERT_TRUE(user->shutdown());
    std::lock_guard<std::mutex> lock(observed.mutex);
    ASSERT_EQ(observed.replied.size(), 1u);
    const CameraSendParameter& r = observed.replied[0];
    // The relative move has command number 1 and arrives through the reply callback.
    EXPECT_EQ(r.visca_command, 1);
    // The expected numbers come from a separate implementation in Python, given the same
    // processing pixel.
    const std::vector<int> python = pythonRelative(4, 200, 120);
    // Five numbers are expected. This also catches a Python run that failed, before the first
    // three are used.
    ASSERT_EQ(python.size(), 5u);
    EXPECT_EQ(r.relative_pan_position, python[0]);
    EXPECT_EQ(r.relative_tilt_position, python[1]);
    EXPECT_EQ(r.relative_speed, python[2]);
    EXPECT_EQ(observed.statuses[0], AUTO_TRACKING_STATUS_SET_TARGET);
    EXPECT_TRUE(observed.sent.empty());
}

TEST_F(PtzTrackerObject, LifeCycleThroughBothFactories) {
    {
        // This holder is the only one, so the tracker is destroyed at the end of the block and the
        // next factory call begins with a new one that has no parameters.
        auto user = IAutoTracking::createInstance();
        // Without the initial parameters no thread is started, so the calls after it fail as well,
        // shutdown() included.
        EXPECT_FALSE(user->initSetOffThread());
        EXPECT_TRUE(log.contains("PtzTrackerInitParam does not set"));
        EXPECT_FALSE(user->setStart(0, 0));
        EXPECT_TRUE(log.contains("thread is not exist"));
        EXPECT_FALSE(user->shutdown());
    }
    EXPECT_TRUE(log.contains("ATRACK 001:Revision=(1.00)"));
    EXPECT_STREQ(IPtzTracker::getVersion(), "1.00");
    EXPECT_STREQ(IAutoTracking::getVersion(), "1.00");

    auto tracker = IPtzTracker::createInstance();
    auto user = IAutoTracking::createInstance();
    EXPECT_TRUE(log.contains("IAutoTracking::createInstance() share the existing instance"));
    EXPECT_EQ(tracker->getInterfaceVersion(), 1);
    tracker->setInitParam(initParam());
    AutoTrackingInitParameter init{};
    // The parameters have been handed over, but they can be read back just while a thread exists.
    EXPECT_FALSE(user->getInitParameter(init));
    ASSERT_TRUE(user->initSetOffThread());
    // A second start is reported as a success and logged; the running thread is kept.
    ASSERT_TRUE(user->initSetOffThread());
    EXPECT_TRUE(log.contains("thread is already exist"));
    ASSERT_TRUE(user->getInitParameter(init));
    EXPECT_EQ(init.max_number_of_particles, 511);
    EXPECT_EQ(init.processing_image_size_x, 320);

    // Set to a different input first, so that the 5 read below must have come from the tracker.
    AutoTrackingInputSource id = AUTO_TRACKING_INPUT_SOURCE_0;
    ASSERT_TRUE(user->getInputId(id));
    EXPECT_EQ(id, AUTO_TRACKING_INPUT_SOURCE_5);
    // Valid inputs are 0 to 5. One past either end is refused, and the selected input stays as it
    // was.
    EXPECT_FALSE(user->setInputId(static_cast<AutoTrackingInputSource>(6)));
    EXPECT_FALSE(user->setInputId(static_cast<AutoTrackingInputSource>(-1)));
    EXPECT_TRUE(log.contains("input_id is error"));
    ASSERT_TRUE(user->getInputId(id));
    EXPECT_EQ(id, AUTO_TRACKING_INPUT_SOURCE_5);
    EXPECT_TRUE(user->setInputId(AUTO_TRACKING_INPUT_SOURCE_2));
    ASSERT_TRUE(user->getInputId(id));
    EXPECT_EQ(id, AUTO_TRACKING_INPUT_SOURCE_2);

    AutoTrackingRunParameter run{};
    ASSERT_TRUE(user->getRunParameter(run));
    // Two values that differ from their defaults, so that the restart further down can show that
    // they are gone.
    run.th_frame_of_lost = 7;
    run.prediction_area_x = 3.2f;
    ASSERT_TRUE(user->setRunParameter(run));
    bool inside = false;
    ASSERT_TRUE(user->checkStartPosition(inside, 0, 0));
    EXPECT_TRUE(inside);
    // 15.9 units are 159 pixels, which puts the centre at 319, and half a target more is far
    // beyond the right edge.
    ASSERT_TRUE(user->checkStartPosition(inside, 15.9f, 0));
    EXPECT_FALSE(inside);

    // Stopped through the other interface on purpose: the calls through user that follow must see
    // the same tracker without a thread.
    ASSERT_TRUE(tracker->shutdown());
    // Clears the earlier messages, since the same text was already logged at the start of this
    // test.
    log.clear();
    EXPECT_FALSE(user->getRunParameter(run));
    EXPECT_TRUE(log.contains("PtzTrackerMain::getRunParameter()[30]: thread is not exist"));
    EXPECT_FALSE(tracker->sendInputDataReadyMessage(0, 0));
    PtzTrackerResult result;
    EXPECT_FALSE(tracker->getResult(result));
    EXPECT_FALSE(user->shutdown());

    // A new thread starts with the run and setting parameters at their defaults.
    ASSERT_TRUE(tracker->initSetOffThread());
    // The restart above needed no new setInitParam(), so the initial parameters survive a
    // shutdown. The run parameters do not: the 7 and the 3.2 set before are back at 60 and 1.6.
    ASSERT_TRUE(user->getRunParameter(run));
    EXPECT_EQ(run.th_frame_of_lost, 60);
    EXPECT_FLOAT_EQ(run.prediction_area_x, 1.6f);
    EXPECT_FLOAT_EQ(run.prediction_area_y, 0.2f);
    EXPECT_EQ(run.number_of_frame_interspace_for_longterm_background, 16);
    AutoTrackingSettingParameter setting{};
    ASSERT_TRUE(user->getSettingParameter(setting));
    EXPECT_FLOAT_EQ(setting.target_size_x, 6.4f);
    EXPECT_FALSE(setting.is_display_on);
    ASSERT_TRUE(user->shutdown());
}

// Both requests arrive before a frame is handed over and are seen together by the first one. The
// stop has to win whichever is looked at first, or the camera would be led by a start the user has
// withdrawn.
TEST_F(PtzTrackerObject, AStopWinsOverAStartInTheSameFrame) {
    auto tracker = IPtzTracker::createInstance();
    auto user = IAutoTracking::createInstance();
    observed.tracker = tracker;
    tracker->setInitParam(initParam());
    ASSERT_TRUE(user->setCallbackProcessFinished(onStatus));
    ASSERT_TRUE(user->initSetOffThread());
    ASSERT_TRUE(user->setTrackingMode(AUTO_TRACKING_MODE_TRACKING));
    ASSERT_TRUE(user->setStart(4.0f, 0.0f));
    ASSERT_TRUE(user->setStop());
    compose(0, 600, 270);
    step(*tracker, 0);
    PtzTrackerResult r;
    ASSERT_TRUE(tracker->getResult(r));
    // No target was taken up, so the result is the idle one with its rectangle at the picture's
    // centre.
    EXPECT_EQ(r.status, PTZ_TRACKER_STATUS_READY);
    EXPECT_FLOAT_EQ(r.targetArea.centX, 0.0f);
    ASSERT_TRUE(user->shutdown());
    std::lock_guard<std::mutex> lock(observed.mutex);
    EXPECT_EQ(observed.statuses[0], AUTO_TRACKING_STATUS_READY);
}

// The status callback has no user pointer, so the tracker it is to stop is kept here.
std::shared_ptr<IAutoTracking> s_selfStopping;
// Atomic, because the tracker thread writes it while the test thread polls it.
std::atomic<bool> s_stoppedInCallback{false};
void stopFromCallback(AutoTrackingStatus) {
    // This call runs on the very thread that it ends, so it has to return without waiting for that
    // thread.
    s_stoppedInCallback = s_selfStopping->shutdown();
}

// A holder may stop the tracker from its own callback, on the tracker thread: no self-join, no hang.
TEST_F(PtzTrackerObject, ShutdownFromTheStatusCallback) {
    auto tracker = IPtzTracker::createInstance();
    s_selfStopping = IAutoTracking::createInstance();
    tracker->setInitParam(initParam());
    ASSERT_TRUE(s_selfStopping->setCallbackProcessFinished(stopFromCallback));
    ASSERT_TRUE(s_selfStopping->initSetOffThread());
    compose(0, 600, 270);
    ASSERT_TRUE(tracker->sendInputDataReadyMessage(0, 0));
    // Two events are awaited: the callback's shutdown() has returned, and the thread has finalised
    // the algorithm on its way out. The second comes after the first, so the flag alone would be
    // too early for the checks below. The deadline bounds the polling.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    bool inside = false;
    // The thread finalises the tracking algorithm as it ends.
    while ((!s_stoppedInCallback || spotCheckStartPosition(&inside, 160, 90, 64, 96, 320, 180) == 0) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    EXPECT_TRUE(s_stoppedInCallback);
    EXPECT_EQ(spotCheckStartPosition(&inside, 160, 90, 64, 96, 320, 180), SPOT_RETURN_NOT_INITIALIZED);
    // The tracker still exists through its two holders but has no thread, so the request is
    // refused.
    EXPECT_FALSE(s_selfStopping->setStop());
    // A static holder would carry the tracker over into the following tests.
    s_selfStopping.reset();
}

// The renderer's thread keeps forwarding frames and reading the result while the GUI thread shuts the
// tracker down: no use of a freed tracker (run under ASan and TSan).
TEST_F(PtzTrackerObject, ShutdownWhileAnotherThreadForwardsFrames) {
    auto tracker = IPtzTracker::createInstance();
    auto user = IAutoTracking::createInstance();
    tracker->setInitParam(initParam());
    // The picture is written before any other thread runs, and from then on the buffers are just
    // read.
    compose(0, 600, 270);
    // Five rounds also test the restart on the same object, and give the two threads several
    // chances to meet at different points.
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(user->initSetOffThread());
        // The flag and the counter are shared by the two threads, hence atomic.
        std::atomic<bool> stop{false};
        std::atomic<int> forwarded{0};
        std::thread renderer([&] {
            PtzTrackerResult r;
            int i = 0;
            // The loop does not end with the tracker's thread: both calls have to go on failing
            // quietly until the test says stop.
            while (!stop) {
                if (tracker->sendInputDataReadyMessage(i++, 0))
                    ++forwarded;
                tracker->getResult(r);
            }
        });
        // Waits for 50 accepted frames, so the shutdown falls into a running stream and not before
        // its start.
        while (forwarded < 50)
            std::this_thread::yield();
        // The shutdown comes first and the stop flag after it. The other order would let the
        // forwarding end early, and the two would no longer overlap.
        EXPECT_TRUE(user->shutdown());
        stop = true;
        // The thread uses variables of this round by reference, so it must have ended before they
        // go out of scope.
        renderer.join();
    }
}

// The renderer hands every frame to the tracker whether or not tracking was ever started: a spell of
// frames without a thread logs its start and its end, not one line a frame.
TEST_F(PtzTrackerObject, FramesWithoutAThreadLogASpellNotALineAFrame) {
    // Collects the logged lines that contain the fragment, so that they can be counted as well as
    // read.
    const auto linesWith = [this](const std::string& fragment) {
        std::vector<std::string> found;
        for (const LoggedLine& l : log.lines())
            if (l.text.find(fragment) != std::string::npos)
                found.push_back(l.text);
        return found;
    };
    auto tracker = IPtzTracker::createInstance();
    tracker->setInitParam(initParam());
    PtzTrackerResult result;
    // The second round begins after a shutdown and expects the same numbers, so the count must
    // start again with each spell.
    for (int round = 0; round < 2; ++round) {
        log.clear();
        for (int i = 0; i < 600; ++i) {
            EXPECT_FALSE(tracker->sendInputDataReadyMessage(i, 0));
            EXPECT_FALSE(tracker->getResult(result));
        }
        // The first call without a thread is the one that logs, and here that is
        // sendInputDataReadyMessage(), whose name the line has to carry.
        const auto begun = linesWith("thread is not exist");
        ASSERT_EQ(begun.size(), 1u) << round;
        EXPECT_NE(begun[0].find("PtzTrackerMain::sendInputDataReadyMessage()"), std::string::npos)
            << begun[0];
        // The closing line must not appear while the spell is still going on.
        EXPECT_TRUE(linesWith("without a thread").empty());
        for (const LoggedLine& l : log.lines())
            EXPECT_EQ(l.priority, 6) << l.text;
        ASSERT_TRUE(tracker->initSetOffThread());
        const auto ended = linesWith("without a thread");
        // Starting a thread closes the spell. 600 rounds of two calls make the 1200 in the text,
        // so refused getResult() calls are counted too.
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_NE(ended[0].find("thread set off after 1200 calls without a thread"), std::string::npos)
            << ended[0];
        // Without this the next round would have a thread, and its calls would not be refused.
        ASSERT_TRUE(tracker->shutdown());
    }
    // A spell still going when the tracker goes ends with it.
    log.clear();
    EXPECT_FALSE(tracker->sendInputDataReadyMessage(0, 0));
    // This is the last holder, so the tracker is destroyed here and must write the closing line
    // itself. The text differs from that of a start, and a single call is written in the singular.
    tracker.reset();
    const auto released = linesWith("without a thread");
    ASSERT_EQ(released.size(), 1u);
    EXPECT_NE(released[0].find("tracker released after 1 call without a thread"), std::string::npos)
        << released[0];
}

} // namespace
