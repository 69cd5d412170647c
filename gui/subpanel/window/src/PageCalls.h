// Calls and connections by name on pages that may be placeholders: a method or signal the page does not
// have is skipped quietly, so a view that has not landed yet changes nothing.
#pragma once

#include <QMetaObject>
#include <QObject>

namespace pagecall {

// True when the object has a method (slot, signal or invokable) of that signature, e.g. "resetTimer()".
bool has(const QObject* object, const char* signature);

// Calls the method of that signature when the object has it; true when it was called.
bool call(QObject* object, const char* signature, QGenericArgument a0 = QGenericArgument(nullptr),
          QGenericArgument a1 = QGenericArgument(nullptr), QGenericArgument a2 = QGenericArgument(nullptr),
          QGenericArgument a3 = QGenericArgument(nullptr));

// Connects by the SIGNAL()/SLOT() strings when both ends exist; true when connected.
bool connectIf(const QObject* sender, const char* signal, const QObject* receiver, const char* method);

// A pointer argument named by its declared type ("ISubUIAudioMixerController*"); the holder keeps the
// pointer alive for the call.
struct Pointer {
    Pointer(const char* type, const void* pointer) : type(type), value(pointer) {}
    QGenericArgument arg() const { return QGenericArgument(type, &value); }
    const char* type;
    const void* value;
};

} // namespace pagecall
