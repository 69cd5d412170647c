// Touches for the text tools' pop-up lists. While a pop-up is open Qt hands touches to no widget
// at all (it would make mouse events of them instead, which the touch screen's set-up turns off),
// so the window-level touches are passed on here to the widget under the finger, as they reached
// it where pop-ups took touches: the list's rows, its scroll bar or frame, or the box itself. A
// touch anywhere else only closes the pop-up.
#pragma once

#include <QAbstractItemView>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace popuptouch {

// For an application-wide event filter: true when the event was a touch of the open pop-up's
// window level and has been dealt with. target keeps the widget the current touch began on;
// closeElsewhere runs for a touch begin outside the pop-up and the box.
bool route(QObject* obj, QEvent* e, QWidget* box, QAbstractItemView* view, QPointer<QWidget>& target,
           const std::function<void()>& closeElsewhere);

} // namespace popuptouch
