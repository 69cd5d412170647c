// An option pane the panel starts with hidden (transition, effect, camera snapshots, AUX) makes its
// widgets at its first show rather than with itself: until then it keeps in plain members what reaches
// it (the lists, the marks and selections, the language), and its build makes the widgets from them,
// so that the pane shown later holds what it would hold had its widgets been made at the start. Its
// signals, slots and calls work from the start; its inspection getters give null before the build.
#pragma once

#include <QWidget>

class DeferredPane : public QWidget {
    Q_OBJECT
public:
    explicit DeferredPane(QWidget* parent) : QWidget(parent) {}

    bool isBuilt() const { return built; }
    // Makes the widgets now, once; a show makes them first.
    void ensureBuilt();
    void setVisible(bool visible) override;

protected:
    // Makes the widgets and gives them what the pane has kept.
    virtual void build() = 0;

private:
    bool built = false;
};
