// The font family combo box of the text tools: its own list of the families a title may use (the
// allowed installed families and the imported ones, or only the imported ones), a three-piece
// skin, and a framed pop-up opening upwards with a flickable list whose rows show each family in
// its own typeface. Touches elsewhere in the process only close the open pop-up.
#pragma once

#include <QAbstractItemDelegate>
#include <QFontComboBox>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>

class ComboxListView;
class FontFamilyDelegate;
class QStringListModel;

class FontCombox : public QFontComboBox {
    Q_OBJECT
public:
    static const QRect TEXT_RECT;
    static const int FAMILY_COUNT = 9;
    static const char* const REPLACE_FAMILY_LIST[FAMILY_COUNT * 2];
    static const char* const ALLOWED_FAMILY_LIST[18];

    explicit FontCombox(QWidget* parent);
    ~FontCombox() override;

    void refreshFontListView(bool isAllItems);
    void addImportFontsToApplication(bool load, bool reloadAll, QString fileName);
    void addSpecialDefaultFont();
    QStringList filterAvailableForZJ(QStringList families);
    QStringList filterAvailableFamily(QStringList families);
    void setPreviousFamily(QString family) { m_previousFamily = family; }
    void changeFontState(int state);
    static void changeFamilyName(QString& family);
    virtual bool isVidodBegin();

    void showPopup() override;
    void hidePopup() override;

    // Read access for the tool and its tests.
    ComboxListView* listView() const { return m_pListView; }
    QWidget* container() const;
    QStringList families() const;
    QStringList importList() const { return m_importList; }
    int skinState() const { return m_skinState; }
    bool listMode() const { return m_listMode; }

signals:
    void setCurrentFamily(int index);
    void signalShowComboxList(bool isShow);

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void initComboxImageList();
    void initializePopup();
    void adjustPopupListSize();
    void adjustPopupListPostion();
    void drawCombox();
    void drawText(const QString& text);
    void drawPopListTranslucentBackground();
    bool KeyEventFilter(QObject* obj, QEvent* e);
    bool handlePopupWidgetEvent(QEvent* e);
    bool isListVisible() const;

    ComboxListView* m_pListView = nullptr;
    QStringListModel* m_pModel = nullptr;
    FontFamilyDelegate* m_pDelegate = nullptr;
    QStringList m_skinImages;
    int m_skinState = 0;
    QString m_previousFamily = QStringLiteral("KDT");
    QStringList m_importList;
    bool m_listMode = true;
    bool m_bVidodBegin = false;
    // The application fonts registered from the import folder, removed again on a full reload.
    QList<int> m_importFontIds;
    // The widget of the pop-up that the current touch began on.
    QPointer<QWidget> m_pTouchTarget;
};

// Paints a row of the family pop-up: the cursor on the chosen row, the separator, and the family's
// name in its own typeface where that typeface writes Latin.
class FontFamilyDelegate : public QAbstractItemDelegate {
    Q_OBJECT
public:
    FontFamilyDelegate(ComboxListView* view, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ComboxListView* m_pView;
};
