// The message records as Qt signal arguments.
#pragma once

#include <payload/MessageDefine.h>

#include <QMetaType>

Q_DECLARE_METATYPE(MessageDefine::tagMessageParam)
Q_DECLARE_METATYPE(MessageDefine::tagCloseParam)

namespace mainpanel {
// Registers the records for queued connections; any number of calls.
void registerMessageTypes();
} // namespace mainpanel
