/*
 * Helpers for tests of the list widget: numbered row items, and a log that turns the list's
 * signals into short text lines. The row numbers identify the items in those lines, which take()
 * hands over for comparison.
 */
#include "ListsTestSupport.h"

namespace vxlisttest {

Row::Row(int height, int n, bool c) : VXBaseItemWidget(nullptr), number(n), clones(c) {
    setFixedHeight(height);
    setObjectName(QStringLiteral("row%1").arg(n));
}

VXBaseItemWidget* Row::clone() {
    if (!clones)
        return nullptr;
    // The copy of row 3 gets number 103, so the two differ in the log, and its false flag makes a
    // further clone() return null.
    auto* copy = new Row(height(), number + 100, false);
    copy->setFixedWidth(width());
    return copy;
}

namespace {
QString name(VXBaseItemWidget* item) {
    auto* r = qobject_cast<Row*>(item);
    // A null item, or one that is not a Row, is logged as "-".
    return r ? QString::number(r->number) : QStringLiteral("-");
}
QString at(const QPoint& p) {
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}
} // namespace

SignalLog::SignalLog(VXScrollViewerWidget* list, bool acceptFlick) {
    // Builds one handler per signal name; a click on row 3 at (12, 5) is logged as "clicked 3
    // 12,5".
    auto item3 = [this](const char* n) {
        return [this, n](VXBaseItemWidget* item, QPoint pos, VXScrollViewerWidget*) {
            lines << QStringLiteral("%1 %2 %3").arg(QLatin1String(n), name(item), at(pos));
        };
    };
    connect(list, &VXScrollViewerWidget::widgetItemClicked, this, item3("clicked"));
    connect(list, &VXScrollViewerWidget::widgetItemPressed, this, item3("pressed"));
    connect(list, &VXScrollViewerWidget::widgetItemReleased, this, item3("released"));
    connect(list, &VXScrollViewerWidget::widgetItemLongHold, this, item3("hold"));
    connect(list, &VXScrollViewerWidget::widgetItemRightPressed, this, item3("right"));
    connect(list, &VXScrollViewerWidget::widgetItemChangeColor, this, item3("changeColor"));
    connect(list, &VXScrollViewerWidget::signalDragOneItem, this,
            [this](VXBaseItemWidget* item, int index, VXScrollViewerWidget*) {
                lines << QStringLiteral("drag %1 %2").arg(name(item)).arg(index);
            });
    connect(list, &VXScrollViewerWidget::signalFlick, this,
            [this, acceptFlick](VXBaseItemWidget* item, QPoint, VXScrollViewerWidget*, bool& willFlick) {
                lines << QStringLiteral("flick %1").arg(name(item));
                // willFlick is a reference, so setting it passes an answer back through the
                // signal; it is left as it came when there is no item.
                if (acceptFlick && item)
                    willFlick = true;
            });
    connect(list, &VXScrollViewerWidget::signalItemDrop, this, [this] { lines << QStringLiteral("drop"); });
}

QStringList SignalLog::take() {
    QStringList out = lines;
    // Cleared so that the next call returns just the lines logged since this one.
    lines.clear();
    return out;
}

} // namespace vxlisttest
