// A menu entry of the title lists that says which title operation it starts.
#pragma once

#include <QAction>

enum ARCHIVE_ACTION_TYPE {
    CREATE_NEW_ACTION = 0,
    COPY_ACTION = 1,
    PASTE_ACTION = 2,
    DELETE_ACTION = 3,
    // No entry carries 4.
    ADD_USER_ACTION = 5,
};

class ArchiveAction : public QAction {
    Q_OBJECT
public:
    explicit ArchiveAction(QObject* parent = nullptr) : QAction(parent) {}
    void setActionType(ARCHIVE_ACTION_TYPE type) { mActionType = type; }
    int getActionType() const { return mActionType; }

private:
    int mActionType = 0;
};
