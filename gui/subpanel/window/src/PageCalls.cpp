/*
 * Looks a signature up in an object's meta-object and, only when it is found there, calls the
 * method or makes the connection. Otherwise the caller just gets false.
 */
#include "PageCalls.h"

#include <QByteArray>

namespace pagecall {

bool has(const QObject* object, const char* signature) {
    if (!object || !signature)
        return false;
    return object->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature).constData()) >= 0;
}

bool call(QObject* object, const char* signature, QGenericArgument a0, QGenericArgument a1,
          QGenericArgument a2, QGenericArgument a3) {
    if (!has(object, signature))
        return false;
    QByteArray name(signature);
    // invokeMethod() takes the bare name, so "resetTimer()" is cut at the bracket to "resetTimer";
    // the arguments' type names then pick the overload.
    name.truncate(name.indexOf('('));
    return QMetaObject::invokeMethod(object, name.constData(), Qt::DirectConnection, a0, a1, a2, a3);
}

bool connectIf(const QObject* sender, const char* signal, const QObject* receiver, const char* method) {
    if (!sender || !receiver || !signal || !method || !*signal || !*method)
        return false;
    // SIGNAL() and SLOT() put a code digit before the signature: 2 for a signal, 1 for a slot.
    const QByteArray signalSig = QMetaObject::normalizedSignature(signal + 1);
    const QByteArray methodSig = QMetaObject::normalizedSignature(method + 1);
    if (sender->metaObject()->indexOfSignal(signalSig.constData()) < 0)
        return false;
    const QMetaObject* r = receiver->metaObject();
    // A leading 2 means the receiving end is itself a signal, as when one page's signal is
    // re-emitted by another.
    const int index =
        method[0] == '2' ? r->indexOfSignal(methodSig.constData()) : r->indexOfMethod(methodSig.constData());
    if (index < 0)
        return false;
    return QObject::connect(sender, signal, receiver, method);
}

} // namespace pagecall
