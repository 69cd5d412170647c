/*
 * Registers with Qt, once however often it is called, the type names that signal signatures spell
 * out.
 */
#include <titler/TextToolTypes.h>

#include <QList>

namespace texttools {
void registerTypes() {
    static const bool done = [] {
        qRegisterMetaType<int>("int_32");
        qRegisterMetaType<QList<int>>("QList<int_32>");
        qRegisterMetaType<TEdge>("TEdge");
        return true;
    }();
    (void)done;
}
} // namespace texttools
