/*
 * Builds the search input, with an optional widget beside it and a grey line below, and reports
 * edits and cursor or selection moves through one callback. The three signals share one closure
 * that reads the field's text at that moment, so the same text can arrive several times in a row.
 * The connections use the returned box as their context and end with it.
 */
#include "ui/address/address_search_field.h"

#include "core/widgets/design_units.h"
#include "ui/custom/custom_text_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace AddressSearchField {

QWidget *build(CustomTextField *&field, std::function<void(const QString &text)> onChange,
               QWidget *trailing) {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("addressSearchField"));
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, Qt::white);
    box->setPalette(palette);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    CustomTextField::Options options;
    options.textInputAction = TextInputAction::Done;
    field = new CustomTextField(hint, QMarginsF(20, 12, 20, 12), 14, options);
    field->setObjectName(QStringLiteral("searchField"));
    if (trailing) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(field, 1);
        row->addWidget(trailing, 0, Qt::AlignVCenter);
        column->addLayout(row);
    } else {
        column->addWidget(field);
    }

    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("searchFieldLine"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette linePalette = line->palette();
    linePalette.setColor(QPalette::Window, QColor(0xFFEEEEEE));
    line->setPalette(linePalette);
    column->addWidget(line);

    // A copy of the pointer for the closure: field is a reference to the caller's variable, which
    // may be gone or changed when a signal comes.
    CustomTextField *target = field;
    const auto changed = [target, onChange] { onChange(target->text()); };
    QObject::connect(field, &CustomTextField::textChanged, box, changed);
    // A cursor or selection move counts as a change too. The focus arriving gives the cursor its
    // first place (from -1) and selects all, which in an empty field selects nothing: neither is a
    // move, so the page's first search is not asked for twice.
    if (auto *edit = qobject_cast<QLineEdit *>(field->editor())) {
        QObject::connect(edit, &QLineEdit::cursorPositionChanged, box, [changed](int from, int) {
            if (from >= 0)
                changed();
        });
        // Last seen start and length, kept between signals. It begins as (-1, 0), which is what
        // QLineEdit gives without a selection. Selecting the first three letters gives (0, 3) and
        // reports once; dropping the selection returns to (-1, 0) and reports again.
        auto selection = std::make_shared<QPair<int, int>>(-1, 0);
        QObject::connect(edit, &QLineEdit::selectionChanged, box, [edit, selection, changed] {
            const QPair<int, int> now(edit->selectionStart(), edit->selectionLength());
            if (std::exchange(*selection, now) != now)
                changed();
        });
    }
    return box;
}

} // namespace AddressSearchField
