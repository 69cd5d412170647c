// Operation-log lines of the toolkit: caller text is passed as an argument, never as a format.
#pragma once

#include <cmnfw/ILogManager.h>

#include <QObject>
#include <QString>
#include <QTextStream>

namespace vxlog {

inline void userOperate(const char* module, int code, const QString& text) {
    LOG_USER_OPERATE(module, code, "%s", text.toUtf8().constData());
}

// An address as a text stream prints a pointer.
inline QString address(const void* p) {
    QString s;
    QTextStream(&s) << p;
    return s;
}

inline QString className(const QObject* obj) {
    return obj ? QString::fromLatin1(obj->metaObject()->className()) : QString();
}

inline QString objectName(const QObject* obj) {
    return obj ? obj->objectName() : QString();
}

} // namespace vxlog
