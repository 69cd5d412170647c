/*
 * Gives the dialogs a common look: button and frame picture names, the OK button's states, a
 * centred position and two ways of painting a nine-piece picture. The functions keep no state and
 * work only on what the caller passes in. paintBackground stretches its edge and middle pieces to
 * fit, while drawWidgetFrame repeats them at their own size and takes its pieces from a list of
 * names such as WIDGET_IMAGE.
 */
#include <mainpanellists/DialogShared.h>

#include <vxtoolkit/VXButtons.h>

#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

namespace DialogShared {

// A group name, then left, center and right pieces for rest, pressed and disabled, then the same
// nine for the selected look: 19 fields. The literals join without a gap, so a break inside a name
// must add no character.
const char* const kButtonSkin =
    "MainButtons:Button_48_Rest_Left:Button_48_Rest_Center:Button_48_Rest_Right:Button_48_Pressed_Left:"
    "Button_48_Pressed_Center:Button_48_Pressed_Right:Button_48_Disabled_Left:Button_48_Disabled_Center:"
    "Button_48_Disabled_Right:Button_48selected_Rest_Left:Button_48selected_Rest_Center:Button_48selected_"
    "Rest_"
    "Right:Button_48selected_Pressed_Left:Button_48selected_Pressed_Center:Button_48selected_Pressed_Right:"
    "Button_48selected_Disabled_Left:Button_48selected_Disabled_Center:Button_48selected_Disabled_Right";

// The order is upper, bottom, middle, and drawWidgetFrame relies on it by index: 0 to 2, 3 to 5, 6
// to 8. The space ending each of the first two literals matters; without one, two names fuse, only
// eight remain and no frame is drawn.
const char* const WIDGET_IMAGE =
    "Pane_Tab/Pane_2_Upper_Left Pane_Tab/Pane_2_Upper_Center Pane_Tab/Pane_2_Upper_Right "
    "Pane_Tab/Pane_2_Bottom_Left Pane_Tab/Pane_2_Bottom_Center Pane_Tab/Pane_2_Bottom_Right "
    "Pane_Tab/Pane_2_Middle_Left Pane_Tab/Pane_2_Middle_Center Pane_Tab/Pane_2_Middle_Right";

// Enabling, button picture and text colour are set separately, so all three change together here.
void setOkEnabled(VXPushbutton* ok, bool on) {
    ok->setEnabled(on);
    ok->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    ok->setStyleSheet(on ? "color:rgb(0,0,0)" : "color:rgb(40,40,40)");
}

QPoint centredOver(const QWidget* mainWindow, const QWidget* dialog) {
    // Without a main window the dialog's present position comes back, so moving it there changes
    // nothing. Otherwise, a window at x 100 and 1000 wide with a dialog 400 wide gives 100 + 500 -
    // 200 = 400.
    if (!mainWindow)
        return dialog->pos();
    return QPoint(mainWindow->x() + mainWindow->width() / 2 - dialog->width() / 2,
                  mainWindow->y() + mainWindow->height() / 2 - dialog->height() / 2);
}

// Only the size of r counts; painting starts at the painter's origin, wherever r lies.
void paintBackground(QPainter* p, const QRect& r) {
    const QString base = ":/Dialog/Dialog_base_";
    QPixmap ul(base + "Upper_Left"), uc(base + "Upper_Center"), ur(base + "Upper_Right");
    QPixmap ml(base + "Middle_Left"), mc(base + "Middle_Center"), mr(base + "Middle_Right");
    QPixmap bl(base + "Bottom_Left"), bc(base + "Bottom_Center"), br(base + "Bottom_Right");
    const int W = r.width(), H = r.height();
    p->drawPixmap(QRect(0, 0, ul.width(), ul.height()), ul);
    p->drawPixmap(QRect(ul.width(), 0, W - ul.width() - ur.width(), uc.height()), uc);
    p->drawPixmap(QRect(W - ur.width(), 0, ur.width(), uc.height()), ur);
    // The middle row starts below uc but its height is reckoned from ul, so the rows meet only
    // when the upper pieces are equally high. With H 300, ul 40 and bl 60, midH is 200.
    const int midY = uc.height(), midH = H - ul.height() - bl.height();
    p->drawPixmap(QRect(0, midY, ml.width(), midH), ml);
    p->drawPixmap(QRect(ml.width(), midY, W - ml.width() - mr.width(), midH), mc);
    p->drawPixmap(QRect(W - mr.width(), midY, mr.width(), midH), mr);
    const int botY = H - bl.height();
    p->drawPixmap(QRect(0, botY, bl.width(), bl.height()), bl);
    p->drawPixmap(QRect(bl.width(), botY, W - bl.width() - br.width(), bl.height()), bc);
    p->drawPixmap(QRect(W - br.width(), botY, br.width(), bl.height()), br);
}

void drawWidgetFrame(const QRect* rect, QString names, QPainter* p) {
    const QStringList list = names.split(' ');
    // The pieces are read by fixed index, so fewer than nine names draw nothing. split keeps empty
    // parts: a doubled space would count as a name and shift the later ones.
    if (list.size() < 9 || !rect)
        return;
    QPixmap img[9];
    for (int i = 0; i < 9; ++i)
        img[i] = QPixmap(":/" + list[i]);
    const int x = rect->x(), y = rect->y(), w = rect->width(), h = rect->height();
    // A piece without width or height would never advance the tiling.
    for (const QPixmap& m : img)
        if (m.width() <= 0 || m.height() <= 0)
            return;
    // L is where the right corner starts. With w 100 and pieces 10, 30 and 10 wide, L is 90 and
    // tiles go at 10, 40 and 70; the last runs to 100, and the corner is drawn over it afterwards.
    const int L = w - img[2].width();
    p->drawPixmap(x, y, img[0]);
    for (int c = img[0].width(); c <= L; c += img[1].width())
        p->drawPixmap(x + c, y, img[1]);
    p->drawPixmap(x + L, y, img[2]);
    const int R = w - img[8].width(), B = h - img[3].height();
    // The side pieces advance by the centre piece's height, which keeps them level with the centre
    // tiles drawn next.
    for (int d = img[0].height(); d <= B; d += img[7].height()) {
        p->drawPixmap(x, y + d, img[6]);
        p->drawPixmap(x + R, y + d, img[8]);
    }
    for (int c = img[6].width(); c <= R; c += img[7].width())
        for (int d = img[0].height(); d <= B; d += img[7].height())
            p->drawPixmap(x + c, y + d, img[7]);
    // The bottom row comes after the middle, so it is painted over middle tiles that ran past B.
    const int Y = y + h - img[3].height(), V = w - img[5].width();
    p->drawPixmap(x, Y, img[3]);
    p->drawPixmap(x + V, Y, img[5]);
    for (int c = img[3].width(); c <= V; c += img[4].width())
        p->drawPixmap(x + c, Y, img[4]);
}

} // namespace DialogShared
