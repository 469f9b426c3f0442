/*
 * Shows a white popup with the kinds of contact that can be registered and passes the chosen kind
 * to a callback. The constructor adds the rows, and a tap on a row goes to choose, which closes
 * the dialog before it runs the callback.
 */
#include "ui/address/dialog_address_add.h"

#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "ui/address/contact_form_view.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"

#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

class AddressAddPopup : public QWidget {
public:
    AddressAddPopup(const QString &clazzInfo, std::function<void(const QString &)> onChosen)
        : m_onChosen(std::move(onChosen)) {
        setObjectName(QStringLiteral("addressAddPopup"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(DesignUnits::w(20), DesignUnits::h(22), DesignUnits::w(20),
                                   DesignUnits::h(8));
        column->setSpacing(0);
        column->addWidget(ContactFormView::text(QStringLiteral("연락처 추가"), 23, QColor(0xFF141414),
                                                QStringLiteral("addressAddTitle")));
        column->addSpacing(DesignUnits::h(10));
        addRow(column, QStringLiteral("학생 등록"), QStringLiteral("STUDENT"), false);
        addRow(column, QStringLiteral("일반 등록"), QStringLiteral("NORMAL"), true);
        // The third kind is offered only with class information, which becomes part of its label.
        if (!clazzInfo.isEmpty())
            addRow(column, clazzInfo + QStringLiteral(" 등록"), QStringLiteral("SCHOOL"), true);
    }

    // The width is fixed and the height follows the rows, so the popup grows with the third one.
    QSize sizeHint() const override { return {DesignUnits::w(284), layout()->sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::white); }

private:
    void addRow(QVBoxLayout *column, const QString &label, const QString &kind, bool divided) {
        // Lines stand only between rows, so the first row passes false.
        if (divided)
            column->addWidget(ContactFormView::divider());
        // STUDENT becomes addressAddStudent here; the callback still gets the kind in capitals.
        const QString name = QStringLiteral("addressAdd") + kind.left(1) + kind.mid(1).toLower();
        auto *row = new CInkWell(
            ContactFormView::checkFace(false, label, 13, QColor(0xFF141414), name),
            [this, kind] { choose(kind); }, 300);
        row->setObjectName(name);
        column->addWidget(row);
    }

    // By value: closing the dialog deletes the row that holds the caller's text.
    void choose(QString kind) {
        // The handler's page opens above the one that opened the chooser.
        auto chosen = m_onChosen;
        // Closing can delete this popup and m_onChosen with it, so the callback was copied first
        // and no member may be used after this step. Without a navigator showing the popup, the
        // close is skipped and the callback still runs.
        if (Navigator *navigator = Navigator::showing(this))
            navigator->dialogOf(this).close();
        if (chosen)
            chosen(kind);
    }

    std::function<void(const QString &)> m_onChosen;
};

} // namespace

QWidget *addressAddPopup(const QString &clazzInfo, std::function<void(const QString &kind)> onChosen) {
    return new AddressAddPopup(clazzInfo, std::move(onChosen));
}
