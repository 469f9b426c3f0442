#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// "연락처 추가": the kind of contact to add. Rows "학생 등록" ("STUDENT"), "일반 등록" ("NORMAL") and,
// with class information, the class followed by " 등록" ("SCHOOL"). A tap closes the dialog first,
// then reports the kind; dismissing it reports nothing. The caller shows it.
QWidget *addressAddPopup(const QString &clazzInfo, std::function<void(const QString &kind)> onChosen);
