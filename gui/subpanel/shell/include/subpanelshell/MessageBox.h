// A diagnostic window that posts any catalogue message by its name through the message controller.
// Nothing in the sub panel opens it.
#pragma once

#include <payload/MessageNames.h>

#include <QMap>
#include <QString>
#include <QWidget>

class VXPushbutton;
class VXLineEdit;
class QLabel;

class MessageBox : public QWidget {
    Q_OBJECT
public:
    explicit MessageBox(QWidget* parent = nullptr);

    // The name after `name` in the tester's order: the next thousand after x074, and "ID_0001" with
    // *wrapped set past 3999.
    static QString nextName(const QString& name, const QMap<QString, int>& table, bool* wrapped = nullptr);
    QString currentText() const;
    void setCurrentText(const QString& text);

public slots:
    void slotOKButtonClick();
    void slotNextButtonClick();

private:
    void postProbes();

    QMap<QString, int> mTable;
    VXPushbutton* mOk = nullptr;
    VXPushbutton* mNext = nullptr;
    QLabel* mLabel = nullptr;
    VXLineEdit* mEdit = nullptr;
};
