#include <titlerapp/TitlerViews.h>

#include <QVariant>
#include <QWidget>

#include <map>
#include <string>

namespace {
std::map<std::string, TitlerViews::Maker>& makers() {
    static std::map<std::string, TitlerViews::Maker> table;
    return table;
}
} // namespace

namespace TitlerViews {

// A second maker under the same name replaces the first.
void setMaker(const char* name, Maker maker) {
    makers()[name] = std::move(maker);
}

Maker maker(const char* name) {
    auto it = makers().find(name);
    return it == makers().end() ? Maker() : it->second;
}

void clearMakers() {
    makers().clear();
}

bool isPlaceholder(const QWidget* widget) {
    return widget && widget->property("titlerViewPlaceholder").toBool();
}

} // namespace TitlerViews
