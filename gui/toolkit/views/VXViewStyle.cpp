#include <vxtoolkit/VXTreeView.h>
#include <vxtoolkit/VXViewStyle.h>

#include "VXCompat.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace {

const QStyleOptionHeader* headerOption(const QStyleOption* o) {
    return o && o->version >= 1 && o->type == QStyleOption::SO_Header
               ? static_cast<const QStyleOptionHeader*>(o)
               : nullptr;
}

bool innerSection(const QStyleOptionHeader* h) {
    return h->position == QStyleOptionHeader::Beginning || h->position == QStyleOptionHeader::Middle;
}

} // namespace

VXViewStyle::VXViewStyle(VXTreeView* view) : QProxyStyle(vxcompat::fusion()), m_pView(view) {}

void VXViewStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    if (element == PE_FrameFocusRect || element == PE_IndicatorBranch)
        return;
    if (element == PE_IndicatorHeaderArrow && headerOption(option)) {
        drawHeaderArrow(option, painter, widget);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void VXViewStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    if (headerOption(option)) {
        if (element == CE_Header) {
            drawHeaderItem(option, painter, widget);
            return;
        }
        if (element == CE_HeaderSection) {
            drawHeaderSection(option, painter, widget);
            return;
        }
        if (element == CE_HeaderLabel) {
            drawHeaderLabel(option, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QRect VXViewStyle::subElementRect(SubElement element, const QStyleOption* option,
                                  const QWidget* widget) const {
    switch (element) {
    case SE_HeaderLabel:
        return getHeaderLabelRect(option);
    case SE_HeaderArrow:
        return getArrowRect(option);
    case SE_TreeViewDisclosureItem:
        return getDisclosureItemRect(option);
    default:
        return QProxyStyle::subElementRect(element, option, widget);
    }
}

QSize VXViewStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                    const QWidget* widget) const {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_HeaderSection && m_pView)
        s.setHeight(m_pView->getHeaderHeight());
    return s;
}

int VXViewStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ScrollView_FrameOnlyAroundContents:
        return 0;
    case SH_ListViewExpand_SelectMouseType:
        return QEvent::MouseButtonRelease;
    case SH_ItemView_PaintAlternatingRowColorsForEmptyArea:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

void VXViewStyle::drawHeaderItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const QStyleOptionHeader* h = headerOption(option);
    painter->save();
    painter->setClipRect(option->rect);
    painter->setPen(Qt::NoPen);
    drawControl(CE_HeaderSection, option, painter, widget);
    QStyleOptionHeader copy(*h);
    copy.rect = subElementRect(SE_HeaderLabel, h, widget);
    if (copy.rect.isValid())
        drawControl(CE_HeaderLabel, &copy, painter, widget);
    if (h->sortIndicator != QStyleOptionHeader::None) {
        copy.rect = subElementRect(SE_HeaderArrow, h, widget);
        drawPrimitive(PE_IndicatorHeaderArrow, &copy, painter, widget);
    }
    painter->restore();
}

void VXViewStyle::drawHeaderSection(const QStyleOption* option, QPainter* painter, const QWidget*) const {
    const QStyleOptionHeader* h = headerOption(option);
    painter->drawImage(option->rect, QImage(QStringLiteral(":/Views/Header_Main_1")));
    const bool last =
        h->position == QStyleOptionHeader::End || h->position == QStyleOptionHeader::OnlyOneSection;
    if (last && m_pView && !m_pView->isLastVerticalSeparatorVisiable())
        return;
    painter->drawImage(QRectF(option->rect.right() - 1, option->rect.top(), 2.0, option->rect.height()),
                       QImage(QStringLiteral(":/Views/Separator_V")));
}

void VXViewStyle::drawHeaderLabel(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    const QStyleOptionHeader* h = headerOption(option);
    painter->save();
    QColor c(220, 220, 220);
    if (widget && !widget->isEnabled())
        c = QColor(102, 102, 102);
    else if (m_pView && m_pView->getHeaderTextColor(0).isValid())
        c = m_pView->getHeaderTextColor(0);
    painter->setPen(c);
    if (m_pView)
        painter->setFont(m_pView->getHeaderTextFont(h->section));
    painter->drawText(option->rect, static_cast<int>(h->textAlignment), h->text);
    painter->restore();
}

void VXViewStyle::drawHeaderArrow(const QStyleOption* option, QPainter* painter, const QWidget*) const {
    const QStyleOptionHeader* h = headerOption(option);
    if (h->sortIndicator == QStyleOptionHeader::SortUp)
        painter->drawImage(option->rect, QImage(QStringLiteral(":/Picker/Picker_Allow_Dn_Rest")));
    else if (h->sortIndicator == QStyleOptionHeader::SortDown)
        painter->drawImage(option->rect, QImage(QStringLiteral(":/Picker/Picker_Allow_Up_Rest")));
}

QRect VXViewStyle::getHeaderLabelRect(const QStyleOption* option) const {
    QRect r = option->rect;
    const QStyleOptionHeader* h = headerOption(option);
    if (!h)
        return r;
    if (m_pView)
        r.setLeft(r.left() + m_pView->getHeaderTextOffset(h->section, true));
    if (innerSection(h) && m_pView && m_pView->isLastVerticalSeparatorVisiable())
        r.setBottom(r.bottom() - 2);
    if (h->sortIndicator != QStyleOptionHeader::None)
        r.setRight(r.right() - 40);
    return r;
}

QRect VXViewStyle::getArrowRect(const QStyleOption* option) const {
    if (!option)
        return QRect(0, 0, -1, -1);
    QRect r(0, 0, 32, 32);
    r.moveCenter(option->rect.center());
    r.moveLeft(option->rect.right() - 39);
    const QStyleOptionHeader* h = headerOption(option);
    if (h && innerSection(h) && m_pView && m_pView->isLastVerticalSeparatorVisiable())
        r.translate(-2, 0);
    return r;
}

QRect VXViewStyle::getDisclosureItemRect(const QStyleOption* option) const {
    if (!option || !m_pView)
        return QRect(0, 0, -1, -1);
    QRect r(0, 0, 24, 24);
    r.moveCenter(option->rect.center());
    const int offset = m_pView->horizontalOffsetValue();
    r.moveLeft(m_pView->getDesignAttribute(VXVIEW::DesignAttr_CheckBoxLeft) - offset);
    if (m_pView->isCheckBoxVisible())
        r.translate(36 + m_pView->getDesignAttribute(VXVIEW::DesignAttr_CheckBoxIndicatorSpace), 0);
    const int indent = m_pView->indentation();
    if (indent != 0)
        r.translate((option->rect.left() + offset) / indent *
                        m_pView->getDesignAttribute(VXVIEW::DesignAttr_IndicatorIndent),
                    0);
    else
        r.setWidth(0);
    return r;
}
