/*
 * Presents a table whose row 0 is the header, and builds on it a folder list with check boxes,
 * in-place renaming and sort marks. In that list, column 0 of a data row holds a widget with the
 * name, icon, check box and editor, while the other columns are ordinary cells. The widget reports
 * clicks by signals, and the table answers by walking the rows directly below the folder, so
 * children must stay in one unbroken run under it. A static switch keeps check changes made by the
 * table itself from being reported. Sorting is announced by a signal; the table moves no rows for
 * it.
 */
#include <vxtoolkit/VXMediaTable.h>
#include <vxtoolkit/VXToolTip.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

// ---- VXTableWidget ------------------------------------------------------------------------

VXTableWidget::VXTableWidget(QWidget* parent) : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral("background-color: rgb(51, 51, 51); border-width: 0px;"));
    QTableWidget::setRowCount(1);
    setRowHeight(0, 40);
    QTableWidget::setColumnCount(1);
    setHeader();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tipTimer.setSingleShot(true);
    connect(&m_tipTimer, &QTimer::timeout, this, &VXTableWidget::slotShowToolTip);
}

VXTableWidget::~VXTableWidget() {
    delete m_pTip;
}

// Fills only the empty cells of row 0, so header texts set earlier survive when columns are added.
// Going from two titled columns to four creates cells for columns 2 and 3 alone.
void VXTableWidget::setHeader() {
    for (int c = 0; c < columnCount(); ++c)
        if (!item(0, c))
            setItem(0, c, createItem(0));
}

void VXTableWidget::setColumnCount(int n) {
    QTableWidget::setColumnCount(n);
    setHeader();
}

void VXTableWidget::setHeaderText(int column, QString text) {
    if (column < columnCount() && item(0, column))
        item(0, column)->setText(text);
}

QString VXTableWidget::getHeaderText(int column) {
    QTableWidgetItem* i = column < columnCount() ? item(0, column) : nullptr;
    return i ? i->text() : QString();
}

void VXTableWidget::setCellText(int row, int column, QString text) {
    if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return;
    QTableWidgetItem* i = createItem(1);
    i->setText(text);
    setItem(row, column, i);
}

// With whole rows selected, selectedItems names a row once for each of its cells. The contains
// test leaves one entry per row, in Qt's order, which need not be ascending.
QList<int> VXTableWidget::getSelectedRows() {
    QList<int> rows;
    for (QTableWidgetItem* i : selectedItems())
        if (!rows.contains(i->row()))
            rows << i->row();
    return rows;
}

QTableWidgetItem* VXTableWidget::createItem(int kind) {
    auto* i = new QTableWidgetItem(0);
    if (kind == 0) {
        i->setFlags(Qt::NoItemFlags);
        i->setText(QStringLiteral("unkown"));
        i->setBackground(QBrush(Qt::black));
        i->setForeground(QColor(200, 200, 200));
    } else {
        i->setForeground(QColor(220, 220, 220));
    }
    return i;
}

void VXTableWidget::allTimersReset() {
    if (m_tipTimer.isActive())
        m_tipTimer.start();
}

void VXTableWidget::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    // The tip appears once the button has been held for 200 ms. The press position is kept to find
    // the cell when the timer fires, and to let mouseMoveEvent call the tip off when the pointer
    // has moved too far.
    if (m_bShowToolTip)
        m_tipTimer.start(200);
    m_pressPos = e->pos();
    QTableWidget::mousePressEvent(e);
}

void VXTableWidget::mouseMoveEvent(QMouseEvent* e) {
    if ((e->pos() - m_pressPos).manhattanLength() > QApplication::startDragDistance())
        m_tipTimer.stop();
    QTableWidget::mouseMoveEvent(e);
}

void VXTableWidget::mouseReleaseEvent(QMouseEvent* e) {
    m_tipTimer.stop();
    delete m_pTip;
    m_pTip = nullptr;
    QTableWidget::mouseReleaseEvent(e);
}

void VXTableWidget::slotShowToolTip() {
    QTableWidgetItem* i = itemAt(m_pressPos);
    if (!i || i->row() == 0)
        return;
    QString text = i->text();
    int column = 1;
    // Receivers answer by changing column and text through the references, so the connection must
    // be direct, not queued. VXMediaTableWidget answers with column 0 and the full name; with no
    // receiver, column 1 and the cell's own text stand. A tip then opens only if the pressed cell
    // is in the chosen column.
    emit signalGetShowColumn(i->row(), column, text);
    if (i->column() != column)
        return;
    delete m_pTip;
    m_pTip = VXToolTip::showText(visualItemRect(i), text, this, 0x20);
}

// ---- VXMediaTableFolderItem ---------------------------------------------------------------

bool VXMediaTableFolderItem::s_CheckStateChangeIsTrigger = true;

VXMediaTableFolderItem::VXMediaTableFolderItem(VXMediaTableWidget* table, QTableWidgetItem* item)
    : QWidget(nullptr), m_pCheckBox(new VXCheckbox(this)), m_pTable(table), m_pItem(item) {
    m_pCheckBox->move(5, 3);
    connect(m_pCheckBox, &QCheckBox::stateChanged, this, &VXMediaTableFolderItem::onStateChanged);
    loadIcon(":/Folder");
}

VXMediaTableFolderItem::~VXMediaTableFolderItem() {
    delete m_pIcon;
}

void VXMediaTableFolderItem::loadIcon(const char* name) {
    delete m_pIcon;
    m_iconName = QString::fromLatin1(name);
    m_pIcon = new QIcon(m_iconName);
}

void VXMediaTableFolderItem::setCheckVisible(bool visible) {
    m_pCheckBox->setVisible(visible);
    // A QRect made from two corner points includes both, so the icon is 30 by 30 pixels in either
    // place: x runs from 40 to 69 beside the check box, or from 0 to 29 without it. The text, the
    // editor and the click area all follow this rectangle.
    m_iconRect = visible ? QRect(QPoint(40, 1), QPoint(69, 30)) : QRect(QPoint(0, 1), QPoint(29, 30));
}

void VXMediaTableFolderItem::setFolder(bool folder) {
    m_bFolder = folder;
    update();
}

void VXMediaTableFolderItem::setFolderOpen(bool open) {
    // The flag is first set to the opposite because onFolderClicked toggles it. Icon, repaint and
    // signal thus share one path, and folderOpen is emitted even if the folder already was in the
    // requested state.
    m_bFolderOpen = !open;
    onFolderClicked();
}

void VXMediaTableFolderItem::onFolderClicked() {
    if (m_bFolderOpen) {
        loadIcon(":/Folder");
        m_bFolderOpen = false;
    } else {
        loadIcon(":/FolderOpen");
        m_bFolderOpen = true;
    }
    update();
    emit folderOpen(this, m_bFolderOpen);
}

void VXMediaTableFolderItem::onStateChanged(int state) {
    // While the table adjusts boxes itself the switch is off and the change stays silent.
    // Otherwise each box set there would lead back into slotfolderChecked.
    if (!s_CheckStateChangeIsTrigger)
        return;
    if (state == Qt::Unchecked || state == Qt::Checked)
        m_pCheckBox->setTristate(false);
    emit folderCheck(this, state == Qt::Checked);
}

void VXMediaTableFolderItem::mousePressEvent(QMouseEvent* e) {
    // A press on the folder icon toggles the folder and ends here. Other presses go to QWidget,
    // which ignores them by default, so they travel on to the table and can select the row.
    if (m_iconRect.contains(e->pos()) && m_bFolder && m_bFolderClickEnabled) {
        onFolderClicked();
        return;
    }
    QWidget::mousePressEvent(e);
}

QRect VXMediaTableFolderItem::textRect() const {
    // The text starts 18 pixels after the icon, or 36 for a child, which makes the indent. With
    // the check box shown the icon's right edge is 69, so a folder's text starts at 87 and a
    // child's at 105.
    return QRect(m_iconRect.right() + (isChild() ? 36 : 18), 7, 250, 25);
}

void VXMediaTableFolderItem::paintEvent(QPaintEvent* e) {
    QWidget::paintEvent(e);
    QPainter p(this);
    if (m_bFolder && m_pIcon)
        m_pIcon->paint(&p, m_iconRect, Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    const QRect r = textRect();
    p.setPen(m_textColor);
    const QRect whole = p.boundingRect(r, 0, m_text);
    QString shown = m_text;
    if (whole.left() + whole.width() < width()) {
        m_bTextOverSize = false;
    } else {
        m_bTextOverSize = true;
        const int L = m_text.length();
        if (L > 3) {
            // Tries prefixes that grow by two characters, each followed by dots, and steps back
            // one when a prefix gets too wide. For a name of ten characters the prefixes are 0, 2,
            // 4 and 6 long; if 6 is too wide, 4 characters and the dots are drawn. If none is too
            // wide, the longest one tried stays.
            for (int k = 1; k < L / 2; ++k) {
                const QString candidate = m_text.left(2 * (k - 1)) + QStringLiteral("...");
                const QRect b = p.boundingRect(r, 0, candidate);
                shown = candidate;
                if (b.left() + b.width() >= width()) {
                    shown = k == 1 ? m_text + QStringLiteral("...")
                                   : m_text.left(2 * (k - 2)) + QStringLiteral("...");
                    break;
                }
            }
        }
    }
    m_shownText = shown;
    p.drawText(r, 0, shown);
}

QString VXMediaTableFolderItem::nameWithoutExtension() const {
    // Cuts at the last dot only: "clip.part.mov" becomes "clip.part", and a name without a dot
    // comes back whole.
    const int dot = m_text.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? m_text : m_text.left(dot);
}

void VXMediaTableFolderItem::setEditMode(bool on, int maxLength) {
    // An earlier editor is removed first, also when editing is being switched off. The validator
    // is a child of the editor and is deleted with it, so both pointers have to be cleared
    // together.
    if (m_pEdit) {
        disconnect(m_pEdit, &QLineEdit::returnPressed, this, &VXMediaTableFolderItem::slotEditReturnPressed);
        disconnect(m_pEdit, &VXFileLineEdit::signalSaveArchive, this, &VXMediaTableFolderItem::slotEditEnd);
        delete m_pEdit;
        m_pEdit = nullptr;
        m_pValidator = nullptr;
    }
    if (!on)
        return;
    m_pEdit = new VXFileLineEdit(this);
    m_pEdit->setFixedSize(250, 25);
    m_pEdit->move(m_iconRect.right() + 17, 1);
    m_pEdit->setText(nameWithoutExtension());
    m_pEdit->setStyleSheet(QStringLiteral("border: 0px;color: rgb(220, 220, 220);"));
    m_pEdit->setFocus(Qt::OtherFocusReason);
    m_pEdit->selectAll();
    m_pEdit->setObjectName(QString::number(2) + QStringLiteral("#Rename"));
    // None of the characters file names may not hold, at most maxLength of them.
    auto* v =
        new VXRegExpValidator(QRegExp(QStringLiteral("[^\\]\\[=|/\\\\:;,.*<>?\"]{0,%1}$").arg(maxLength),
                                      Qt::CaseSensitive, QRegExp::RegExp),
                              m_pEdit);
    connect(v, &VXRegExpValidator::invalidText, this, &VXMediaTableFolderItem::slotInvalidText);
    m_pValidator = v;
    m_pEdit->setValidator(v);
    m_pEdit->show();
    connect(m_pEdit, &QLineEdit::returnPressed, this, &VXMediaTableFolderItem::slotEditReturnPressed);
    connect(m_pEdit, &VXFileLineEdit::signalSaveArchive, this, &VXMediaTableFolderItem::slotEditEnd);
}

// Brings back the editor made by setEditMode, which slotEditEnd hides rather than deletes, and
// does nothing if there is none. Text already typed is kept; an emptied field gets the file name
// again. The argument is unused.
void VXMediaTableFolderItem::showEditMode(int) {
    if (!m_pEdit)
        return;
    if (m_pEdit->text().isEmpty()) {
        m_pEdit->clear();
        m_pEdit->setText(nameWithoutExtension());
    }
    m_pEdit->setFocus(Qt::OtherFocusReason);
    m_pEdit->selectAll();
    m_pEdit->setValidator(m_pValidator);
    m_pEdit->show();
}

QWidget* VXMediaTableFolderItem::getEditFocus() {
    return m_pEdit ? m_pEdit->focusWidget() : nullptr;
}

void VXMediaTableFolderItem::slotEditReturnPressed() {
    if (m_pEdit)
        emit editReturnPressed(m_pEdit->text());
}

void VXMediaTableFolderItem::slotEditEnd() {
    if (m_pEdit)
        m_pEdit->hide();
}

void VXMediaTableFolderItem::slotInvalidText(bool flag, int count) {
    emit signalInvalidText(flag, count);
}

// ---- VXMediaTableWidget -------------------------------------------------------------------

VXMediaTableWidget::VXMediaTableWidget(QWidget* parent)
    : VXTableWidget(parent), m_pHead(new QWidget(this)), m_pHScrollBar(new VXScrollBar(nullptr)),
      m_pVScrollBar(new VXScrollBar(nullptr)), m_pStyle(new VXCommonStyle()) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Row 0 keeps the cell the base made ("unkown") until the owner sets a header text.
    m_pHead->setStyleSheet(QStringLiteral("background-image: url(:/Views/Header_Main_1);"));
    m_pHead->installEventFilter(this);
    m_pHead->show();
    // Qt 5 paints only inside paint events: the strip is painted from its own paint event (filter).
    m_pHead->move(1, 1);
    setVerticalScrollBar(m_pVScrollBar);
    setHorizontalScrollBar(m_pHScrollBar);
    m_pStyle->setParent(this);
    setStyle(m_pStyle);
    connect(this, &QTableWidget::currentCellChanged, this, &VXMediaTableWidget::slotCurrentCellChanged);
    connect(this, &QTableWidget::cellClicked, this, &VXMediaTableWidget::slotCellClicked);
    connect(this, &VXTableWidget::signalGetShowColumn, this, &VXMediaTableWidget::slotSetShowColumn);
}

VXMediaTableWidget::~VXMediaTableWidget() = default;

QTableWidgetItem* VXMediaTableWidget::createItem(int kind) {
    // The kind becomes the item's type, which setCellText and getCellText rely on: 0 is a head
    // cell, 1 the cell under the folder widget, whose text lives in that widget, and 2 an ordinary
    // cell. The base class gives type 0 to all its cells.
    auto* i = new QTableWidgetItem(kind);
    if (kind == 0) {
        i->setFlags(Qt::ItemIsEnabled);
        i->setBackground(QBrush(QPixmap(QStringLiteral(":/FolderHead"))));
        i->setTextAlignment(129);
        i->setForeground(Qt::white);
    } else {
        i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        if (kind == 2)
            i->setForeground(Qt::white);
    }
    return i;
}

void VXMediaTableWidget::setFirstHeadText(QString text) {
    QTableWidgetItem* i = createItem(0);
    i->setText(QStringLiteral("         ") + text);
    setItem(0, 0, i);
}

void VXMediaTableWidget::setHeaderText(int column, QString text) {
    if (column == 0) {
        setFirstHeadText(text);
        return;
    }
    QTableWidgetItem* i = createItem(0);
    i->setText(text);
    setItem(0, column, i);
}

void VXMediaTableWidget::setColumnCount(int n) {
    VXTableWidget::setColumnCount(n);
}

VXMediaTableFolderItem* VXMediaTableWidget::folderItem(int row) {
    // The cast yields null for a row without a folder widget and for the header, whose cell widget
    // may be the sort arrow's label. Callers use that null to leave such rows alone.
    return qobject_cast<VXMediaTableFolderItem*>(cellWidget(row, 0));
}

// Searched afresh on each call, since inserting rows shifts the numbers. Returns -1 for a widget
// that is not in the table. The item must not be null, as null would match the first data row
// without a folder widget.
int VXMediaTableWidget::rowOf(VXMediaTableFolderItem* item) {
    for (int r = 1; r < rowCount(); ++r)
        if (folderItem(r) == item)
            return r;
    return -1;
}

VXMediaTableFolderItem* VXMediaTableWidget::createTableFolderItem(QTableWidgetItem* item) {
    auto* f = new VXMediaTableFolderItem(this, item);
    connect(f, &VXMediaTableFolderItem::folderOpen, this, &VXMediaTableWidget::slotfolderOpen);
    connect(f, &VXMediaTableFolderItem::folderCheck, this, &VXMediaTableWidget::slotfolderChecked);
    return f;
}

void VXMediaTableWidget::fillRow(int row, VXMediaTableFolderItem* parent) {
    QTableWidgetItem* first = createItem(1);
    setItem(row, 0, first);
    for (int c = 1; c < columnCount(); ++c)
        setItem(row, c, createItem(2));
    VXMediaTableFolderItem* f = createTableFolderItem(first);
    f->setParentItem(parent);
    setCellWidget(row, 0, f);
}

void VXMediaTableWidget::insertRows(int row) {
    insertRow(row);
    fillRow(row, nullptr);
}

void VXMediaTableWidget::insertRows() {
    insertRows(rowCount());
}

// Puts the child directly below its folder, ahead of its earlier siblings. It stays hidden while
// the folder is closed; slotfolderOpen reveals it later.
void VXMediaTableWidget::insertChildRows(int folderRow) {
    VXMediaTableFolderItem* folder = folderItem(folderRow);
    const int row = folderRow + 1;
    insertRow(row);
    fillRow(row, folder);
    setRowHidden(row, !(folder && folder->isFolderOpen()));
}

int VXMediaTableWidget::insertChildRowsEnd(int folderRow) {
    VXMediaTableFolderItem* folder = folderItem(folderRow);
    int row = folderRow + 1;
    // Passes over the folder's present children to append after them: a folder in row 3 with
    // children in rows 4 and 5 puts the new one in row 6.
    while (row < rowCount() && folderItem(row) && folderItem(row)->parentItem() == folder)
        ++row;
    insertRow(row);
    fillRow(row, folder);
    setRowHidden(row, !(folder && folder->isFolderOpen()));
    return row;
}

void VXMediaTableWidget::setCellText(int row, int column, QString text) {
    QTableWidgetItem* i = item(row, column);
    if (!i)
        return;
    if (column == 2)
        i->setTextAlignment(130);
    if (i->type() == 1) {
        if (VXMediaTableFolderItem* f = folderItem(row)) {
            f->setText(text);
            f->update();
        }
    } else if (i->type() == 2) {
        i->setText(text);
    }
}

QString VXMediaTableWidget::getCellText(int row, int column) {
    QTableWidgetItem* i = item(row, column);
    if (!i)
        return QString();
    if (i->type() == 1)
        return folderItem(row) ? folderItem(row)->text() : QString();
    if (i->type() == 2)
        return i->text();
    return QString();
}

void VXMediaTableWidget::setTextColor(int row, int r, int g, int b) {
    if (VXMediaTableFolderItem* f = folderItem(row))
        f->SetItemTextColor(r, g, b);
    for (int c = 1; c < columnCount(); ++c)
        if (QTableWidgetItem* i = item(row, c))
            i->setForeground(QColor(r, g, b, 255));
}

void VXMediaTableWidget::setCheckVisible(int row, bool visible) {
    if (VXMediaTableFolderItem* f = folderItem(row))
        f->setCheckVisible(visible);
}

void VXMediaTableWidget::setCheckState(int row, Qt::CheckState state) {
    if (VXMediaTableFolderItem* f = folderItem(row))
        f->setCheckState(state);
}

Qt::CheckState VXMediaTableWidget::checkState(int row) {
    VXMediaTableFolderItem* f = folderItem(row);
    return f ? f->checkState() : Qt::Unchecked;
}

void VXMediaTableWidget::setFolder(int row, bool folder) {
    if (VXMediaTableFolderItem* f = folderItem(row))
        f->setFolder(folder);
}

bool VXMediaTableWidget::isFolder(int row) {
    VXMediaTableFolderItem* f = folderItem(row);
    return f && f->isFolder();
}

void VXMediaTableWidget::setFolderOpen(int row, bool open) {
    if (VXMediaTableFolderItem* f = folderItem(row))
        f->setFolderOpen(open);
}

bool VXMediaTableWidget::isFolderOpen(int row) {
    VXMediaTableFolderItem* f = folderItem(row);
    return f && f->isFolderOpen();
}

void VXMediaTableWidget::setFolderClicked(int row, bool on) {
    if (VXMediaTableFolderItem* f = folderItem(row))
        f->setFolderClicked(on);
}

QWidget* VXMediaTableWidget::getEditFocus(int row) {
    VXMediaTableFolderItem* f = folderItem(row);
    return f ? f->getEditFocus() : nullptr;
}

void VXMediaTableWidget::setEditMode(int row, bool edit, int value) {
    VXMediaTableFolderItem* f = folderItem(row);
    if (!f)
        return;
    // Old connections are removed before new ones are made, so repeated calls do not stack them
    // and one press of Enter is reported once.
    disconnect(f, &VXMediaTableFolderItem::editReturnPressed, this,
               &VXMediaTableWidget::slotEditReturnPressed);
    disconnect(f, &VXMediaTableFolderItem::signalInvalidText, this, &VXMediaTableWidget::slotInvalidText);
    connect(f, &VXMediaTableFolderItem::editReturnPressed, this, &VXMediaTableWidget::slotEditReturnPressed);
    connect(f, &VXMediaTableFolderItem::signalInvalidText, this, &VXMediaTableWidget::slotInvalidText);
    // False does not end editing: it shows the existing editor again. True builds a new one and
    // takes value as the longest name allowed.
    if (edit)
        f->setEditMode(true, value);
    else
        f->showEditMode(value);
}

void VXMediaTableWidget::setHeaderVisible(bool visible) {
    // Row 0 is hidden, not removed, so data rows keep their numbers with or without the header.
    m_pHead->setVisible(visible);
    setRowHidden(0, !visible);
}

int VXMediaTableWidget::findRowByItem(QTableWidgetItem* target) {
    for (int r = 1; r < rowCount(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (item(r, c) == target)
                return r;
    return 0;
}

bool VXMediaTableWidget::isAllChildCheck(VXMediaTableFolderItem* folder) {
    if (!folder || !folder->isFolder())
        return false;
    // If rowOf gives -1, r starts at 0 and the r > 0 test ends the loop at once. The result is
    // then true, as it is for a folder without children. A partly checked child does not count as
    // unchecked here.
    for (int r = rowOf(folder) + 1; r > 0 && r < rowCount() && folderItem(r) && folderItem(r)->isChild(); ++r)
        if (folderItem(r)->checkState() == Qt::Unchecked)
            return false;
    return true;
}

bool VXMediaTableWidget::isAllChildUnCheck(VXMediaTableFolderItem* folder) {
    if (!folder || !folder->isFolder())
        return false;
    for (int r = rowOf(folder) + 1; r > 0 && r < rowCount() && folderItem(r) && folderItem(r)->isChild(); ++r)
        if (folderItem(r)->checkState() == Qt::Checked)
            return false;
    return true;
}

void VXMediaTableWidget::setSortOrder(int column, bool isAscending) {
    delete m_pSortArrow;
    m_pSortArrow = new QLabel;
    m_pSortArrow->setPixmap(QPixmap(isAscending ? QStringLiteral(":/sort1") : QStringLiteral(":/sort")));
    setCellWidget(0, column, m_pSortArrow);
    // Qt lays a cell widget over its cell, so size and place are set after setCellWidget. The
    // arrow starts 20 pixels before the column's right edge: a column at 100 that is 200 wide puts
    // it at 280. onHeadPaintEvent uses the same offsets.
    m_pSortArrow->setFixedSize(13, 10);
    m_pSortArrow->move(columnViewportPosition(column) + columnWidth(column) - 20, 10);
    m_nSortColumn = column;
    m_bAscending = isAscending;
    m_pHead->update();
    emit signalSort(this, column, isAscending);
}

// A second press on the sorted column reverses the order; a different column starts descending.
void VXMediaTableWidget::onHeadCellPressed(int column) {
    if (column == m_nSortColumn)
        setSortOrder(column, !m_bAscending);
    else
        setSortOrder(column, false);
}

// Adds up the widths to find the column: with widths of 300 and 100, x = 350 misses column 0 and
// hits column 1.
void VXMediaTableWidget::onHeadMouseEvent(QWidget*, QMouseEvent* e) {
    int x = 0;
    for (int c = 0; c < columnCount(); ++c) {
        if (QRect(x, 0, columnWidth(c), rowHeight(0)).contains(e->pos())) {
            onHeadCellPressed(c);
            return;
        }
        x += columnWidth(c);
    }
}

void VXMediaTableWidget::onHeadPaintEvent(QWidget* head, QEvent*) {
    QPainter p(head);
    p.setPen(Qt::white);
    int x = 0;
    for (int c = 0; c < columnCount(); ++c) {
        const int w = columnWidth(c);
        p.drawText(QRect(x, 0, w, rowHeight(0)), 129, getHeaderText(c));
        if (c == m_nSortColumn)
            p.drawPixmap(QRect(x + w - 20, 10, 13, 10),
                         QPixmap(m_bAscending ? QStringLiteral(":/sort1") : QStringLiteral(":/sort")));
        x += w;
    }
}

bool VXMediaTableWidget::eventFilter(QObject* obj, QEvent* e) {
    if (obj == m_pHead) {
        if (e->type() == QEvent::MouseButtonPress)
            onHeadMouseEvent(m_pHead, static_cast<QMouseEvent*>(e));
        else if (e->type() == QEvent::Paint)
            onHeadPaintEvent(m_pHead, e);
    }
    // Returning false lets the strip handle its events as usual too. A plain widget's own paint
    // handler draws nothing, so the texts painted here remain.
    return false;
}

void VXMediaTableWidget::resizeEvent(QResizeEvent* e) {
    VXTableWidget::resizeEvent(e);
    m_pHead->resize(width(), rowHeight(0));
    m_pHead->move(1, 1);
}

void VXMediaTableWidget::checkFolder(VXMediaTableFolderItem* folder, bool checked) {
    const int row = rowOf(folder);
    for (int r = row + 1; r > 0 && r < rowCount() && folderItem(r) && folderItem(r)->isChild(); ++r)
        folderItem(r)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    if (row > 0)
        selectRow(row);
}

void VXMediaTableWidget::slotfolderChecked(VXMediaTableFolderItem* item, bool checked) {
    // The switch goes off because the boxes set below would otherwise report their changes and
    // call this slot again. It is static, so it silences the items of other tables as well.
    // Selecting a row can emit signalRowSelect in the meantime, and a box set by a receiver of
    // that signal is not followed up.
    VXMediaTableFolderItem::setCheckStateChangeIsTrigger(false);
    if (item->isFolder() || !item->parentItem()) {
        checkFolder(item, checked);
    } else {
        VXMediaTableFolderItem* folder = item->parentItem();
        if (isAllChildCheck(folder)) {
            folder->setCheckState(Qt::Checked);
        } else if (isAllChildUnCheck(folder)) {
            folder->setCheckTristate(false);
            folder->setCheckState(Qt::Unchecked);
        } else {
            // With one of three children checked, both tests above fail and the folder shows the
            // third state.
            folder->setCheckTristate(true);
            folder->setCheckState(Qt::PartiallyChecked);
        }
        if (rowOf(item) > 0)
            selectRow(rowOf(item));
    }
    // Switched on again before the signal, so a box set by a receiver starts the usual update.
    VXMediaTableFolderItem::setCheckStateChangeIsTrigger(true);
    emit signalRowChecked(rowOf(item));
}

// Reached from clicks on the icon and from setFolderOpen alike, so opening a folder from code
// selects its row as well.
void VXMediaTableWidget::slotfolderOpen(VXMediaTableFolderItem* folder, bool open) {
    const int row = rowOf(folder);
    for (int r = row + 1; r > 0 && r < rowCount() && folderItem(r) && folderItem(r)->isChild(); ++r)
        setRowHidden(r, !open);
    if (row > 0)
        selectRow(row);
}

void VXMediaTableWidget::slotCellClicked(int row, int column) {
    if (row == 0)
        onHeadCellPressed(column);
    else
        selectRow(row);
}

void VXMediaTableWidget::slotCurrentCellChanged(int row, int, int, int) {
    if (folderItem(row))
        emit signalRowSelect(this, row);
}

void VXMediaTableWidget::slotSetShowColumn(int row, int& column, QString& text) {
    // The folder widget may paint a shortened name, so the tip gets the full one.
    column = 0;
    text = getCellText(row, 0);
}

void VXMediaTableWidget::slotEditReturnPressed(QString text) {
    emit signalEditReturnPressed(text);
}

void VXMediaTableWidget::slotInvalidText(bool flag, int count) {
    emit signalInvalidText(flag, count);
}
