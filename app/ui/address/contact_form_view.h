#pragma once

#include "core/rx.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class CustomText;
class CustomTextField;

// The building blocks of the contact forms' screens.
namespace ContactFormView {

CustomText *text(const QString &value, double size, const QColor &color, const QString &name);
QWidget *divider();
// "이름": a name input; the number inputs: digits only, hint "-없이 입력".
CustomTextField *nameInput(const QString &objectName, const QString &hint = QStringLiteral("이름"));
CustomTextField *numberInput(const QString &objectName);
// The field's changes go through set (the form's listener); the value's changes reach the field.
void bind(CustomTextField *field, Rx<QString> &value, std::function<void(const QString &)> set);
void bindNumber(CustomTextField *field, Rx<QString> &value);
// Enter in each field moves the focus to the next one; in the last it ends editing.
void chainEnter(const QList<CustomTextField *> &fields);
// A label above its input, a thin line under the input.
QWidget *section(const QString &label, QWidget *input);
// The forms' "이름" section: its input (field) bound to name.
QWidget *nameSection(CustomTextField *&field, Rx<QString> &name);
// The check image and label of a chooser row (20-unit check).
QWidget *checkFace(bool checked, const QString &label, double fontSize, const QColor &color,
                   const QString &objectName);

} // namespace ContactFormView
