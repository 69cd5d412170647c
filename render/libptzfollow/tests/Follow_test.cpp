// The tracking algorithm on the generated test video: a textured target moving sideways over a static
// cluttered background with fresh noise in every frame.
#include "TrackingTestSupport.h"

#include <cmath>
#include <sstream>

using ptztest::defaultInit;
using ptztest::defaultRun;

namespace {

// Frames are four bytes per pixel without row padding: 320 * 180 * 4 = 230400 bytes each.
constexpr int W = 320, H = 180;
constexpr size_t FRAME = (size_t)W * H * 4;

// The two pictures are read by the member initialisers before the constructor body parses the
// text. Pair n of truth is the target's centre in frame n.
struct Video {
    std::vector<unsigned char> follow = ptztest::readFile(std::string(PTZ_TEST_VIDEO) + "/follow.rgba");
    std::vector<unsigned char> background =
        ptztest::readFile(std::string(PTZ_TEST_VIDEO) + "/background.rgba");
    std::vector<std::pair<int, int>> truth;
    Video() {
        const std::vector<unsigned char> text =
            ptztest::readFile(std::string(PTZ_TEST_VIDEO) + "/follow.txt");
        std::istringstream in(std::string(text.begin(), text.end()));
        int x, y;
        // Reading stops at the first thing that is not a pair of integers, so a damaged text file
        // gives a short list. The first test checks the length.
        while (in >> x >> y)
            truth.emplace_back(x, y);
    }
    unsigned char* frame(int i) { return follow.data() + (size_t)i * FRAME; }
    // The background has 20 frames and is played in a loop: index 21 shows frame 1 again.
    unsigned char* backgroundFrame(int i) { return background.data() + (size_t)(i % 20) * FRAME; }
};

// The files are loaded on the first call and then shared by the tests of this program. The frames
// are handed out writable, so a test that changed one would change it for the tests after it.
Video& video() {
    static Video v;
    return v;
}

using PtzFollow = ptztest::TrackingState;

// Starts the tracker on the first frame's target as the tracker thread does.
void start() {
    const _SpotInitialParameter init = defaultInit();
    const _SpotRunParameter run = defaultRun();
    // The order is fixed: run parameters are refused before the initialisation, and a target is
    // refused before the run parameters. A failed assertion here leaves start() but not the test
    // that called it.
    ASSERT_EQ(spotInitialize(&init), SPOT_RETURN_OK);
    ASSERT_EQ(spotSetRunParameter(&run), SPOT_RETURN_OK);
    ASSERT_EQ(spotSetTarget(video().truth[0].first, video().truth[0].second), SPOT_RETURN_OK);
}

// Runs the whole video through the tracker and keeps one result per frame. It uses EXPECT, since a
// fatal assertion cannot be used in a function that returns a value.
std::vector<_SpotResult> followAll() {
    std::vector<_SpotResult> results;
    for (int i = 0; i < 300; ++i) {
        _SpotResult r{};
        EXPECT_EQ(spotExecute(&r, video().frame(i)), SPOT_RETURN_OK);
        results.push_back(r);
    }
    return results;
}

TEST_F(PtzFollow, StaysOnATargetMovingSideways) {
    // The lengths are checked first, because the loops below index both the video and the truth by
    // frame number without a bound of their own.
    ASSERT_EQ(video().follow.size(), 300 * FRAME);
    ASSERT_EQ(video().truth.size(), 300u);
    start();
    const std::vector<_SpotResult> results = followAll();
    // The frame that takes up the target reports a status of its own; tracking statuses start with
    // the second frame, hence the i > 0 below.
    EXPECT_EQ(results[0].status, SPOT_STATUS_SET_TARGET);
    double sum = 0, worst = 0;
    for (int i = 0; i < 300; ++i) {
        const _SpotResult& r = results[i];
        EXPECT_NE(r.status, SPOT_STATUS_RUNNING_FAILURE) << i;
        if (i > 0) {
            EXPECT_TRUE(r.status == SPOT_STATUS_RUNNING || r.status == SPOT_STATUS_RUNNING_CHANGING_POSTURE ||
                        r.status == SPOT_STATUS_RUNNING_LOST)
                << i;
        }
        // The distance is the straight line in pixels between the reported and the true centre. A
        // single frame may be 12 off, but the mean over the video has to stay within 6.
        const double d = std::hypot(r.x - video().truth[i].first, r.y - video().truth[i].second);
        EXPECT_LE(d, 12.0) << "frame " << i;
        sum += d;
        worst = std::max(worst, d);
        EXPECT_EQ(r.size_x, 64);
        // The rectangle is built around the centre from half the target size, 64 / 2 = 32 and 96 /
        // 2 = 48. Rows count downward, so the bottom is y plus 48.
        EXPECT_EQ(r.left, r.x - 32);
        EXPECT_EQ(r.bottom, r.y + 48);
    }
    EXPECT_LE(sum / 300, 6.0) << "worst " << worst;
}

TEST_F(PtzFollow, TheSameSeedGivesTheSameTrack) {
    start();
    const std::vector<_SpotResult> first = followAll();
    // The second run needs the starting state of the first. Finalising alone does not cover it:
    // the read positions in the random tables, the condition check's values and the C library's
    // generator are wound back separately.
    spotFinalize();
    particleFilterResetTablePositions();
    CheckTrackingRestoreDefaults();
    std::srand(1);
    start();
    const std::vector<_SpotResult> second = followAll();
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(first[i].status, second[i].status) << i;
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
    }
}

TEST_F(PtzFollow, AGoneTargetIsLostThenFailed) {
    start();
    _SpotResult r{};
    ASSERT_EQ(spotExecute(&r, video().frame(0)), SPOT_RETURN_OK);
    EXPECT_EQ(r.status, SPOT_STATUS_SET_TARGET);
    int firstLost = -1, firstFailure = -1;
    // From here on the target is missing from the picture while the tracker keeps searching for
    // it.
    for (int i = 1; i <= 200; ++i) {
        ASSERT_EQ(spotExecute(&r, video().backgroundFrame(i)), SPOT_RETURN_OK);
        if (r.status == SPOT_STATUS_RUNNING_LOST && firstLost < 0)
            firstLost = i;
        if (r.status == SPOT_STATUS_RUNNING_FAILURE && firstFailure < 0)
            firstFailure = i;
        // Once failure has been reported, no later background frame may bring the status back.
        if (firstFailure >= 0) {
            EXPECT_EQ(r.status, SPOT_STATUS_RUNNING_FAILURE) << i;
        }
    }
    ASSERT_GT(firstLost, 0);
    ASSERT_GT(firstFailure, firstLost);
    // Failed frames from the first lost one on: 60 unstable, 60 lost, then failure.
    EXPECT_EQ(firstFailure - firstLost, 120);
    // The flag follows the failure status. The count below stands at 121 although the loop goes on
    // to frame 200, because counting stops there. The gap of 120 above fits this: lost is reported
    // from failed frame 1, failure from failed frame 121.
    EXPECT_FALSE(spotGetSuccessFlag());
    EXPECT_EQ(CheckTrackingGetFailedFrameCount(), 121);
    // While lost the estimate holds where the target was.
    EXPECT_EQ(r.x, video().truth[0].first);
}

TEST_F(PtzFollow, ARefreshIntervalOfZeroNeverRefreshesTheLongTermBackground) {
    // Both intervals run the same 40 frames, so the one difference is the spacing. With 16 a
    // refresh falls due within them, which shows that the empty result for 0 comes from the
    // interval.
    for (int interval : {0, 16}) {
        // Ends the tracker of the previous round, so the samples counted below come from this
        // round alone.
        spotFinalize();
        start();
        ASSERT_EQ(spotSetNumberOfFrameInterspace(interval), SPOT_RETURN_OK);
        _SpotResult r{};
        for (int i = 0; i < 40; ++i)
            ASSERT_EQ(spotExecute(&r, video().frame(i)), SPOT_RETURN_OK);
        const LearningSamplesSet_t* background = DebugTrackerBasedOnLearningGetSampleSet(false);
        int existing = 0;
        // Adds up the flags of all slots. A slot that was never filled contributes nothing, so
        // zero means that no long-term sample was ever stored.
        for (int k = 0; k < background->longterm->max_number_of_samples; ++k)
            existing += background->longterm->samples[k].exists;
        if (interval == 0) {
            EXPECT_EQ(existing, 0);
        } else {
            EXPECT_GT(existing, 0);
        }
    }
}

TEST_F(PtzFollow, AnEstimateOutsideTheImageIsPulledOnePixelInside) {
    start();
    // A flat picture: no feature separates anything, every frame fails and the estimate falls back to
    // the previous centre, which is then clamped.
    std::vector<unsigned char> flat(FRAME, 128);
    _SpotResult r{};
    ASSERT_EQ(spotExecute(&r, video().frame(0)), SPOT_RETURN_OK);
    // The limits leave one pixel between the 64 x 96 rectangle and the border: x from 32 + 1 = 33
    // to 320 - 2 - 32 = 286, y from 48 + 1 = 49 to 180 - 2 - 48 = 130. Each row breaks one of
    // these four limits and keeps the other coordinate.
    struct {
        int x, y, expectX, expectY;
    } const cases[] = {
        {10, 90, 33, 90}, {315, 90, 320 - 2 - 32, 90}, {160, 5, 160, 49}, {160, 178, 160, 180 - 2 - 48}};
    for (const auto& c : cases) {
        // The tracker is called directly, below the spot API, so that the previous centre can be
        // chosen freely, even where the API would refuse a target.
        kvoRectanglePS_s32_t previous{c.x, c.y, 64, 96}, out{};
        const kvoImage_t* integral = DebugTrackerBasedOnLearningGetIntegralImage();
        // Just a header is created, and its data pointer is set to the vector's pixels. The vector
        // keeps ownership, so the header alone is released and the same pixels serve the next
        // case.
        kvoImage_t* frame = createKvoImageHeader(integral->width, integral->height, KVO_PIXEL_TYPE_U8RGBA);
        frame->data = flat.data();
        TrackerBasedOnLearningExecute(&out, frame, &previous);
        releaseKvoImageHeader(&frame);
        EXPECT_EQ(out.x, c.expectX);
        EXPECT_EQ(out.y, c.expectY);
    }
}

} // namespace
