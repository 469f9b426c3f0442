#pragma once

#include "core/controller.h"
#include "core/rx.h"

// "새 그룹 추가": the typed name and its save.
class GroupAddController : public Controller {
    Q_OBJECT
public:
    Rx<QString> groupNameField;

    // The trimmed name; a blank one sends nothing. On success the address book is refreshed and the
    // success dialog's confirm closes the screen.
    void groupAdd();

    static QString addedText(const QString &name) {
        return u'\'' + name + QStringLiteral("' 그룹이 추가되었습니다.");
    }
};
