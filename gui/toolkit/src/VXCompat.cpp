/*
 * Switches off Qt's synthesis of mouse events from touches and of touches from mouse events.
 */
#include <vxtoolkit/VXCompat.h>

#include <QCoreApplication>

namespace vxcompat {

void prepareApplication() {
    QCoreApplication::setAttribute(Qt::AA_SynthesizeMouseForUnhandledTouchEvents, false);
    QCoreApplication::setAttribute(Qt::AA_SynthesizeTouchForUnhandledMouseEvents, false);
}

} // namespace vxcompat
