// The vocabulary of the main panel's message boxes: the text catalogue of the main window, the default
// box type of each message, the log texts of the errors, the box types' looks and the close types'
// names. The identifiers themselves are MessageDef::Message_ID (payload), shared by every process.
#pragma once

#include <payload/MessageDefine.h>

#include <QMap>
#include <QString>
#include <QStringList>

namespace mainpanel {

// The main window's catalogue: identifier to (identifier text, title, text), each translated in the
// context "MainWindow" by the application's current translator. Built anew for every shown message.
QMap<int, QStringList> buildMessageText();

// Default box type of each identifier as decimal text (the message controller's table).
QMap<int, QString> buildBoxTypeMap();

// The errors' log texts ("3001, Importing has been canceled...").
QMap<int, QString> buildLogMap();

// The name a close type has in the close log ("Ok", "Yes", ...; "Unknow" for any other value).
QString closeTypeName(int closeType);

// Queue class of a box type: 0 information, 1 confirmation, 2 warning, 3 error; -1 for none.
enum QueueClass { QUEUE_INFORMATION = 0, QUEUE_CONFIRMATION = 1, QUEUE_WARNING = 2, QUEUE_ERROR = 3 };
int queueClassOf(int boxType);

// The looks of a box type shown by the common routine.
struct BoxLook {
    const char* caption;
    const char* icon;     // style sheet of the message-type icon
    QStringList buttons;  // in the order they are added (source texts)
    const char* fallback; // the reply when no message dialog is current any more
};
// False for the box types without a common routine (1, 14, 15 and unknown ones).
bool boxLook(int boxType, BoxLook* look);

// The progress and waiting messages, whose repeated entries go with the first close.
bool isProgressMessage(int id);

} // namespace mainpanel
