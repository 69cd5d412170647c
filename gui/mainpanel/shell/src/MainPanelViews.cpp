#include <mainpanelshell/MainPanelViews.h>

#include <map>

namespace MainPanelViews {
namespace {
std::map<int, Maker> gMakers;
} // namespace

void setMaker(Pane pane, Maker maker) {
    gMakers[pane] = std::move(maker);
}

Maker maker(Pane pane) {
    auto it = gMakers.find(pane);
    return it == gMakers.end() ? Maker() : it->second;
}

void clearMakers() {
    gMakers.clear();
}

} // namespace MainPanelViews
