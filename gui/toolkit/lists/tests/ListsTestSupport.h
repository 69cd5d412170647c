// Shared pieces of the list tests: a row of a given height, a list in a window, and a recorder that
// writes every signal of a list into one ordered list of lines.
#pragma once

#include <fixtures/qt/ToolkitTestSupport.h>

#include <vxtoolkit/VXScrollViewerWidget.h>
#include <vxtoolkit/VXTickSource.h>

#include <QStringList>

#include <memory>

namespace vxlisttest {

// A row of a fixed size; with clones it floats a copy of itself when moved.
class Row : public VXBaseItemWidget {
    Q_OBJECT
public:
    Row(int height, int number, bool clones = false);
    VXBaseItemWidget* clone() override;
    int number;
    bool clones;
};

// Every signal of a list, in the order they came, as "name item x,y" (item: row number or -).
class SignalLog : public QObject {
    Q_OBJECT
public:
    explicit SignalLog(VXScrollViewerWidget* list, bool acceptFlick = true);
    QStringList lines;
    QStringList take();
};

} // namespace vxlisttest
