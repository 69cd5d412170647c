// The four event types with which the add-source and media-file dialogs turn the main window's dark
// mask on and off. The main window compares event types with these numbers, so they are used as they
// stand and never asked of QEvent::registerEventType, which hands out another number when one is taken.
#pragma once

#include <QEvent>

namespace DialogMaskEvents {
constexpr QEvent::Type kSourceMaskShow = static_cast<QEvent::Type>(1150);
constexpr QEvent::Type kSourceMaskHide = static_cast<QEvent::Type>(1151);
constexpr QEvent::Type kMediaMaskShow = static_cast<QEvent::Type>(1152);
constexpr QEvent::Type kMediaMaskHide = static_cast<QEvent::Type>(1153);
} // namespace DialogMaskEvents
