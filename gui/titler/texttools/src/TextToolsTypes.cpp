/*
 * Makes the panel's value types known to Qt by name, once per process, so queued connections can
 * carry them.
 */
#include <titler/TextToolsTypes.h>

namespace texttools {
void registerTextToolTypes() {
    static const bool done = [] {
        qRegisterMetaType<int_32>("int_32");
        qRegisterMetaType<QList<int_32>>("QList<int_32>");
        qRegisterMetaType<TEdge>("TEdge");
        return true;
    }();
    (void)done;
}
} // namespace texttools
