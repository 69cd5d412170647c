/*
 * Builds a button with a fixed picture inside a new 270 by 44 area, handed back through the area
 * argument. The button lets mouse events through, so presses reach that larger area instead.
 */
#include <mainpaneloptions/PaneReturnButton.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXWidgets.h>

VXPushbutton* makePaneReturnButton(QWidget* pane, const QString& skin, VXVidodWidget*& area) {
    area = new VXVidodWidget(pane);
    area->setFixedSize(270, 44);
    area->move(3, 2);
    area->setVidodRect(QRect(0, 0, 270, 144));
    auto* button = new VXPushbutton(skin, area);
    button->setAttribute(Qt::WA_AcceptTouchEvents, false);
    button->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    button->setFixedSize(70, 38);
    button->changeButtonState(BUTTON_STATE_REST);
    button->setImage(QStringLiteral(":/Parts_004_B"));
    button->move(1, 3);
    return button;
}
