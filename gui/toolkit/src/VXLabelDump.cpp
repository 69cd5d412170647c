#include <vxtoolkit/VXLabelDump.h>

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLineEdit.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

namespace {

QJsonArray rectOf(const QRect& r) {
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

// Where a widget draws its text, in the coordinates of the widget it is drawn on (*on: the widget
// itself, or a text box's viewport); empty for a widget that shows none.
QRect textRect(QWidget* w, QString* text, QWidget** on) {
    *on = w;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (!label->pixmap(Qt::ReturnByValue).isNull())
            return QRect();
        *text = label->text();
        if (label->textFormat() == Qt::RichText ||
            (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(*text))) {
            QTextDocument document;
            document.setHtml(*text);
            *text = document.toPlainText();
        }
        return QStyle::alignedRect(
                   label->layoutDirection(), label->alignment(),
                   label->fontMetrics().size(Qt::TextShowMnemonic, *text),
                   label->contentsRect().adjusted(label->indent() > 0 ? label->indent() : 0, 0, 0, 0))
            .intersected(label->rect());
    }
    if (auto* button = qobject_cast<VXPushbutton*>(w)) {
        *text = button->text();
        const QRect inner = button->rect().adjusted(button->textMargin(), 0, -button->textMargin(), 0);
        return QStyle::alignedRect(button->layoutDirection(), button->getTextAlignment(),
                                   button->fontMetrics().size(Qt::TextShowMnemonic, *text), inner)
            .intersected(button->rect());
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        *text = button->text();
        return QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter,
                                   button->fontMetrics().size(Qt::TextShowMnemonic, *text), button->rect())
            .intersected(button->rect());
    }
    if (auto* edit = qobject_cast<VXLineEdit*>(w); edit && edit->isSkinned()) {
        // A skinned field paints its text itself, over QLineEdit's, in its own text rectangle.
        *text = edit->displayText();
        const QRect inner(QPoint(8, 0), QPoint(edit->width() - 9, edit->height() - 1));
        return QStyle::alignedRect(edit->layoutDirection(), edit->alignment(),
                                   edit->fontMetrics().size(0, *text), inner)
            .intersected(edit->rect());
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        *text = edit->displayText();
        QStyleOptionFrame option;
        option.initFrom(edit);
        const QRect contents = edit->style()
                                   ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                                   .marginsRemoved(edit->textMargins());
        return QStyle::alignedRect(edit->layoutDirection(), edit->alignment(),
                                   edit->fontMetrics().size(0, *text), contents)
            .intersected(edit->rect());
    }
    if (auto* edit = qobject_cast<QTextEdit*>(w)) {
        // A text box (a message's body, a document): its text where the document lies in the viewport.
        *text = edit->toPlainText();
        *on = edit->viewport();
        return QRect(QPoint(), edit->document()->size().toSize()).intersected(edit->viewport()->rect());
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        *text = combo->currentText();
        QStyleOptionComboBox option;
        option.initFrom(combo);
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        return QStyle::alignedRect(combo->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                   combo->fontMetrics().size(0, *text), field)
            .intersected(combo->rect());
    }
    return QRect();
}

// Whether a widget draws anything: a bare QWidget with no ground, no style sheet and no children (a
// pane laid over others to catch their touches) draws nothing, and what lies under it shows.
bool draws(QWidget* w) {
    return w->metaObject() != &QWidget::staticMetaObject || w->autoFillBackground() ||
           w->testAttribute(Qt::WA_StyledBackground) || !w->styleSheet().isEmpty() ||
           !w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
}

// Whether a widget shown later in a parent's stacking order covers part of r (the parent's coordinates):
// a sibling painted over the text (a page over a page, the dimming mask under a dialog).
bool coveredInParent(QWidget* w, const QRect& r) {
    QWidget* parent = w->parentWidget();
    if (!parent)
        return false;
    bool above = false;
    for (QObject* o : parent->children()) {
        if (o == w) {
            above = true;
            continue;
        }
        auto* sibling = qobject_cast<QWidget*>(o);
        if (above && sibling && sibling->isVisible() && !sibling->isWindow() &&
            sibling->geometry().intersects(r) && draws(sibling))
            return true;
    }
    return false;
}

// Shown in full and on top: no widget of the program covers it and its window is the one at its place.
bool wholeOnTop(QWidget* w, const QRect& local) {
    if (w->visibleRegion().intersected(local) != QRegion(local))
        return false;
    QRect r = local;
    for (QWidget* at = w; at && !at->isWindow(); at = at->parentWidget()) {
        r.translate(at->pos());
        if (coveredInParent(at, r))
            return false;
    }
    for (const QPoint& p : {local.topLeft(), local.bottomRight(), local.center()}) {
        QWidget* at = QApplication::widgetAt(w->mapToGlobal(p));
        if (!at || at->window() != w->window())
            return false;
    }
    return true;
}

void answer(const QString& folder, const QString& name) {
    const QString request = QDir(folder).filePath(name + QStringLiteral(".request"));
    if (!QFile::exists(request))
        return;
    QSaveFile out(QDir(folder).filePath(name + QStringLiteral(".json")));
    if (out.open(QIODevice::WriteOnly)) {
        out.write(QJsonDocument(VXLabelDump::labels()).toJson(QJsonDocument::Compact));
        out.commit();
    }
    QFile::remove(request);
}

} // namespace

namespace VXLabelDump {

QJsonArray labels() {
    QJsonArray out;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        QList<QWidget*> widgets = top->findChildren<QWidget*>();
        widgets.prepend(top);
        for (QWidget* w : widgets) {
            // A dialog parented to a window is a window of its own, listed under itself.
            if (!w->isVisible() || w->window() != top)
                continue;
            QString text;
            QWidget* on = w;
            const QRect local = textRect(w, &text, &on);
            if (text.trimmed().isEmpty() || local.isEmpty() || !wholeOnTop(on, local))
                continue;
            // A toolkit button shown in its disabled look is disabled to the person, whatever Qt says.
            auto* button = qobject_cast<VXPushbutton*>(w);
            const bool enabled =
                w->isEnabled() && !(button && button->getButtonState() == BUTTON_STATE_DISABLED);
            out.append(QJsonObject{
                {QStringLiteral("class"), QLatin1String(w->metaObject()->className())},
                {QStringLiteral("text"), text},
                {QStringLiteral("enabled"), enabled},
                {QStringLiteral("rect"), rectOf(QRect(w->mapToGlobal(QPoint()), w->size()))},
                {QStringLiteral("textRect"), rectOf(local.translated(on->mapToGlobal(QPoint())))}});
        }
    }
    return out;
}

void install(const QString& name) {
    const QString folder = qEnvironmentVariable("ORVANTA_LABEL_DUMP");
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    auto* watcher = new QFileSystemWatcher(QStringList{folder}, qApp);
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, qApp,
                     [folder, name] { answer(folder, name); });
    answer(folder, name);
}

} // namespace VXLabelDump
