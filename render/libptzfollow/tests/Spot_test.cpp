// The spot API's return codes and checks, the object-tracking layer and the condition check.
#include "TrackingTestSupport.h"

#include <cstring>

using ptztest::defaultInit;
using ptztest::defaultRun;

namespace {

using PtzSpotApi = ptztest::TrackingState;

// Walks through the states of the API in order: not initialised, initialised without run
// parameters, and ready without a target.
TEST_F(PtzSpotApi, RefusesWhatItCannotRun) {
    _SpotResult untouched;
    // Filling the result with a pattern makes any write by a refused call visible to the byte
    // comparison further down.
    std::memset(&untouched, 0x5A, sizeof untouched);
    _SpotResult result = untouched;
    std::vector<unsigned char> frame(320 * 180 * 4, 0);
    EXPECT_EQ(spotExecute(&result, frame.data()), SPOT_RETURN_NOT_INITIALIZED);
    EXPECT_EQ(spotSetTarget(160, 90), SPOT_RETURN_NOT_INITIALIZED);
    // The state is checked before the argument: the null pointer is reported as such just once the
    // API is initialised, as the same call shows below.
    EXPECT_EQ(spotSetRunParameter(nullptr), SPOT_RETURN_NOT_INITIALIZED);
    EXPECT_EQ(spotInitialize(nullptr), SPOT_RETURN_NULL_ARGUMENT);

    const _SpotInitialParameter init = defaultInit();
    ASSERT_EQ(spotInitialize(&init), SPOT_RETURN_OK);
    EXPECT_EQ(spotExecute(&result, frame.data()), SPOT_RETURN_NO_RUN_PARAMETER);
    // This covers both refused calls so far, since both were given the same result object.
    EXPECT_EQ(std::memcmp(&result, &untouched, sizeof result), 0);
    EXPECT_EQ(spotSetTarget(160, 90), SPOT_RETURN_NO_RUN_PARAMETER);
    EXPECT_EQ(spotSetRunParameter(nullptr), SPOT_RETURN_NULL_ARGUMENT);
    const _SpotRunParameter run = defaultRun();
    ASSERT_EQ(spotSetRunParameter(&run), SPOT_RETURN_OK);
    EXPECT_EQ(spotExecute(nullptr, frame.data()), SPOT_RETURN_NULL_ARGUMENT);
    EXPECT_EQ(spotExecute(&result, nullptr), SPOT_RETURN_NULL_ARGUMENT);
    // Without a target the result is READY at the image centre.
    ASSERT_EQ(spotExecute(&result, frame.data()), SPOT_RETURN_OK);
    // The rectangle is already that of the run parameters' target size: 160 - 32 = 128 on the left
    // and 90 + 48 = 138 at the bottom.
    EXPECT_EQ(result.status, SPOT_STATUS_READY);
    EXPECT_EQ(result.x, 160);
    EXPECT_EQ(result.y, 90);
    EXPECT_EQ(result.left, 128);
    EXPECT_EQ(result.bottom, 138);
}

// One set of initial parameters with the code that spotInitialize must return for it.
struct InitCase {
    const char* name;
    _SpotInitialParameter init;
    int expected;
};

TEST_F(PtzSpotApi, InitialisationCodes) {
    // Takes the default parameters, lets the given function change them and returns the copy, so a
    // row of the table shows just what differs from the defaults.
    auto with = [](auto change) {
        _SpotInitialParameter p = defaultInit();
        change(p);
        return p;
    };
    // The rows come in pairs around a limit where there is one: 1920 x 1080 and 512 particles are
    // accepted, one more of either is not.
    const InitCase cases[] = {
        {"defaults", defaultInit(), SPOT_RETURN_OK},
        {"full HD", defaultInit(1920, 1080), SPOT_RETURN_OK},
        {"one column too wide", defaultInit(1921, 1080), SPOT_RETURN_IMAGE_SIZE_ERROR},
        {"one row too high", defaultInit(1920, 1081), SPOT_RETURN_IMAGE_SIZE_ERROR},
        {"negative width", defaultInit(-1, 180), SPOT_RETURN_IMAGE_SIZE_ERROR},
        {"512 particles", with([](auto& p) { p.max_number_of_particles = 512; }), SPOT_RETURN_OK},
        {"513 particles", with([](auto& p) { p.max_number_of_particles = 513; }),
         SPOT_RETURN_PARTICLE_COUNT_ERROR},
        {"negative particles", with([](auto& p) { p.max_number_of_particles = -1; }),
         SPOT_RETURN_PARTICLE_COUNT_ERROR},
        {"no target samples", with([](auto& p) {
             // All three kinds of target samples are set to zero at once; the row says nothing
             // about a single kind being zero.
             p.max_number_of_target_initial_samples = p.max_number_of_target_longterm_samples =
                 p.max_number_of_target_shortterm_samples = 0;
         }),
         SPOT_RETURN_SAMPLE_COUNT_ERROR},
        {"no background samples", with([](auto& p) {
             // Missing background samples are reported with the feature count code, unlike missing
             // target samples. A caller that tells the codes apart relies on this difference.
             p.max_number_of_background_initial_samples = p.max_number_of_background_longterm_samples =
                 p.max_number_of_background_shortterm_samples = 0;
         }),
         SPOT_RETURN_FEATURE_COUNT_ERROR},
        {"negative pool", with([](auto& p) { p.max_number_of_feature_in_pool = -1; }),
         SPOT_RETURN_FEATURE_COUNT_ERROR},
        {"negative selection", with([](auto& p) { p.max_number_of_selected_features = -1; }),
         SPOT_RETURN_FEATURE_COUNT_ERROR},
    };
    // Finalising after each row, refused ones included, gives the next row an uninitialised API to
    // start from.
    for (const auto& c : cases) {
        EXPECT_EQ(spotInitialize(&c.init), c.expected) << c.name;
        spotFinalize();
    }
    // The spot API has no argument for the mode, so this code is reached through the layer below
    // it, with a value cast into the enumeration.
    EXPECT_EQ(objectTrackingInitialize(320, 180, (KVO_TRACKING_MODE)2, 511, 13, 13, 13, 25, 80, 25, 600, 30),
              SPOT_RETURN_MODE_ERROR);
}

TEST_F(PtzSpotApi, RunParameterAndTargetChecks) {
    const _SpotInitialParameter init = defaultInit();
    ASSERT_EQ(spotInitialize(&init), SPOT_RETURN_OK);
    // Each case starts again from the defaults and breaks a single field, so the returned code
    // belongs to that field.
    _SpotRunParameter run = defaultRun();
    run.prediction_area_x = -1;
    EXPECT_EQ(spotSetRunParameter(&run), SPOT_RETURN_PREDICTION_AREA_ERROR);
    run = defaultRun();
    // 0x800000 is the first value above the prediction area's limit of 0x7FFFFF.
    run.prediction_area_y = 0x800000;
    EXPECT_EQ(spotSetRunParameter(&run), SPOT_RETURN_PREDICTION_AREA_ERROR);
    run = defaultRun();
    // The picture is 180 rows high, so a target of 181 rows cannot fit at any position.
    run.target_size_y = 181;
    EXPECT_EQ(spotSetRunParameter(&run), SPOT_RETURN_TARGET_SIZE_ERROR);
    run = defaultRun();
    // A frame may not select more new features than the 30 that can be selected at all.
    run.max_number_of_new_select_features_per_frame = 31;
    EXPECT_EQ(spotSetRunParameter(&run), SPOT_RETURN_FEATURE_COUNT_ERROR);
    run = defaultRun();
    ASSERT_EQ(spotSetRunParameter(&run), SPOT_RETURN_OK);

    // Five pixels are too few in either direction; six fit.
    EXPECT_EQ(spotSetTargetSize(5, 96), SPOT_RETURN_TARGET_SIZE_ERROR);
    EXPECT_EQ(spotSetTargetSize(64, 5), SPOT_RETURN_TARGET_SIZE_ERROR);
    EXPECT_EQ(spotSetTargetSize(6, 6), SPOT_RETURN_OK);
    // The layer stores the size without the check that the spot function makes, which brings a
    // size of 5 as far as spotSetTarget. There it is refused with the position code although the
    // position is fine.
    objectTrackingSetTargetSize(5, 96);
    EXPECT_EQ(spotSetTarget(160, 90), SPOT_RETURN_TARGET_POSITION_ERROR);
    // Puts a usable size back, since the positions below are worked out for 64 x 96.
    ASSERT_EQ(spotSetTargetSize(64, 96), SPOT_RETURN_OK);

    // The left and top edges belong to the picture, while the right and bottom ones must stay
    // below its size. 32 - 32 = 0 is accepted and 288 + 32 = 320 is not, while 287 + 32 = 319 is.
    // In the same way 48 - 48 = 0 fits at the top and 132 + 48 = 180 does not at the bottom.
    struct {
        const char* name;
        int x, y, expected;
    } const targets[] = {
        {"touching the right edge", 320 - 32, 90, SPOT_RETURN_TARGET_POSITION_ERROR},
        {"one pixel inside the right edge", 320 - 33, 90, SPOT_RETURN_OK},
        {"touching the left edge", 32, 90, SPOT_RETURN_OK},
        {"past the left edge", 31, 90, SPOT_RETURN_TARGET_POSITION_ERROR},
        {"touching the bottom edge", 160, 180 - 48, SPOT_RETURN_TARGET_POSITION_ERROR},
        {"touching the top edge", 160, 48, SPOT_RETURN_OK},
    };
    for (const auto& t : targets)
        EXPECT_EQ(spotSetTarget(t.x, t.y), t.expected) << t.name;

    // A single negative component is enough for a refusal, whichever of the two it is.
    EXPECT_EQ(spotSetInsideDistanceForNegativeSample(-1, 0), SPOT_RETURN_DISTANCE_ERROR);
    EXPECT_EQ(spotSetOutSideDistanceForPositiveSample(0, -1), SPOT_RETURN_DISTANCE_ERROR);
    EXPECT_EQ(spotSetOutSideDistanceForPositiveSample(4, 4), SPOT_RETURN_OK);
    EXPECT_EQ(spotSetMaxNumberOfNewSelectedFeatures(-1), SPOT_RETURN_FEATURE_COUNT_ERROR);
    // A value equal to the number of selectable features is still accepted; 31 was refused above.
    EXPECT_EQ(spotSetMaxNumberOfNewSelectedFeatures(30), SPOT_RETURN_OK);

    _SpotParameter all{};
    // Reads both halves back, the values given at the initialisation and the run values as the
    // setters have left them.
    ASSERT_EQ(spotGetParameter(&all), SPOT_RETURN_OK);
    EXPECT_EQ(all.initial.max_number_of_particles, 511);
    EXPECT_EQ(all.run.target_size_x, 64);
    // The run copy of new features and of the prediction area is updated before their checks.
    EXPECT_EQ(all.run.max_number_of_new_select_features_per_frame, 30);
    // The six counts come back through pointers, initial, long-term and short-term for the target
    // and then the same three for the background.
    int ti, tl, ts, bi, bl, bs;
    ASSERT_EQ(spotGetMaxNumberOfSamples(&ti, &tl, &ts, &bi, &bl, &bs), SPOT_RETURN_OK);
    EXPECT_EQ(ti, 13);
    EXPECT_EQ(tl, 13);
    EXPECT_EQ(ts, 13);
    EXPECT_EQ(bi, 25);
    EXPECT_EQ(bl, 80);
    EXPECT_EQ(bs, 25);
}

TEST_F(PtzSpotApi, SetTargetPrintsTheCentreAndTheSize) {
    const _SpotInitialParameter init = defaultInit();
    const _SpotRunParameter run = defaultRun();
    ASSERT_EQ(spotInitialize(&init), SPOT_RETURN_OK);
    ASSERT_EQ(spotSetRunParameter(&run), SPOT_RETURN_OK);
    ::testing::internal::CaptureStdout();
    // The capture starts after the set-up calls, so it holds the output of this one call. The size
    // printed is the one from the run parameters.
    EXPECT_EQ(spotSetTarget(100, 70), SPOT_RETURN_OK);
    // The text is compared in full, so a changed space or line break in the output fails the test.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "center_x ,y:100 70\nsize_x ,y:64 96\n");
}

// Position, target size and image size are all passed in, so the question can be answered without
// run parameters or a target.
TEST_F(PtzSpotApi, CheckStartPositionAsksOnlyForInitialisation) {
    bool inside = true;
    EXPECT_EQ(spotCheckStartPosition(&inside, 160, 90, 64, 96, 320, 180), SPOT_RETURN_NOT_INITIALIZED);
    const _SpotInitialParameter init = defaultInit();
    ASSERT_EQ(spotInitialize(&init), SPOT_RETURN_OK);
    EXPECT_EQ(spotCheckStartPosition(&inside, 160, 90, 64, 96, 320, 180), SPOT_RETURN_OK);
    EXPECT_TRUE(inside);
    // The return code says whether the question could be answered, and the flag holds the answer.
    // 288 + 32 = 320 is just outside, so the call succeeds with false.
    EXPECT_EQ(spotCheckStartPosition(&inside, 288, 90, 64, 96, 320, 180), SPOT_RETURN_OK);
    EXPECT_FALSE(inside);
    // Here the left and top edges both fall on 0, which still counts as inside.
    EXPECT_EQ(spotCheckStartPosition(&inside, 32, 48, 64, 96, 320, 180), SPOT_RETURN_OK);
    EXPECT_TRUE(inside);
}

// In this mode the layer answers for itself: setters and actions return 0 without checking their
// arguments, and nothing is allocated.
TEST_F(PtzSpotApi, ModeOneDoesNothing) {
    ASSERT_EQ(
        objectTrackingInitialize(320, 180, KVO_TRACKING_MODE_NONE, 511, 13, 13, 13, 25, 80, 25, 600, 30), 0);
    // The null image is accepted because no step in this mode looks at it.
    EXPECT_EQ(objectTrackingExecute(nullptr, KVO_TRACKING_EXECUTE_STATUS_START), 0);
    EXPECT_EQ(objectTrackingGetTrackingCondition(), 0);
    EXPECT_EQ(objectTrackingGetNumberOfParticles(), 0);
    // The same negative area would be an error in learning mode.
    EXPECT_EQ(objectTrackingSetPredictionArea(-1, -1), 0);
    EXPECT_EQ(DebugGetAddressParticles(), nullptr);
    int x, y;
    // The centre is worked out from the image size given at the initialisation, so it is available
    // without a tracker.
    objectTrackingGetTargetCenterPosition(&x, &y);
    EXPECT_EQ(x, 160);
    EXPECT_EQ(y, 90);
    objectTrackingFinalize();
}

// The layer carries the learning tracker's values in mode 0 and leaves them alone in mode 1; the spot
// setters reach the tracker through it.
TEST_F(PtzSpotApi, ObjectTrackingLayerCarriesTheLearningTrackersValues) {
    // The tracker's settings outlive a single initialisation, so the values found here are kept
    // for the comparisons below. The two distances are also written back at the end.
    const kvoSize2D_s32_t inside = TrackerBasedOnLearningGetInsideDistanceForNegativeSample();
    const kvoSize2D_s32_t outside = TrackerBasedOnLearningGetOutSideDistanceForPositiveSample();
    const int unstable = TrackerBasedOnLearningGetThFrameOfUnstable();
    const float success = TrackerBasedOnLearningGetForceSuccessLikelihood();

    ASSERT_EQ(
        objectTrackingInitialize(320, 180, KVO_TRACKING_MODE_NONE, 511, 13, 13, 13, 25, 80, 25, 600, 30), 0);
    // Adding an offset to the current value makes sure that a setter reaching the tracker by
    // mistake would change it.
    EXPECT_EQ(objectTrackingSetThFrameOfUnstable(unstable + 9), 0);
    EXPECT_EQ(objectTrackingSetForceSuccessLikelihood(success + 0.5f), 0);
    // No distance error is returned, as the call ends before the tracker's check. The same kind of
    // value is refused further down in learning mode.
    EXPECT_EQ(objectTrackingSetInsideDistanceForNegativeSample(-1, -1), 0);
    EXPECT_EQ(TrackerBasedOnLearningGetThFrameOfUnstable(), unstable);
    EXPECT_EQ(TrackerBasedOnLearningGetForceSuccessLikelihood(), success);
    // The getters return zero in this mode and do not pass on the tracker's values.
    EXPECT_EQ(objectTrackingGetThFrameOfUnstable(), 0);
    EXPECT_EQ(objectTrackingGetMinVarLikelihood(), 0.0f);
    // Starting from -1 shows that the function really writes its zeros.
    int x = -1, y = -1;
    objectTrackingGetProcessingImageSize(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);

    const _SpotInitialParameter init = defaultInit();
    // Initialising through the spot API replaces the mode without a finalise in between, and from
    // here on the same setters reach the tracker.
    ASSERT_EQ(spotInitialize(&init), SPOT_RETURN_OK);
    // Each row holds a setter of the layer, the layer's getter and the tracker's own getter, so a
    // value is written once and read at both levels.
    struct {
        const char* name;
        int (*set)(float);
        float (*layer)();
        float (*tracker)();
    } const likelihoods[] = {
        {"force success", objectTrackingSetForceSuccessLikelihood, objectTrackingGetForceSuccessLikelihood,
         TrackerBasedOnLearningGetForceSuccessLikelihood},
        {"max mean", objectTrackingSetMaxMeanLikelihood, objectTrackingGetMaxMeanLikelihood,
         TrackerBasedOnLearningGetMaxMeanLikelihood},
        {"min var", objectTrackingSetMinVarLikelihood, objectTrackingGetMinVarLikelihood,
         TrackerBasedOnLearningGetMinVarLikelihood},
    };
    for (const auto& l : likelihoods) {
        // Adds the row's name to the failures in this loop body, which would otherwise all point
        // at the same lines.
        SCOPED_TRACE(l.name);
        // 0.375 is 384 / 1024, so it passes through the Q10 storage without loss and can be
        // compared exactly.
        EXPECT_EQ(l.set(0.375f), 0);
        EXPECT_EQ(l.tracker(), 0.375f);
        EXPECT_EQ(l.layer(), 0.375f);
    }
    EXPECT_EQ(objectTrackingSetThFrameOfUnstable(7), 0);
    EXPECT_EQ(TrackerBasedOnLearningGetThFrameOfUnstable(), 7);
    // This one enters a level higher, through the spot API, and is read back from the layer.
    EXPECT_EQ(spotSetThFrameOfLost(8), SPOT_RETURN_OK);
    EXPECT_EQ(objectTrackingGetThFrameOfLost(), 8);
    EXPECT_EQ(objectTrackingSetInsideDistanceForNegativeSample(-1, 0), SPOT_RETURN_DISTANCE_ERROR);
    EXPECT_EQ(objectTrackingSetInsideDistanceForNegativeSample(3, 4), SPOT_RETURN_OK);
    // The values are those of the accepted call; the refused one before it left nothing behind.
    objectTrackingGetInsideDistanceForNegativeSample(&x, &y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 4);
    objectTrackingGetProcessingImageSize(&x, &y);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 180);
    EXPECT_EQ(objectTrackingGetMaxNumberOfFeatureInPool(), 600);
    EXPECT_EQ(objectTrackingGetMaxNumberOfSelectedFeatures(), 30);

    // Puts the distances back, so that later tests in this process do not inherit 3, 4.
    TrackerBasedOnLearningSetInsideDistanceForNegativeSample(inside);
    TrackerBasedOnLearningSetOutSideDistanceForPositiveSample(outside);
}

// Runs of FAILED frames, with or without one good frame before the last.
TEST_F(PtzSpotApi, FailedRunsTurnUnstableThenLostThenFailure) {
    // The rows sit on both sides of the two limits: up to 60 failed frames is unstable, 61 to 120
    // is lost and from 121 on is failure. The last number is the count that the check reports
    // afterwards.
    struct {
        int failed;
        TRACKING_CONDITION plain;
        int heldCount;
    } const runs[] = {
        {60, TRACKING_CONDITION_UNSTABLE, 60},  {61, TRACKING_CONDITION_LOST, 61},
        {120, TRACKING_CONDITION_LOST, 120},    {121, TRACKING_CONDITION_FAILURE, 121},
        {130, TRACKING_CONDITION_FAILURE, 121},
    };
    for (const auto& r : runs) {
        CheckTrackingConditionReset();
        TRACKING_CONDITION c = TRACKING_CONDITION_STABLE;
        for (int i = 0; i < r.failed; ++i)
            c = CheckTrackingCondition(TRACKING_FRAME_CONDITION_FAILED);
        EXPECT_EQ(c, r.plain) << r.failed;
        // The count stops at 121, one past the second limit, so a run of 130 also reports 121 and
        // a long failure cannot make the counter overflow.
        EXPECT_EQ(CheckTrackingGetFailedFrameCount(), r.heldCount) << r.failed;
        // Unstable and lost still count as success; failure alone does not.
        EXPECT_EQ(isCheckTrackingSuccess(c), r.plain != TRACKING_CONDITION_FAILURE);

        // One good frame in the run starts the count again.
        CheckTrackingConditionReset();
        // The last frame of the run is replaced by a good one. In the longest row failure has
        // already been reached by then, after 129 failed frames.
        for (int i = 0; i < r.failed - 1; ++i)
            CheckTrackingCondition(TRACKING_FRAME_CONDITION_FAILED);
        // A changed posture counts as a good frame. It leads straight back to stable from any of
        // the conditions, failure included, so nothing is latched at this level.
        EXPECT_EQ(CheckTrackingCondition(TRACKING_FRAME_CONDITION_CHANGING_POSTURE),
                  TRACKING_CONDITION_STABLE);
        // The next failed frame is number one of a new run, which shows that the good frame
        // cleared the count and not just the condition.
        EXPECT_EQ(CheckTrackingCondition(TRACKING_FRAME_CONDITION_FAILED), TRACKING_CONDITION_UNSTABLE)
            << r.failed;
    }
}

TEST_F(PtzSpotApi, FirstFramesAfterAStartAreForcedToSuccess) {
    // The forced period is counted from this reset, so the frame numbers below start at zero.
    CheckTrackingConditionReset();
    // A high likelihood sets the running mean; a much lower one afterwards fails, but not while forced.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(CheckEstimatePositionStatusOfLikelihood(60000), TRACKING_FRAME_CONDITION_SUCCESS);
    for (int i = 10; i < 60; ++i)
        EXPECT_EQ(CheckEstimatePositionStatusOfLikelihood(100), TRACKING_FRAME_CONDITION_SUCCESS) << i;
    // Each of the 60 calls was counted, the forced ones included. The drop from 60000 to 100
    // inside that period was still reported as success.
    EXPECT_EQ(CheckTrackingGetFrameCount(), 60);
    // These frames lie past the forced period. They bring the running mean up again, so that the
    // following drop is judged against a high mean.
    for (int i = 0; i < 100; ++i)
        EXPECT_NE(CheckEstimatePositionStatusOfLikelihood(60000), TRACKING_FRAME_CONDITION_FAILED);
    // The same likelihood of 100 that was let through before now fails, as it lies far below the
    // mean.
    EXPECT_EQ(CheckEstimatePositionStatusOfLikelihood(100), TRACKING_FRAME_CONDITION_FAILED);
    // A likelihood not above 0 fails outright and counts no frame.
    const int frames = CheckTrackingGetFrameCount();
    // Zero is sorted out before the statistics, so such a frame neither shortens the forced period
    // nor moves the mean.
    EXPECT_EQ(CheckEstimatePositionStatusOfLikelihood(0), TRACKING_FRAME_CONDITION_FAILED);
    EXPECT_EQ(CheckTrackingGetFrameCount(), frames);
    // The mean never climbs above its ceiling, the variance never falls below its floor.
    for (int i = 0; i < 200; ++i)
        CheckEstimatePositionStatusOfLikelihood(500000);
    // In Q10 the ceiling of 102400 is 100.0 and the floor of 51 is about 0.05. The 200 equal
    // inputs push toward both at once: the mean rises and the variance shrinks.
    EXPECT_LE(CheckTrackingGetMeanQ10(), 102400);
    EXPECT_GE(CheckTrackingGetVarianceQ10(), 51);
}

TEST_F(PtzSpotApi, LikelihoodSettersKeepQ10) {
    // 20.0 is a whole number of 1024ths, so it comes back exactly.
    TrackerBasedOnLearningSetForceSuccessLikelihood(20.0f);
    EXPECT_EQ(TrackerBasedOnLearningGetForceSuccessLikelihood(), 20.0f);
    TrackerBasedOnLearningSetMinVarLikelihood(0.05f);
    // 0.05 * 1024 = 51.2 is stored as 51, so the getter returns about 0.0498. Code that compares a
    // value it has just set must allow for this step.
    EXPECT_FLOAT_EQ(TrackerBasedOnLearningGetMinVarLikelihood(), 51.0f / 1024.0f);
    TrackerBasedOnLearningSetSigmaGainForAddSample(3);
    EXPECT_EQ(TrackerBasedOnLearningGetSigmaGainForAddSample(), 3);
}

} // namespace
