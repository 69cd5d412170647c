// The tree view's style: header sections from the skin with separators, header labels in the view's
// header colour and font, the sort arrows, no focus rectangles or branch lines, and the disclosure
// rectangle of the expand indicator placed by the view's design attributes.
#pragma once

#include <QPointer>
#include <QProxyStyle>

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
    virtual QRect getHeaderLabelRect(const QStyleOption* option) const;
    virtual QRect getArrowRect(const QStyleOption* option) const;
    virtual QRect getDisclosureItemRect(const QStyleOption* option) const;

private:
    QPointer<VXTreeView> m_pView;
};
