#include <mainpanelshell/MainPanelViews.h>

namespace MainPanelViews {
namespace {
Maker gMakers[2];
} // namespace

void setMaker(Pane pane, Maker maker) {
    gMakers[pane] = std::move(maker);
}

Maker maker(Pane pane) {
    return gMakers[pane];
}

void clearMakers() {
    for (Maker& m : gMakers)
        m = nullptr;
}

} // namespace MainPanelViews
