#include "ui/address/contact_form_view.h"

#include "core/design_units.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/marvik_appbar.h"
#include "util/vc_color.h"
#include "windows/stateful_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ContactFormView {

namespace {

const QColor lineColor(0xFFDDDDDD);
const QColor labelColor(0xFF141414);

void paint(QWidget *widget, const QColor &color) {
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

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
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget *divider() {
    auto *line = new QWidget;
    line->setFixedHeight(1);
    paint(line, lineColor);
    return line;
}

CustomTextField *nameInput(const QString &objectName, const QString &hint) {
    return input(objectName, hint, false);
}

CustomTextField *numberInput(const QString &objectName) {
    return input(objectName, QStringLiteral("-없이 입력"), true);
}

void bind(CustomTextField *field, Rx<QString> &value, std::function<void(const QString &)> set) {
    field->setText(value());
    QObject::connect(field, &CustomTextField::textChanged, field,
                     [set = std::move(set)](const QString &t) { set(t); });
    value.listen(field, [field](const QString &v) {
        if (field->text() != v)
            field->setText(v);
    });
}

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
        auto *edit = qobject_cast<QLineEdit *>(fields[i]->editor());
        if (!edit)
            continue;
        CustomTextField *next = i + 1 < fields.size() ? fields[i + 1] : nullptr;
        QObject::connect(edit, &QLineEdit::returnPressed, edit, [edit, next] {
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

void buildFormPage(QWidget *page, const QString &title, std::function<void()> onBack, QWidget *body,
                   const QString &buttonLabel, std::function<void()> onButton) {
    auto *screen = new QWidget;
    screen->setObjectName(QStringLiteral("contactFormScreen"));
    paint(screen, VCColor::pageGrey());
    auto *column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    MarvikAppbarOptions bar;
    bar.appbarTitle = title;
    column->addWidget(new MarvikAppbar(std::move(onBack), 0, bar));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("contactFormScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    paint(scroll->viewport(), VCColor::pageGrey());
    paint(body, VCColor::pageGrey());
    body->layout()->setContentsMargins(DesignUnits::w(20), DesignUnits::h(6), DesignUnits::w(20),
                                       DesignUnits::h(20));
    static_cast<QVBoxLayout *>(body->layout())->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    auto *button = new BottomButton(buttonLabel, std::move(onButton));
    button->setObjectName(QStringLiteral("contactFormButton"));
    column->addWidget(button);
    StatefulWindow::wrap(page, screen);
}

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
