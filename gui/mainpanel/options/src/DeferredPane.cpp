#include <mainpaneloptions/DeferredPane.h>

#include <cmnfw/ILogManager.h>

#include <QElapsedTimer>

#include <syslog.h>

void DeferredPane::ensureBuilt() {
    if (built)
        return;
    // Marked first: what the build calls on the pane takes the widgets' way.
    built = true;
    QElapsedTimer clock;
    clock.start();
    build();
    LOG_EVENT(LOG_INFO, "[OptionPane]", 200, "%s made its widgets in %.1f ms", metaObject()->className(),
              clock.nsecsElapsed() / 1e6);
}

// Every show comes here (show(), setHidden(false), the show of a parent whose child was never shown or
// hidden by hand; one shown by hand was built then), so the widgets exist before the pane is first laid
// out or drawn.
void DeferredPane::setVisible(bool visible) {
    if (visible)
        ensureBuilt();
    QWidget::setVisible(visible);
}
