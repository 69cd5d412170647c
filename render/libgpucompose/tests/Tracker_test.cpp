// The tracker's result as the two tracking boxes of the NEXT output: the target box coloured by the
// tracking status and outlined in black, the search area in red, both shown only while the tracker
// asks for display.
#include <gpucompose/GPURenderer.h>

#include <gtest/gtest.h>

namespace {

using Core = GPURenderer::GPURenderer;

// One status number with the line colour expected for it, in levels from 0 to 1: 0.7019608 is 179
// / 255 and 0.8627451 is 220 / 255.
struct StatusCase {
    int status;
    float r, g, b;
};

class TrackerBoxes : public ::testing::TestWithParam<StatusCase> {};

TEST_P(TrackerBoxes, StatusGivesTheTargetColour) {
    const StatusCase& c = GetParam();
    PtzTracker::PtzTrackerResult result;
    result.status = static_cast<PtzTracker::PtzTrackerStatus>(c.status);
    result.is_display = true;
    // The order is centre x, centre y, width, height. All eight numbers of the two areas differ,
    // so a swapped field or a swapped box shows up.
    result.targetArea = {1.5f, -2.0f, 4.0f, 3.0f};
    result.searchArea = {-1.0f, 0.5f, 8.0f, 6.0f};
    // The caller provides both boxes, target first and search area second; the function fills them
    // in place.
    std::vector<RenderObjectBox::BoxParam> boxes(2, RenderObjectBox::BoxParam{});
    // Set to a recognisable value beforehand, so the later check can tell "left alone" from
    // "reset".
    boxes[0].line.lineType = RenderObjectBox::LINE_STIPPLE;
    Core::fillAutoTrackingBoxes(result, boxes);

    const auto& t = boxes[0];
    EXPECT_TRUE(t.enable);
    EXPECT_TRUE(t.isBorder);
    EXPECT_FLOAT_EQ(c.r, t.line.r);
    EXPECT_FLOAT_EQ(c.g, t.line.g);
    EXPECT_FLOAT_EQ(c.b, t.line.b);
    EXPECT_FLOAT_EQ(1.0f, t.line.a);
    EXPECT_FLOAT_EQ(2.0f, t.line.lineWidth);
    EXPECT_EQ(RenderObjectBox::LINE_STIPPLE, t.line.lineType) << "line types are left as they were";
    EXPECT_FLOAT_EQ(0.0f, t.border.r + t.border.g + t.border.b);
    EXPECT_FLOAT_EQ(1.0f, t.border.a);
    EXPECT_FLOAT_EQ(4.0f, t.border.lineWidth);
    EXPECT_FLOAT_EQ(1.5f, t.centX);
    EXPECT_FLOAT_EQ(-2.0f, t.centY);
    EXPECT_FLOAT_EQ(4.0f, t.sizeX);
    EXPECT_FLOAT_EQ(3.0f, t.sizeY);

    // The search box has fixed colours: its expected values do not come from the case, so they
    // must hold for every status.
    const auto& s = boxes[1];
    EXPECT_TRUE(s.enable);
    EXPECT_FALSE(s.isBorder);
    EXPECT_FLOAT_EQ(1.0f, s.line.r);
    EXPECT_FLOAT_EQ(0.0f, s.line.g);
    EXPECT_FLOAT_EQ(0.0f, s.line.b);
    EXPECT_FLOAT_EQ(1.0f, s.line.a);
    EXPECT_FLOAT_EQ(2.0f, s.line.lineWidth);
    EXPECT_FLOAT_EQ(-1.0f, s.centX);
    EXPECT_FLOAT_EQ(0.5f, s.centY);
    EXPECT_FLOAT_EQ(8.0f, s.sizeX);
    EXPECT_FLOAT_EQ(6.0f, s.sizeY);
}

// Statuses 2 and 3 give green, 4 yellow and 5 red. The rest, 0, 1, 6 and 7, share the same grey,
// so a new status colour needs its row changed here.
INSTANTIATE_TEST_SUITE_P(Statuses, TrackerBoxes,
                         ::testing::Values(StatusCase{0, 0.7019608f, 0.7019608f, 0.7019608f},
                                           StatusCase{1, 0.7019608f, 0.7019608f, 0.7019608f},
                                           StatusCase{2, 0, 1, 0}, StatusCase{3, 0, 1, 0},
                                           StatusCase{4, 1, 0.8627451f, 0}, StatusCase{5, 1, 0, 0},
                                           StatusCase{6, 0.7019608f, 0.7019608f, 0.7019608f},
                                           StatusCase{7, 0.7019608f, 0.7019608f, 0.7019608f}));

TEST(TrackerBoxesHidden, NoDisplayDisablesBothBoxesWhateverTheStatus) {
    for (int status = 0; status <= 5; ++status) {
        PtzTracker::PtzTrackerResult result;
        result.status = static_cast<PtzTracker::PtzTrackerStatus>(status);
        result.is_display = false;
        std::vector<RenderObjectBox::BoxParam> boxes(2, RenderObjectBox::BoxParam{});
        // Both boxes start enabled, so the function has to write false itself; leaving hidden
        // boxes unchanged would keep the last tracking result on the picture.
        boxes[0].enable = boxes[1].enable = true;
        Core::fillAutoTrackingBoxes(result, boxes);
        EXPECT_FALSE(boxes[0].enable) << status;
        EXPECT_FALSE(boxes[1].enable) << status;
    }
}

} // namespace
