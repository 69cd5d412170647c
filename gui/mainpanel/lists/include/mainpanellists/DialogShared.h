// What the add-source and media-file dialogs share: the button skin and the OK looks, the painted
// background and list frame, and the place of a dialog centred over the main window.
#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;
class VXPushbutton;

namespace DialogShared {

extern const char* const kButtonSkin;
extern const char* const WIDGET_IMAGE;

void setOkEnabled(VXPushbutton* ok, bool on);
// The dialog's top left that puts its centre on the main window's (integer halves).
QPoint centredOver(const QWidget* mainWindow, const QWidget* dialog);
void paintBackground(QPainter* painter, const QRect& rect);
void drawWidgetFrame(const QRect* rect, QString names, QPainter* painter);

} // namespace DialogShared
