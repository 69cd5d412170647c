// The tree view's style: header sections from the skin with separators, header labels in the view's
// header colour and font, the sort arrows, no focus rectangles or branch lines; the rows' separators,
// the selection cursor and the operation-focus frame, the cells' vertical separators, the text of every
// column but the first, the expand and collapse indicators, and the disclosure rectangle of the expand
// indicator placed by the view's design attributes.
#pragma once

#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionViewItem>

class VXTreeView;

class VXViewStyle : public QProxyStyle {
    Q_OBJECT
public:
    // The view is kept, not owned; the view owns the style.
    explicit VXViewStyle(VXTreeView* view);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    virtual void drawHeaderItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    virtual void drawHeaderSection(const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const;
    virtual void drawHeaderLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    virtual void drawHeaderArrow(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    // The indicator of an item with children, in its disclosure rectangle; the view draws its indicators
    // itself through drawIndicator, so nothing in the toolkit calls this.
    virtual void drawBranchIndicator(const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const;
    // The row's separator band (at the top with the header shown, at the bottom without, none under the
    // last row) and, selected, the cursor and the focus frame.
    virtual void drawRowBackground(const QStyleOptionViewItem* option, QPainter* painter) const;
    // The cell's selection and its vertical separator.
    virtual void drawViewItemBackground(const QStyleOptionViewItem* option, QPainter* painter) const;
    // A whole cell but the first column's own pieces, which the view draws.
    virtual void drawViewItem(const QStyleOptionViewItem* option, QPainter* painter,
                              const QWidget* widget) const;
    // The option's text, cut to the rectangle with "...", in the item's colour, font and alignment.
    virtual void drawViewItemText(const QStyleOptionViewItem* option, QPainter* painter, const QRect& rect,
                                  const QWidget* widget) const;
    virtual QRect getHeaderLabelRect(const QStyleOption* option) const;
    virtual QRect getArrowRect(const QStyleOption* option) const;
    virtual QRect getDisclosureItemRect(const QStyleOption* option) const;
    // The cyan frame, three pixels thick; the caller has set no pen.
    virtual void drawOperationFocus(const QStyleOptionViewItem* option, QPainter* painter) const;
    virtual void drawExpandIndicator(const QStyleOptionViewItem* option, QPainter* painter, QRect rect) const;
    virtual void drawCollapseIndicator(const QStyleOptionViewItem* option, QPainter* painter,
                                       QRect rect) const;

    // The expanded or the collapsed indicator, by the option's open state.
    void drawIndicator(const QStyleOptionViewItem* option, QPainter* painter, QRect rect) const;
    // The cursor image and the focus frame, as the view's focus style type asks.
    void drawSelectedBackground(const QStyleOptionViewItem* option, QPainter* painter) const;

private:
    // Whether the index's row is the view's last visible row, which has no separator band while the
    // header is hidden.
    bool isLastRow(const QModelIndex& index) const;
    // The index an option is for: its own, or the row under its rectangle's centre.
    QModelIndex indexOf(const QStyleOption* option) const;

    QPointer<VXTreeView> m_pView;
};
