/*
 * Gives Qt diagnostics a common quit button, screen-name parsing and a process exit that can be
 * replaced at run time.
 */
#include "QtDiag.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cstdlib>
#include <cstring>

namespace diag {

std::function<void(int)> end_process = [](int status) { ::exit(status); };

// The match is exact and case-sensitive; on false, *out keeps its old value.
bool screen_of(const char* text, Screen* out) {
    if (strcmp(text, "main") == 0)
        *out = Screen::Main;
    else if (strcmp(text, "sub") == 0)
        *out = Screen::Sub;
    else
        return false;
    return true;
}

// Installs a layout on parent, so parent must not have one yet. The button belongs to parent, and
// connecting its click is left to the caller.
QPushButton* add_quit_button(QWidget* parent, const char* context) {
    auto* button = new QPushButton(QCoreApplication::translate(context, "Quit"), parent);
    QFont font("Times", 18);
    font.setBold(true);
    button->setFont(font);
    button->setFixedSize(100, 50);
    button->setAttribute(Qt::WA_AcceptTouchEvents);
    auto* column = new QVBoxLayout;
    column->addWidget(button, 0, Qt::AlignLeft | Qt::AlignTop);
    column->addStretch(1);
    auto* row = new QHBoxLayout(parent);
    row->addLayout(column);
    row->addStretch(1);
    return button;
}

} // namespace diag
