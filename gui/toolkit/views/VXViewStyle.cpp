/*
 * Paints the header, rows, cells and branch icons of a tree view from skin images and fixed
 * colours on top of a base style. drawPrimitive, drawControl and subElementRect act as
 * dispatchers: they pick a helper by element and by the concrete option type, and hand what they
 * do not recognise to QProxyStyle. A header section is painted as background, label, then arrow; a
 * cell as selection, separator, then text. Nearly all metrics, colours and flags come from the
 * view held in m_pView. Row geometry depends on header visibility, because the 4-pixel row
 * separator sits at the top when the header is shown and at the bottom when it is hidden.
 */
#include <vxtoolkit/VXTreeView.h>
#include <vxtoolkit/VXViewStyle.h>

#include "VXSkinImage.h"
#include <vxtoolkit/VXCompat.h>

#include <QPainter>
#include <QStyleOptionHeader>

namespace {

// Checks version and type before the static_cast, so a null option or one of another type yields
// nullptr instead of a bad cast. The dispatchers rely on this: the header painting helpers use the
// result unchecked.
const QStyleOptionHeader* headerOption(const QStyleOption* o) {
    return o && o->version >= 1 && o->type == QStyleOption::SO_Header
               ? static_cast<const QStyleOptionHeader*>(o)
               : nullptr;
}

// Same guard for item options. Version 4 is required because the painting code reads fields such
// as index and text, which a lesser option would not carry.
const QStyleOptionViewItem* viewItemOption(const QStyleOption* o) {
    return o && o->version >= 4 && o->type == QStyleOption::SO_ViewItem
               ? static_cast<const QStyleOptionViewItem*>(o)
               : nullptr;
}

// True when another section follows this one, so End and OnlyOneSection give false.
bool innerSection(const QStyleOptionHeader* h) {
    return h->position == QStyleOptionHeader::Beginning || h->position == QStyleOptionHeader::Middle;
}

} // namespace

// The view pointer may be null; the painting and geometry methods then skip the view-dependent
// parts. isLastRow and indexOf do not test it, so their callers must.
VXViewStyle::VXViewStyle(VXTreeView* view) : QProxyStyle(vxcompat::fusion()), m_pView(view) {}

void VXViewStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const {
    // Swallowing these two keeps the base style from drawing its own focus rectangle and branch
    // marks; the focus frame comes from drawOperationFocus and the branch icon from
    // drawBranchIndicator.
    if (element == PE_FrameFocusRect || element == PE_IndicatorBranch)
        return;
    if (element == PE_IndicatorHeaderArrow && headerOption(option)) {
        drawHeaderArrow(option, painter, widget);
        return;
    }
    if (const QStyleOptionViewItem* v = viewItemOption(option)) {
        if (element == PE_PanelItemViewItem) {
            drawViewItemBackground(v, painter);
            return;
        }
        if (element == PE_PanelItemViewRow) {
            drawRowBackground(v, painter);
            return;
        }
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void VXViewStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    // The header helpers dereference the header option without a check, so this test has to come
    // before any of them is called.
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
    if (element == CE_ItemViewItem)
        if (const QStyleOptionViewItem* v = viewItemOption(option)) {
            drawViewItem(v, painter, widget);
            return;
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
    // Only the height is replaced; the width stays as the base style computed it from the
    // contents.
    if (type == CT_HeaderSection && m_pView)
        s.setHeight(m_pView->getHeaderHeight());
    return s;
}

int VXViewStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_ScrollView_FrameOnlyAroundContents:
        return 0;
    // Makes the tree expand or collapse a branch on mouse release rather than on press.
    case SH_ListViewExpand_SelectMouseType:
        return QEvent::MouseButtonRelease;
    // Lets alternating row colours continue below the last row when the view has them switched on.
    case SH_ItemView_PaintAlternatingRowColorsForEmptyArea:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

// Paints one whole section by sending each part back through drawControl and drawPrimitive.
// Clipping to the section keeps the parts from spilling into neighbouring sections.
void VXViewStyle::drawHeaderItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const {
    const QStyleOptionHeader* h = headerOption(option);
    painter->save();
    painter->setClipRect(option->rect);
    painter->setPen(Qt::NoPen);
    drawControl(CE_HeaderSection, option, painter, widget);
    QStyleOptionHeader copy(*h);
    // Both sub-rectangles are computed from h, not from copy, because copy.rect is overwritten
    // here and the arrow position needs the full section rectangle.
    copy.rect = subElementRect(SE_HeaderLabel, h, widget);
    // In a narrow section the text offset and the arrow reserve can push left past right. With
    // left 0, right 49, an offset of 15 and an arrow, the label would run from 15 to 9, so it is
    // skipped.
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
    painter->drawImage(option->rect, vxviews::skinImage(QStringLiteral(":/Views/Header_Main_1")));
    const bool last =
        h->position == QStyleOptionHeader::End || h->position == QStyleOptionHeader::OnlyOneSection;
    if (last && m_pView && !m_pView->isLastVerticalSeparatorVisiable())
        return;
    // QRect::right() is the last pixel inside the rectangle, so starting at right - 1 with width 2
    // covers the last two columns: 98 and 99 for a section 100 wide at 0.
    painter->drawImage(QRectF(option->rect.right() - 1, option->rect.top(), 2.0, option->rect.height()),
                       vxviews::skinImage(QStringLiteral(":/Views/Separator_V")));
}

void VXViewStyle::drawHeaderLabel(const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const {
    const QStyleOptionHeader* h = headerOption(option);
    painter->save();
    QColor c(220, 220, 220);
    // The disabled colour wins over a colour set on the view, and an invalid view colour leaves
    // the light grey default in place.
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
    // The image names run opposite to the enum values. QHeaderView reports ascending order as
    // SortDown, so ascending shows the Up image.
    if (h->sortIndicator == QStyleOptionHeader::SortUp)
        painter->drawImage(option->rect, vxviews::skinImage(QStringLiteral(":/Picker/Picker_Allow_Dn_Rest")));
    else if (h->sortIndicator == QStyleOptionHeader::SortDown)
        painter->drawImage(option->rect, vxviews::skinImage(QStringLiteral(":/Picker/Picker_Allow_Up_Rest")));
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
    // Keeps text clear of the arrow, whose left edge getArrowRect places at right - 39 before any
    // shift. With right at 199 the label ends at 159 and the arrow spans 160 to 191.
    if (h->sortIndicator != QStyleOptionHeader::None)
        r.setRight(r.right() - 40);
    return r;
}

QRect VXViewStyle::getArrowRect(const QStyleOption* option) const {
    if (!option)
        return QRect(0, 0, -1, -1);
    QRect r(0, 0, 32, 32);
    // moveCenter is used for the vertical position; the moveLeft that follows replaces only the
    // horizontal one.
    r.moveCenter(option->rect.center());
    r.moveLeft(option->rect.right() - 39);
    const QStyleOptionHeader* h = headerOption(option);
    if (h && innerSection(h) && m_pView && m_pView->isLastVerticalSeparatorVisiable())
        r.translate(-2, 0);
    return r;
}

// Computes the 24 by 24 icon area in viewport coordinates: centred vertically, then placed from
// the view's design attributes, the checkbox space and the nesting depth. Without an option or a
// view it returns an invalid rectangle.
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
    // Adding the scroll offset back turns the left edge into a content position, and integer
    // division yields the depth: left 10, offset 30 and indentation 20 give 2 steps. Zero
    // indentation would divide by zero, so that case collapses the icon to no width instead.
    if (indent != 0)
        r.translate((option->rect.left() + offset) / indent *
                        m_pView->getDesignAttribute(VXVIEW::DesignAttr_IndicatorIndent),
                    0);
    else
        r.setWidth(0);
    // With a header shown, the separator takes the top 4 pixels, and moving down by 2 centres the
    // icon in the rest. With it hidden the separator is at the bottom, so the icon moves up, less
    // so in the last row, which has no separator.
    if (!m_pView->header()->isHidden())
        r.translate(0, 2);
    else
        r.translate(0, isLastRow(indexOf(option)) ? -2 : -4);
    return r;
}

// Compares the column 0 sibling, so an index from any column of the row works. An invalid index
// gives false. Callers must have checked m_pView.
bool VXViewStyle::isLastRow(const QModelIndex& index) const {
    return index.isValid() && index.sibling(index.row(), 0) == m_pView->getLastIndex(true);
}

// Prefers the index carried by the option and otherwise hit-tests the centre of its rectangle,
// which gives an invalid index where no item lies. Callers must have checked both option and
// m_pView.
QModelIndex VXViewStyle::indexOf(const QStyleOption* option) const {
    const QStyleOptionViewItem* v = viewItemOption(option);
    if (v && v->index.isValid())
        return v->index;
    return m_pView->indexAt(option->rect.center());
}

// Draws the expand or collapse icon for rows flagged State_Children; rows without children get
// nothing.
void VXViewStyle::drawBranchIndicator(const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const {
    if (!option || !m_pView || !(option->state & State_Children))
        return;
    QStyleOptionViewItem item;
    if (const QStyleOptionViewItem* v = viewItemOption(option))
        item = *v;
    else {
        // A plain option has only the base fields, such as state and rect. The index is filled in
        // separately because the choice of icon image depends on the item's enabled and pressed
        // state.
        item.QStyleOption::operator=(*option);
        item.index = indexOf(option);
    }
    painter->save();
    painter->setPen(Qt::NoPen);
    drawIndicator(&item, painter, subElementRect(SE_TreeViewDisclosureItem, option, widget));
    painter->restore();
}

void VXViewStyle::drawViewItem(const QStyleOptionViewItem* option, QPainter* painter,
                               const QWidget* widget) const {
    painter->save();
    // The first column's focus frame begins at the viewport's left edge, left of the indented cell.
    QRect clip = option->rect;
    clip.setLeft(0);
    // ReplaceClip is needed because intersecting with an existing clip could not widen the area to
    // x = 0, and the left bar of the focus frame would be cut off.
    painter->setClipRect(clip, Qt::ReplaceClip);
    drawPrimitive(PE_PanelItemViewItem, option, painter, widget);
    // Column 0 gets only its background here; its text is not drawn by this method.
    if (m_pView && option->index.column() != 0)
        drawViewItemText(option, painter, m_pView->getTextArea(option->index), widget);
    painter->restore();
}

void VXViewStyle::drawViewItemBackground(const QStyleOptionViewItem* option, QPainter* painter) const {
    if (!m_pView)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    if (option->state & State_Selected)
        drawSelectedBackground(option, painter);
    const bool lastColumn = option->index.column() == m_pView->columnCount() - 1;
    // The separator is painted after the selection so that it stays visible on selected cells. It
    // is left out only for the last column when the view hides its last separator.
    if (!(lastColumn && !m_pView->isLastVerticalSeparatorVisiable())) {
        const QRect r = option->rect;
        painter->fillRect(QRect(r.right() - 1, r.top(), 2, r.height()), QColor(89, 89, 89));
        // Covers the left half of the grey strip just drawn, leaving one black and one grey
        // column, so the two fills must keep this order.
        painter->fillRect(QRect(r.right() - 1, r.top(), 1, r.height()), Qt::black);
    }
    painter->restore();
}

void VXViewStyle::drawRowBackground(const QStyleOptionViewItem* option, QPainter* painter) const {
    if (!m_pView)
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    if (option->state & State_Selected)
        drawSelectedBackground(option, painter);
    const QRect r = option->rect;
    const QImage separator = vxviews::skinImage(QStringLiteral(":/Views/Separator_H"));
    // The separator is 4 pixels high: the top of each row under a visible header, otherwise the
    // bottom 4, from bottom - 3 to bottom. In the second case the last row has none.
    if (!m_pView->header()->isHidden())
        painter->drawImage(QRectF(r.left(), r.top(), r.width(), 4.0), separator);
    else if (!isLastRow(m_pView->indexAt(r.center())))
        painter->drawImage(QRectF(r.left(), r.bottom() - 3, r.width(), 4.0), separator);
    painter->restore();
}

// The focus style is a bit mask: bit 1 draws the cursor image and bit 2 the cyan frame, so a value
// of 3 draws both, frame on top.
void VXViewStyle::drawSelectedBackground(const QStyleOptionViewItem* option, QPainter* painter) const {
    if (!m_pView)
        return;
    QStyleOptionViewItem copy(*option);
    const QModelIndex current = m_pView->currentIndex();
    const bool headerHidden = m_pView->header()->isHidden();
    const int type = m_pView->getFocusStyleType();
    if (type & 1) {
        QRect r = option->rect;
        // Trims the image by the 4 pixels the row separator occupies, on whichever side that is.
        if (!headerHidden)
            r.setTop(r.top() + 4);
        else if (!isLastRow(current))
            r.setBottom(r.bottom() - 4);
        painter->drawImage(r, vxviews::skinImage(QStringLiteral(":/Views/List_Cursor")));
    }
    if (type & 2) {
        // drawOperationFocus assumes the separator is at the top. For a row from 0 to 29 its bars
        // lie at 4-6 and 27-29; moved up by 4 they lie at 0-2 and 23-25, clear of a bottom
        // separator at 26-29.
        if (headerHidden && !isLastRow(current))
            copy.rect.translate(0, -4);
        drawOperationFocus(&copy, painter);
    }
}

void VXViewStyle::drawOperationFocus(const QStyleOptionViewItem* option, QPainter* painter) const {
    if (!m_pView)
        return;
    const QColor cyan(0, 186, 230);
    const QRect r = option->rect;
    painter->fillRect(QRect(r.left(), r.top() + 4, r.width(), 3), cyan);
    painter->fillRect(QRect(r.left(), r.bottom() - 2, r.width(), 3), cyan);
    const int column = option->index.column();
    const int offset = m_pView->header()->offset();
    // The left bar is 3 pixels wide at the content's start and scrolls away with it: offset 0
    // fills x 0 to 2, offset 2 fills only x 0, and larger offsets draw nothing.
    if (column == 0 && offset <= 2)
        painter->fillRect(QRect(QPoint(0, r.top() + 4), QPoint(2 - offset, r.bottom())), cyan);
    // The column >= 0 test matters for an invalid index, whose column is -1 and would match
    // columnCount() - 1 in a view without columns. The width test skips the end bar when the
    // rectangle is narrower than the column.
    if (column >= 0 && column == m_pView->columnCount() - 1 && r.width() >= m_pView->columnWidth(column)) {
        // Moves the bar left of the 2-pixel column separator. With right at 99 the bar covers 95
        // to 97 and the separator 98 and 99.
        const int right = m_pView->isLastVerticalSeparatorVisiable() ? r.right() - 2 : r.right();
        painter->fillRect(QRect(QPoint(right - 2, r.top() + 4), QPoint(right, r.bottom())), cyan);
    }
}

void VXViewStyle::drawViewItemText(const QStyleOptionViewItem* option, QPainter* painter, const QRect& rect,
                                   const QWidget* widget) const {
    if (!m_pView)
        return;
    const QModelIndex& index = option->index;
    painter->save();
    QColor c(220, 220, 220);
    // A disabled widget or a disabled item is enough to grey the text, and either overrides the
    // item's own colour.
    if ((widget && !widget->isEnabled()) || !m_pView->getItemEnable(index))
        c = QColor(102, 102, 102);
    else if (m_pView->getItemTextColor(index).isValid())
        c = m_pView->getItemTextColor(index);
    painter->setPen(c);
    painter->setFont(m_pView->getItemFont(index));
    // The font must be set before this, since fontMetrics() measures with the painter's current
    // font.
    QString shown = painter->fontMetrics().elidedText(option->text, Qt::ElideRight, rect.width());
    // elidedText ends a shortened string with a single ellipsis character, which is swapped here
    // for three dots. The empty check keeps a result with no text from turning into bare dots.
    if (shown != option->text && !shown.isEmpty())
        shown = shown.left(shown.length() - 1) + QStringLiteral("...");
    painter->drawText(rect, m_pView->getItemTextAlignment(index), shown);
    painter->restore();
}

void VXViewStyle::drawIndicator(const QStyleOptionViewItem* option, QPainter* painter, QRect rect) const {
    if (option->state & State_Open)
        drawExpandIndicator(option, painter, rect);
    else
        drawCollapseIndicator(option, painter, rect);
}

namespace {

// Returns the image name suffix. Disabled is tested first, so a pressed indicator on a disabled
// item still looks disabled.
QString indicatorLook(VXTreeView* view, const QModelIndex& index) {
    if (!view->isEnabled() || !view->getItemEnable(index))
        return QStringLiteral("Disabled");
    return view->isIndicatorPressed(index) ? QStringLiteral("Pressed") : QStringLiteral("Rest");
}

} // namespace

void VXViewStyle::drawExpandIndicator(const QStyleOptionViewItem* option, QPainter* painter,
                                      QRect rect) const {
    // The suffix completes the resource name, for example :/Views/Parts_012_Pressed; the collapsed
    // state uses the Parts_011_ images in the same way.
    if (m_pView)
        painter->drawImage(rect, vxviews::skinImage(QStringLiteral(":/Views/Parts_012_") +
                                                    indicatorLook(m_pView, option->index)));
}

void VXViewStyle::drawCollapseIndicator(const QStyleOptionViewItem* option, QPainter* painter,
                                        QRect rect) const {
    if (m_pView)
        painter->drawImage(rect, vxviews::skinImage(QStringLiteral(":/Views/Parts_011_") +
                                                    indicatorLook(m_pView, option->index)));
}
