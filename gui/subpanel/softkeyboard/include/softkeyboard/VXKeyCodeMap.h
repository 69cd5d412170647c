// The keyboard's character tables, loaded from the compiled-in resources "codeandtype" (character,
// X key symbol, key type) and "halftofull" (half-width character, full-width form). A resource that
// cannot be read leaves its maps empty; lookups never insert.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class VXKeyCodeMap : public QObject {
public:
    explicit VXKeyCodeMap(QObject* parent = nullptr);

    // -1 (or the empty string) when the table has no such entry.
    int getKeyCodeMap(const QString& character) const;
    int getKeyTypeMap(const QString& character) const;
    int getCodeTypeMap(int keySymbol) const;
    QString getKeyHalfToFullMap(const QString& character) const;

private:
    void setKeyCodeMap();
    void setKeyTypeMap();
    void setCodeTypeMap();
    void setKeyHalfToFullMap();

    QMap<QString, int> m_keyCodeMap;
    QMap<QString, int> m_keyTypeMap;
    QMap<int, int> m_codeTypeMap;
    QMap<QString, QString> m_halfToFullMap;
};

// The client field's input restriction: a regular expression the whole text must match.
class LimitInfo {
public:
    LimitInfo() = default;
    void setLimitCondition(const QString& condition) { m_condition = condition; }
    QString limitCondition() const { return m_condition; }
    // True when a condition is set and the text does not match it as a whole.
    bool isLimitAlph(const QString& text) const;

private:
    QString m_condition;
};
