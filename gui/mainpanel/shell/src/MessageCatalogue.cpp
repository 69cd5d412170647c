/*
 * Turns one compiled-in message table into the lookup maps for message texts, box types and log
 * texts, each keyed by message id. The three build functions walk the table independently and
 * share no state; each call returns a new map, and where two rows carry the same id the later one
 * wins. Texts are translated while the map is being built, so a map made before a language change
 * keeps the old language until it is built again. The other functions are stateless lookups that
 * take a box type, a close type or a message id and have a defined answer for unknown values.
 */
#include <mainpanelshell/MessageCatalogue.h>

#include <QCoreApplication>

namespace mainpanel {

namespace {

// Rows are filled by position from the included data, so changing the order of these fields means
// changing each row there. The log text is read only for rows marked as logged.
struct Entry {
    const char* group;
    int id;
    const char* number; // "-": the untranslated texts of message 137
    int box;
    bool logged;
    const char* logText;
};

const Entry kEntries[] = {
#include "MessageCatalogueData.inc"
};

// The temporary UTF-8 array lives until the call returns, which keeps the pointer valid. A key
// without a translation comes back unchanged, so the raw key then shows as the text.
QString translate(const QString& key) {
    return QCoreApplication::translate("MainWindow", key.toUtf8().constData());
}

} // namespace

QMap<int, QStringList> buildMessageText() {
    QMap<int, QStringList> map;
    for (const Entry& e : kEntries) {
        const QString number = QString::fromLatin1(e.number);
        // These rows have no number to build keys from; they get fixed texts and must skip the key
        // lookup below.
        if (number == QLatin1String("-")) {
            map.insert(e.id, {QStringLiteral("30XX"), QStringLiteral("Device check"),
                              QStringLiteral("Write Error!")});
            continue;
        }
        QString idKey = QStringLiteral("ID_") + number + QStringLiteral("_MessageID");
        // Two messages use a shorter key, without the suffix, for their identifier text. Their
        // title and text keys are still built from the number.
        if (e.id == MessageDef::MSG_0031)
            idKey = QStringLiteral("ID_0031");
        else if (e.id == MessageDef::MSG_1026)
            idKey = QStringLiteral("ID_1026");
        // The order is identifier, title, text, and readers depend on these positions.
        map.insert(e.id, {translate(idKey),
                          translate(QStringLiteral("ID_") + number + QStringLiteral("_MessageTitle")),
                          translate(QStringLiteral("ID_") + number + QStringLiteral("_MessageText"))});
    }
    return map;
}

// The box type is stored as decimal text, 13 as "13", so it has to be converted back before it
// goes to queueClassOf() or boxLook().
QMap<int, QString> buildBoxTypeMap() {
    QMap<int, QString> map;
    for (const Entry& e : kEntries)
        map.insert(e.id, QString::number(e.box));
    return map;
}

// An id missing from this map is a message that is not logged.
QMap<int, QString> buildLogMap() {
    QMap<int, QString> map;
    for (const Entry& e : kEntries)
        if (e.logged)
            map.insert(e.id, QString::fromUtf8(e.logText));
    return map;
}

QString closeTypeName(int closeType) {
    static const char* const kNames[] = {"NoButton", "Ok",   "Yes",       "YesToAll", "No",    "NoToAl",
                                         "Retry",    "Skip", "SkipToAll", "Shutdown", "Cancel"};
    // The upper bound is the last index of kNames, which runs from NoButton at 0 to Cancel at 10.
    // A name added there needs this bound raised too.
    if (closeType < 0 || closeType > 10)
        return QStringLiteral("Unknow");
    return QString::fromLatin1(kNames[closeType]);
}

int queueClassOf(int boxType) {
    switch (boxType) {
    case 0:
    case 1:
    case 14:
    case 15:
        return QUEUE_INFORMATION;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    // Out of numeric order but a confirmation, in agreement with the look boxLook() gives it.
    case 12:
        return QUEUE_CONFIRMATION;
    case 8:
    case 9:
    case 10:
    case 11:
        return QUEUE_WARNING;
    case 13:
        return QUEUE_ERROR;
    default:
        return -1;
    }
}

// Returns whether the type has a look; pass null to ask only that. Types 1, 14 and 15 have a queue
// class above but get false here.
bool boxLook(int boxType, BoxLook* look) {
    static const char* const kInfo = "QWidget{ border-image : url(:/ErrorMsgType/Msg_info)}";
    static const char* const kConfirm = "QWidget{ border-image : url(:/ErrorMsgType/Msg_confirm)}";
    static const char* const kWarn = "QWidget{ border-image : url(:/ErrorMsgType/Msg_warn)}";
    static const char* const kError = "QWidget{ border-image : url(:/ErrorMsgType/Msg_error)}";
    BoxLook l;
    switch (boxType) {
    case 0:
        l = {"Information", kInfo, {"OK"}, "OK"};
        break;
    case 2:
        l = {"Confirmation", kConfirm, {"No", "Yes"}, "No"};
        break;
    case 3:
        l = {"Confirmation", kConfirm, {"Cancel", "OK"}, "Cancel"};
        break;
    case 4:
        l = {"Confirmation", kConfirm, {"Cancel", "Shutdown"}, "Cancel"};
        break;
    case 5:
        l = {"Confirmation", kConfirm, {"Cancel", "No", "Yes"}, "Cancel"};
        break;
    case 6:
        l = {"Confirmation", kConfirm, {"Cancel", "Skip", "Yes"}, "Cancel"};
        break;
    case 7:
        l = {"Confirmation", kConfirm, {"Cancel", "All Skip", "Skip", "All Yes", "Yes"}, "Cancel"};
        break;
    case 8:
        l = {"Warning", kWarn, {"OK"}, "OK"};
        break;
    case 9:
        l = {"Warning", kWarn, {"Cancel", "Skip"}, "Cancel"};
        break;
    case 10:
        l = {"Warning", kWarn, {"Cancel", "All Skip", "Skip"}, "Cancel"};
        break;
    case 11:
        l = {"Warning", kWarn, {"Cancel", "Retry"}, "Cancel"};
        break;
    case 12:
        l = {"Confirmation", kConfirm, {"Cancel", "Yes"}, "Cancel"};
        break;
    case 13:
        l = {"Error", kError, {"OK"}, "OK"};
        break;
    default:
        return false;
    }
    // Written only after a match, so the caller's object stays as it was for an unknown type.
    if (look)
        *look = l;
    return true;
}

bool isProgressMessage(int id) {
    switch (id) {
    case 51:
    case 52:
    case 61:
    case 138:
    case 139:
    case 140:
    case 151:
    case 156:
    case 160:
    case 162:
    case 163:
    case 175:
        return true;
    default:
        return false;
    }
}

} // namespace mainpanel
