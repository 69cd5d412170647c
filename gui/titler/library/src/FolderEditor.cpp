/*
 * A line edit for folder names that checks the text against a pattern and a length limit, and
 * reports rejected text, Enter, keyboard closing and hiding as signals for its owner. The
 * validator speaks during each check, and the editor passes its signals on under its own names.
 * Painting replaces that of QLineEdit: three skin images form the box, and the text is placed by
 * measuring back from the cursor.
 */
#include <titler/FolderEditor.h>

#include <vxtoolkit/VXInputContextFace.h>

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionFrame>

// The bracket right after ^ is a literal ], so the class bars both square brackets as well as the
// listed punctuation. Zero characters also match, so an empty name validates and its handling is
// left to the owner.
const char* const FolderEditor::FOLDER_PICKER_REGEXP = "[^][=|/\\\\:;,.*<>?\"]{0,20}$";
const char* const FolderEditor::LEFT_IMAGE = ":/TextToolPanel_TextBox/TextBox_Edittable_Left";
const char* const FolderEditor::CENTER_IMAGE = ":/TextToolPanel_TextBox/TextBox_Edittable_Center";
const char* const FolderEditor::RIGHT_IMAGE = ":/TextToolPanel_TextBox/TextBox_Edittable_Right";

EditorRegExpValidator::EditorRegExpValidator(QObject* parent) : QRegExpValidator(parent) {}

EditorRegExpValidator::EditorRegExpValidator(const QRegExp& rx, QObject* parent)
    : QRegExpValidator(rx, parent) {}

QValidator::State EditorRegExpValidator::validate(QString& input, int& pos) const {
    const State state = QRegExpValidator::validate(input, pos);
    // Tested before the state so that overlong text raises longText alone, without invalidText on
    // top.
    if (input.size() > kMaxLength) {
        emit longText();
        // Whatever the pattern's partial-match rule makes of it, an overlong name is never kept.
        return Invalid;
    }
    if (state != Invalid)
        emit validText();
    else
        emit invalidText();
    return state;
}

FolderEditor::FolderEditor(QWidget* parent) : QLineEdit(parent) {
    setFocusPolicy(Qt::StrongFocus);
    mValidator = new EditorRegExpValidator(QRegExp(QString::fromLatin1(FOLDER_PICKER_REGEXP)), this);
    setValidator(mValidator);
    connect(mValidator, &EditorRegExpValidator::invalidText, this, &FolderEditor::signalInvalidInput);
    connect(mValidator, &EditorRegExpValidator::longText, this, &FolderEditor::signalLongInput);
    connect(mValidator, &EditorRegExpValidator::validText, this, &FolderEditor::signalValidInput);
    setContextMenuPolicy(Qt::NoContextMenu);
    QFont f = font();
    f.setPixelSize(24);
    setFont(f);
}

bool FolderEditor::event(QEvent* e) {
    // Qt::Key_Enter is the keypad key. The main Return key has a code of its own and goes on to
    // QLineEdit.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Enter) {
        emit signalPressedEnter();
        return true;
    }
    if (int(e->type()) == SoftKeyBoardCloseType || e->type() == VXInputContextFace::keyBoardClosedType()) {
        emit signalPressedClose();
        return true;
    }
    return QLineEdit::event(e);
}

void FolderEditor::mouseReleaseEvent(QMouseEvent* e) {
    QLineEdit::mouseReleaseEvent(e);
    // Comes after the base class, whose cursor handling could otherwise drop the selection. The
    // next typed character then replaces the whole name.
    selectAll();
}

void FolderEditor::hideEvent(QHideEvent* e) {
    emit signalEditStateEnd();
    QLineEdit::hideEvent(e);
}

QRect FolderEditor::getTextRect() const {
    const QFontMetrics fm(font());
    const QRect cursor = cursorRect();
    const int before = fm.horizontalAdvance(text().left(cursorPosition()));
    QRect r;
    // Stepping back from the cursor by the width of the text before it finds where the text
    // starts, even when it is scrolled. A cursor at 50 with 30 pixels before it gives 50 - 30 + 4
    // = 24.
    r.setLeft(cursor.left() - before + 4);
    r.setTop(2);
    r.setWidth(fm.horizontalAdvance(text()));
    r.setBottom(height() - 3);
    return r;
}

void FolderEditor::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPixmap left(QString::fromLatin1(LEFT_IMAGE));
    const QPixmap center(QString::fromLatin1(CENTER_IMAGE));
    const QPixmap right(QString::fromLatin1(RIGHT_IMAGE));
    p.drawPixmap(0, 0, left);
    p.drawPixmap(QRect(left.width(), 0, width() - left.width() - right.width(), height()), center);
    p.drawPixmap(width() - right.width(), 0, right);

    QStyleOptionFrame option;
    initStyleOption(&option);
    const QMargins m = textMargins();
    // Set once the box is drawn, so the clip cuts long or scrolled text but not the skin images.
    p.setClipRect(style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(m));

    const QRect textRect = getTextRect();
    const QRect cursor = cursorRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(23, 54, 163));
    // As wide as the text: the band's last column is the text's last.
    p.drawRect(QRect(QPoint(textRect.left(), cursor.top() + 8),
                     QPoint(textRect.left() + textRect.width() - 1, cursor.bottom() + 8)));
    QPen pen(QColor(220, 220, 220));
    pen.setStyle(Qt::SolidLine);
    p.setPen(pen);
    p.drawText(textRect, int(alignment()), text());
}
