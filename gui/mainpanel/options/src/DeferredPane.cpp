#include <mainpaneloptions/DeferredPane.h>

void DeferredPane::ensureBuilt() {
    if (built)
        return;
    // Marked first: what the build calls on the pane takes the widgets' way.
    built = true;
    build();
}

// Every show comes here (show(), setHidden(false), a parent's show of a child not hidden by hand), so
// the widgets exist before the pane is first drawn or laid out.
void DeferredPane::setVisible(bool visible) {
    if (visible)
        ensureBuilt();
    QWidget::setVisible(visible);
}
