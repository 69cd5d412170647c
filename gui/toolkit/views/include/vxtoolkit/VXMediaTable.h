// The skinned table (row 0 is its header row, a long press shows a cell's text in a balloon) and the
// media table of the file lists: a folder item widget in the first cell of every data row (check box,
// folder open and close, the name, the rename editor), child rows that follow their folder, a fixed
// header strip with the sort arrow that asks the owner to sort.
#pragma once

#include <vxtoolkit/VXButtons.h>
#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXScrollBar.h>
#include <vxtoolkit/VXStyles.h>

#include <QIcon>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

// Couples a table to the widgets in its cells. The owner addresses rows by number, while a folder
// item knows only its table, its QTableWidgetItem and the folder item above it. Its signals
// therefore carry the item pointer, and the table has slots of matching signature for them. Row
// numbers shift whenever rows are inserted or removed, so the table looks the row up from the item
// when it needs one. The table's own signals pass on rows, columns or edited text to the owner.
// Sorting is only requested, with the column and direction as arguments.
class VXMediaTableWidget;

// Balloon state is one timer, one press position and one label for the whole table, so at most one
// cell's balloon can be pending or shown at a time.
class VXTableWidget : public QTableWidget {
    Q_OBJECT
public:
    explicit VXTableWidget(QWidget* parent);
    ~VXTableWidget() override;

    // The balloon is off until this is called with true, because m_bShowToolTip starts false.
    void setShowToolTip(bool on) { m_bShowToolTip = on; }
    void setHeader();
    virtual void setHeaderText(int column, QString text);
    // QTableWidget's own setColumnCount is not virtual. This one hides it, so a call through a
    // QTableWidget pointer runs the base version and skips this method and its overrides.
    virtual void setColumnCount(int n);
    virtual void setCellText(int row, int column, QString text);
    virtual QString getHeaderText(int column);
    virtual QList<int> getSelectedRows();
    virtual QTableWidgetItem* createItem(int kind);
    void allTimersReset();

    // Points to a member of the table: the caller must not delete it or keep it after the table is
    // gone.
    QTimer* tipTimer() { return &m_tipTimer; }
    QLabel* tip() const { return m_pTip; }

signals:
    // The two references carry the answer back to the emitter, so a receiver must be connected
    // directly. A queued connection would run after the emitter has read the values. With several
    // receivers, the last one to write wins.
    void signalGetShowColumn(int showTipRow, int& showTipColumn, QString& displayText);

public slots:
    void slotShowToolTip();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QTimer m_tipTimer;
    QPoint m_pressPos;
    QLabel* m_pTip = nullptr;
    bool m_bShowToolTip = false;
};

// The table, the item and the parent folder are held as plain pointers, which do not turn null
// when their targets are deleted. A row must therefore be taken apart without using them
// afterwards.
class VXMediaTableFolderItem : public QWidget {
    Q_OBJECT
public:
    VXMediaTableFolderItem(VXMediaTableWidget* table, QTableWidgetItem* item);
    ~VXMediaTableFolderItem() override;

    // The flag is static, so one call changes it for the items of every table in the process, not
    // for one table.
    static void setCheckStateChangeIsTrigger(bool on) { s_CheckStateChangeIsTrigger = on; }
    void setCheckVisible(bool visible);
    // Goes straight to the check box without a null check, as the three calls after it do, so the
    // check box must exist from construction on.
    void setCheckState(Qt::CheckState state) { m_pCheckBox->setCheckState(state); }
    Qt::CheckState checkState() const { return m_pCheckBox->checkState(); }
    void setCheckTristate(bool on) { m_pCheckBox->setTristate(on); }
    bool isCheckTristate() const { return m_pCheckBox->isTristate(); }
    void setFolder(bool folder);
    bool isFolder() const { return m_bFolder; }
    void setFolderOpen(bool open);
    bool isFolderOpen() const { return m_bFolderOpen; }
    // Stores whether clicks on the folder are enabled, true from the start. It neither performs
    // nor reports a click.
    void setFolderClicked(bool on) { m_bFolderClickEnabled = on; }
    // Stores the text and requests no repaint; shownText() keeps the previous drawing's text until
    // the next paint.
    void setText(QString text) { m_text = text; }
    QString text() const { return m_text; }
    // This is the folder above in the list, separate from the QWidget parent. Null makes the row a
    // top-level one, and isChild() tests just that. Clear it before the folder's widget is
    // deleted.
    void setParentItem(VXMediaTableFolderItem* parent) { m_pParentItem = parent; }
    VXMediaTableFolderItem* parentItem() const { return m_pParentItem; }
    bool isChild() const { return m_pParentItem != nullptr; }
    QTableWidgetItem* getItem() const { return m_pItem; }
    // Components run from 0 to 255 and alpha is fixed at 255, so the text colour is opaque.
    // Nothing is repainted here.
    void SetItemTextColor(int r, int g, int b) { m_textColor = QColor(r, g, b, 255); }
    QColor textColor() const { return m_textColor; }
    bool isTextOverSize() const { return m_bTextOverSize; }
    void setEditMode(bool on, int maxLength);
    void showEditMode(int value);
    QWidget* getEditFocus();

    QRect iconRect() const { return m_iconRect; }
    QString iconName() const { return m_iconName; }
    VXFileLineEdit* renameEdit() const { return m_pEdit; }
    VXCheckbox* checkBox() const { return m_pCheckBox; }
    // The text the last paint drew, and where.
    QString shownText() const { return m_shownText; }
    QRect textRect() const;

signals:
    void folderOpen(VXMediaTableFolderItem* item, bool open);
    // The bool has room for two states, whereas onStateChanged takes the check state as an int,
    // which can also express the partial state.
    void folderCheck(VXMediaTableFolderItem* item, bool checked);
    void editReturnPressed(QString text);
    void signalInvalidText(bool flag, int count);

public slots:
    void onFolderClicked();
    void onStateChanged(int state);
    void slotEditReturnPressed();
    void slotEditEnd();
    void slotInvalidText(bool flag, int count);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void loadIcon(const char* name);
    QString nameWithoutExtension() const;

    VXCheckbox* m_pCheckBox;
    QIcon* m_pIcon = nullptr;
    QString m_iconName;
    // A QRect made from two points includes both corners: 69 - 40 + 1 = 30 wide and 30 - 1 + 1 =
    // 30 high, so the icon area is 30 by 30.
    QRect m_iconRect{QPoint(40, 1), QPoint(69, 30)};
    QString m_text;
    QString m_shownText;
    VXMediaTableFolderItem* m_pParentItem = nullptr;
    VXMediaTableWidget* m_pTable;
    QTableWidgetItem* m_pItem;
    QColor m_textColor{255, 255, 255};
    VXFileLineEdit* m_pEdit = nullptr;
    QValidator* m_pValidator = nullptr;
    bool m_bFolder = false;
    bool m_bFolderOpen = false;
    bool m_bFolderClickEnabled = true;
    bool m_bTextOverSize = false;

    static bool s_CheckStateChangeIsTrigger;
};

// Row arguments are table rows and count the header row, so the first data row is 1.
class VXMediaTableWidget : public VXTableWidget {
    Q_OBJECT
public:
    explicit VXMediaTableWidget(QWidget* parent);
    ~VXMediaTableWidget() override;

    QTableWidgetItem* createItem(int kind) override;
    void setHeaderText(int column, QString text) override;
    void setColumnCount(int n) override;
    void setCellText(int row, int column, QString text) override;
    virtual void setHeaderVisible(bool visible);
    virtual QString getCellText(int row, int column);
    virtual void setCheckVisible(int row, bool visible);
    virtual void setCheckState(int row, Qt::CheckState state);
    virtual Qt::CheckState checkState(int row);
    virtual void setFolder(int row, bool folder);
    virtual bool isFolder(int row);
    virtual void setFolderOpen(int row, bool open);
    virtual bool isFolderOpen(int row);
    virtual void setSortOrder(int column, bool isAscending);
    virtual void setTextColor(int row, int r, int g, int b);
    virtual void setFolderClicked(int row, bool on);
    virtual void setEditMode(int row, bool edit, int value);
    virtual QWidget* getEditFocus(int row);
    virtual void insertRows(int row);
    virtual void insertRows();
    virtual void insertChildRows(int folderRow);
    virtual int insertChildRowsEnd(int folderRow);
    virtual void onHeadPaintEvent(QWidget* head, QEvent* e);
    virtual void onHeadMouseEvent(QWidget* head, QMouseEvent* e);
    virtual void onHeadCellPressed(int column);
    // Being virtual, it lets a subclass supply its own item class. A call made from this class's
    // constructor would not reach such an override.
    virtual VXMediaTableFolderItem* createTableFolderItem(QTableWidgetItem* item);
    virtual void checkFolder(VXMediaTableFolderItem* folder, bool checked);

    void setFirstHeadText(QString text);
    // Use this after rows may have moved, instead of keeping a row number: inserting two rows
    // above row 5 makes it row 7.
    int findRowByItem(QTableWidgetItem* item);
    bool isAllChildCheck(VXMediaTableFolderItem* folder);
    bool isAllChildUnCheck(VXMediaTableFolderItem* folder);
    VXMediaTableFolderItem* folderItem(int row);
    QWidget* headerStrip() const { return m_pHead; }
    int sortColumn() const { return m_nSortColumn; }
    bool isSortAscending() const { return m_bAscending; }

signals:
    void signalRowSelect(VXMediaTableWidget* tableWidget, int row);
    void signalRowChecked(int row);
    void signalSort(VXMediaTableWidget* tableWidget, int column, bool isAscending);
    void signalEditReturnPressed(QString text);
    void signalInvalidText(bool flag, int count);

public slots:
    void slotCellClicked(int row, int column);
    void slotfolderOpen(VXMediaTableFolderItem* folder, bool bIsOpen);
    void slotfolderChecked(VXMediaTableFolderItem* item, bool checked);
    // The parameters match QTableWidget's currentCellChanged, which reports -1 for row and column
    // when there is no current cell, so either pair can be -1.
    void slotCurrentCellChanged(int row, int column, int previousRow, int previousColumn);
    // Has the shape of signalGetShowColumn and answers through the same two references.
    void slotSetShowColumn(int showTipRow, int& showTipColumn, QString& displayText);
    void slotEditReturnPressed(QString text);
    void slotInvalidText(bool flag, int count);

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fillRow(int row, VXMediaTableFolderItem* parent);
    int rowOf(VXMediaTableFolderItem* item);

    QLabel* m_pSortArrow = nullptr;
    QWidget* m_pHead;
    // A value of -1 means no column is sorted yet. Test for it before using sortColumn() as a
    // column number.
    int m_nSortColumn = -1;
    bool m_bAscending = true;
    VXScrollBar* m_pHScrollBar;
    VXScrollBar* m_pVScrollBar;
    VXCommonStyle* m_pStyle;
};
