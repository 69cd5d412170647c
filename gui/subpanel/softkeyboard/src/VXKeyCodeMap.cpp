#include <softkeyboard/VXKeyCodeMap.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

namespace {
const char* const kCodeAndType = ":/SoftKeyBoard_Config/codeandtype";
const char* const kHalfToFull = ":/SoftKeyBoard_Config/halftofull";

// Every line of a table split at each tab, empty fields kept.
QList<QStringList> readTable(const char* path) {
    QList<QStringList> rows;
    QFile file(QString::fromLatin1(path));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.isEmpty())
            rows.append(line.split(QLatin1Char('\t'), Qt::KeepEmptyParts));
    }
    return rows;
}

// A text that does not parse counts as 0.
int hexField(const QStringList& row, int index) {
    QString text = row.value(index);
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        text = text.mid(2);
    bool ok = false;
    const int v = text.toInt(&ok, 16);
    return ok ? v : 0;
}

int decField(const QStringList& row, int index) {
    bool ok = false;
    const int v = row.value(index).toInt(&ok, 10);
    return ok ? v : 0;
}
} // namespace

VXKeyCodeMap::VXKeyCodeMap(QObject* parent) : QObject(parent) {
    setKeyCodeMap();
    setKeyTypeMap();
    setCodeTypeMap();
    setKeyHalfToFullMap();
}

void VXKeyCodeMap::setKeyCodeMap() {
    for (const QStringList& row : readTable(kCodeAndType))
        if (row.size() >= 3)
            m_keyCodeMap.insert(row[0], hexField(row, 1));
}

void VXKeyCodeMap::setKeyTypeMap() {
    for (const QStringList& row : readTable(kCodeAndType))
        if (row.size() >= 3)
            m_keyTypeMap.insert(row[0], decField(row, 2));
}

void VXKeyCodeMap::setCodeTypeMap() {
    for (const QStringList& row : readTable(kCodeAndType))
        if (row.size() >= 3)
            m_codeTypeMap.insert(hexField(row, 1), decField(row, 2));
}

void VXKeyCodeMap::setKeyHalfToFullMap() {
    for (const QStringList& row : readTable(kHalfToFull))
        if (row.size() >= 2)
            m_halfToFullMap.insert(row[0], row[1]);
}

int VXKeyCodeMap::getKeyCodeMap(const QString& character) const {
    return m_keyCodeMap.value(character, -1);
}

int VXKeyCodeMap::getKeyTypeMap(const QString& character) const {
    return m_keyTypeMap.value(character, -1);
}

int VXKeyCodeMap::getCodeTypeMap(int keySymbol) const {
    return m_codeTypeMap.value(keySymbol, -1);
}

QString VXKeyCodeMap::getKeyHalfToFullMap(const QString& character) const {
    return m_halfToFullMap.value(character);
}

bool LimitInfo::isLimitAlph(const QString& text) const {
    if (m_condition.isEmpty())
        return false;
    const QRegularExpression whole(QRegularExpression::anchoredPattern(m_condition));
    return !whole.match(text).hasMatch();
}
