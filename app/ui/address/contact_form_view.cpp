/*
 * Makes the inputs, labels and rows of the contact forms and ties inputs to their values in both
 * directions. bind is the base: it fills the field, sends edits to a setter and writes value
 * changes back. bindNumber adds the removal of hyphens, and nameSection joins input, binding and
 * layout. The closures keep references to the values, so these must outlive the fields.
 */
#include "ui/address/contact_form_view.h"

#include "core/widgets/design_units.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/row_parts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ContactFormView {

namespace {

const QColor lineColor(0xFFDDDDDD);
const QColor labelColor(0xFF141414);

CustomTextField *input(const QString &objectName, const QString &hint, bool digits) {
    CustomTextField::Options options;
    options.keyboardType = digits ? Qt::ImhDigitsOnly : Qt::ImhNone;
    options.digitsOnly = digits;
    auto *field = new CustomTextField(hint, QMarginsF(0, 8, 0, 8), 15, options);
    field->setObjectName(objectName);
    return field;
}

} // namespace

CustomText *text(const QString &value, double size, const QColor &color, const QString &name) {
    CustomTextStyle style;
    style.fontSize = size;
    style.fontColor = color;
    auto *label = new CustomText(value, style);
    label->setObjectName(name);
    // A label inside a tappable row must not take the tap from it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget *divider() {
    return dividerLine({}, lineColor);
}

CustomTextField *nameInput(const QString &objectName, const QString &hint) {
    return input(objectName, hint, false);
}

CustomTextField *numberInput(const QString &objectName) {
    return input(objectName, QStringLiteral("-없이 입력"), true);
}

void bind(CustomTextField *field, Rx<QString> &value, std::function<void(const QString &)> set) {
    // Comes before the connect, so the first filling does not go through set as if it were an
    // edit.
    field->setText(value());
    QObject::connect(field, &CustomTextField::textChanged, field,
                     [set = std::move(set)](const QString &t) { set(t); });
    // Writing only a differing text ends the circle from field to value and back. It also keeps
    // the cursor in place while typing, since setting a line edit's text moves it to the end.
    value.listen(field, [field](const QString &v) {
        if (field->text() != v)
            field->setText(v);
    });
}

// Relies on setText raising textChanged again: 010-12 is first rewritten in the field as 01012,
// and the second pass, now without a hyphen, stores it. The value is therefore set once, with the
// digits.
void bindNumber(CustomTextField *field, Rx<QString> &value) {
    bind(field, value, [&value, field](const QString &t) {
        // A number written with "-" loses it in the field too.
        if (t.contains(QLatin1Char('-')))
            field->setText(QString(t).remove(QLatin1Char('-')));
        else
            value.set(t);
    });
}

void chainEnter(const QList<CustomTextField *> &fields) {
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // A field whose editor is not a QLineEdit gets no Enter handling, but the field before it
        // still moves the focus there.
        auto *edit = qobject_cast<QLineEdit *>(fields[i]->editor());
        if (!edit)
            continue;
        CustomTextField *next = i + 1 < fields.size() ? fields[i + 1] : nullptr;
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit, next] {
            // With the Tab reason a line edit selects its whole text on focus, so typing replaces
            // what was there.
            if (next)
                next->editor()->setFocus(Qt::TabFocusReason);
            else
                edit->clearFocus();
        });
    }
}

QWidget *section(const QString &label, QWidget *inputWidget) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, DesignUnits::h(14), 0, 0);
    column->setSpacing(DesignUnits::h(4));
    column->addWidget(text(label, 13, labelColor, QStringLiteral("formLabel")));
    column->addWidget(inputWidget);
    column->addWidget(divider());
    return box;
}

QWidget *nameSection(CustomTextField *&field, Rx<QString> &name) {
    field = nameInput(QStringLiteral("nameInput"));
    bind(field, name, [&name](const QString &t) { name.set(t); });
    return section(QStringLiteral("이름"), field);
}

// The check has no handler and, like the label, lets the mouse through, so the row around them is
// one tap target. Their names come from objectName: addressAddNormal gives addressAddNormalCheck
// and addressAddNormalLabel.
QWidget *checkFace(bool checked, const QString &label, double fontSize, const QColor &color,
                   const QString &objectName) {
    auto *face = new QWidget;
    auto *line = new QHBoxLayout(face);
    line->setContentsMargins(0, DesignUnits::h(14), 0, DesignUnits::h(14));
    line->setSpacing(DesignUnits::w(10));
    CustomIconButton::Options options;
    options.iconSize = QSizeF(20, 20);
    auto *check = new CustomIconButton(CheckRow::checkImage(checked), {}, options);
    check->setObjectName(objectName + QStringLiteral("Check"));
    check->setProperty("imagePath", CheckRow::checkImage(checked));
    check->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(check);
    line->addWidget(text(label, fontSize, color, objectName + QStringLiteral("Label")), 1);
    return face;
}

} // namespace ContactFormView
