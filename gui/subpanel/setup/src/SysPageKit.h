// The look and the small habits the network, date/time and language pages share: skins, the pane
// frame painted once, the touch lock of an open list, field and Apply looks, message posting and the
// operation log. Internal to the setup library.
#pragma once

#include <subpanelshell/SubMessageController.h>

#include <cmnfw/ILogManager.h>
#include <vxlock/APPEventFilter.h>
#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXCombobox.h>
#include <vxtoolkit/VXLineEdit.h>

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSignalBlocker>
#include <QString>
#include <QStringList>

namespace setuppage {

inline const char* fieldSkin() {
    return "TextField:Textbox_Editable_Left:Textbox_Editable_Center:Textbox_Editable_Right:"
           "Textbox_Readonly_Left:Textbox_Readonly_Center:Textbox_Readonly_Right:Textbox_Disable_Left:"
           "Textbox_Disable_Center:Textbox_Disable_Right";
}

// The SubButtons skin of a button height ("38" or "48"): the left, centre and right images of the rest,
// pressed and disabled looks, then (withSelected) the same three looks selected.
inline QString buttonSkin(const char* size, bool withSelected = true) {
    QStringList names{QStringLiteral("SubButtons")};
    for (const char* selected : {"", "selected"})
        for (const char* look : {"Rest", "Pressed", "Disabled"})
            for (const char* side : {"Left", "Center", "Right"})
                if (withSelected || !*selected)
                    names << QStringLiteral("Button_%1%2_%3_%4")
                                 .arg(QLatin1String(size), QLatin1String(selected), QLatin1String(look),
                                      QLatin1String(side));
    return names.join(QLatin1Char(':'));
}

// A nine-slice frame of the pane images ("Pane_1" or "Pane_2"): corners at the corners, edges tiled
// between them, the middle tiled over the inside.
inline void paintPane(QPainter& p, const QRect& r, const QString& pane) {
    auto img = [&](const char* part) {
        return QPixmap(QStringLiteral(":/Pane_Tab/%1_%2").arg(pane, QLatin1String(part)));
    };
    const QPixmap ul = img("Upper_Left"), uc = img("Upper_Center"), ur = img("Upper_Right");
    const QPixmap ml = img("Middle_Left"), mc = img("Middle_Center"), mr = img("Middle_Right");
    const QPixmap bl = img("Bottom_Left"), bc = img("Bottom_Center"), br = img("Bottom_Right");
    const int l = ul.width(), t = ul.height(), rw = ur.width(), b = bl.height();
    const QRect inner(r.left() + l, r.top() + t, r.width() - l - rw, r.height() - t - b);
    if (!mc.isNull())
        p.drawTiledPixmap(inner, mc);
    if (!uc.isNull())
        p.drawTiledPixmap(QRect(inner.left(), r.top(), inner.width(), t), uc);
    if (!bc.isNull())
        p.drawTiledPixmap(QRect(inner.left(), r.bottom() - b + 1, inner.width(), b), bc);
    if (!ml.isNull())
        p.drawTiledPixmap(QRect(r.left(), inner.top(), l, inner.height()), ml);
    if (!mr.isNull())
        p.drawTiledPixmap(QRect(r.right() - rw + 1, inner.top(), rw, inner.height()), mr);
    p.drawPixmap(r.topLeft(), ul);
    p.drawPixmap(QPoint(r.right() - rw + 1, r.top()), ur);
    p.drawPixmap(QPoint(r.left(), r.bottom() - b + 1), bl);
    p.drawPixmap(QPoint(r.right() - br.width() + 1, r.bottom() - br.height() + 1), br);
}

// The background of a whole page: the dark fill framed by the first pane set.
inline QPixmap pageBackground(QSize size) {
    QPixmap pix(size);
    pix.fill(QColor(38, 38, 38));
    QPainter p(&pix);
    paintPane(p, QRect(QPoint(0, 0), size), QStringLiteral("Pane_1"));
    return pix;
}

// While a combo box's list is open the sub panel's touches stay with it.
inline void lockForList(VXCombobox* box, bool shown) {
    APPEventFilter* filter = APPEventFilter::instance();
    VXLockObject* lock =
        filter ? filter->createLockObject(static_cast<QObject*>(nullptr), nullptr, LOCKOBJECT_CUSTOM, nullptr)
               : nullptr;
    if (!lock)
        return;
    if (shown)
        lock->tryLock(box, LOCKMETHOD_OTHER, nullptr);
    else
        lock->tryUnlock(box, LOCKMETHOD_OTHER);
}

inline void logOperation(const wchar_t* module, const QString& text) {
    LOG_USER_OPERATE(module, 200, text.toStdWString());
}

inline ISubMessageController* messages() {
    return ISubMessageController::getInstance();
}

inline QLabel* rowLabel(QWidget* parent, QRect at) {
    auto* label = new QLabel(parent);
    label->setGeometry(at);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    label->setIndent(2);
    label->setStyleSheet(QStringLiteral("QLabel{color:rgb(220, 220, 220)}"));
    return label;
}

inline VXLineEdit* rowField(QWidget* parent, QRect at, int maxLength, const QString& charClass) {
    auto* field = new VXLineEdit(QLatin1String(fieldSkin()), parent);
    field->setGeometry(at);
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    field->setTextMargins(9, 0, 1, 0);
    field->setStyleSheet(QStringLiteral("QLineEdit{color:rgb(220, 220, 220)}"));
    field->setMaxLength(maxLength);
    if (!charClass.isEmpty())
        field->setLimitText(charClass);
    return field;
}

inline void setFieldOn(VXLineEdit* field, bool on) {
    field->setDisabled(!on);
    field->setStyleSheet(on ? QStringLiteral("color: rgb(220, 220, 220)")
                            : QStringLiteral("color: rgb(128, 128, 128)"));
}

inline void setApplyOn(VXPushbutton* apply, bool on) {
    apply->setDisabled(!on);
    apply->changeButtonState(on ? BUTTON_STATE_REST : BUTTON_STATE_DISABLED);
    apply->setStyleSheet(on ? QStringLiteral("color: rgb(0,0,0)") : QStringLiteral("color: rgb(40,40,40)"));
}

// Fills a field from stored data without running its handler (nothing sent, nothing logged).
inline void fillQuietly(VXLineEdit* field, const QString& text) {
    const QSignalBlocker quiet(field);
    field->setText(text);
    field->setCursorPosition(0);
}

inline void selectQuietly(VXCombobox* box, int index) {
    const QSignalBlocker quiet(box);
    box->setCurrentIndex(index);
}

inline void itemsQuietly(VXCombobox* box, const QStringList& items) {
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItems(items);
}

// A field whose text is wider than it shows the whole text in a tip while pressed.
inline void tipForWideText(VXLineEdit* field) {
    const QFontMetrics metrics(field->font());
    int widest = 0;
    for (const QString& line : field->text().split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    if (widest > field->width())
        field->setPressedTextShowTip(700, 26);
    else
        field->setPressedTextShowTip(-1, 0);
}

// "a.b.c.d": exactly four parts at the periods, empty ones counted.
inline bool fourDottedParts(const QString& text) {
    return text.split(QLatin1Char('.'), Qt::KeepEmptyParts).size() == 4;
}

// One row of a network page's apply results: the message a result state posts, with the text of the
// field it names (its row label) where it names one.
struct ResultMessage {
    int state;
    MessageDef::Message_ID id;
    QLabel* label;
};

// Posts the message of the first row for state; nothing when no row has it.
template <size_t N>
void postResultMessage(ISubMessageController* messages, const ResultMessage (&rows)[N], int state) {
    for (const ResultMessage& row : rows) {
        if (row.state != state)
            continue;
        if (row.label)
            messages->postMessage(row.id, row.label->text());
        else
            messages->postMessage(row.id);
        return;
    }
}

} // namespace setuppage
