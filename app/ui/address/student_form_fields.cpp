/*
 * Builds the body of a student contact's form: name, student number, and a block for each guardian
 * with a tappable nickname above the number. Inputs are bound to the controller's values, and
 * pointers to them stay in the struct. A tap on a nickname row opens a dialog that works on the
 * controller's nicknameText and is given the nickname it belongs to; the row's label listens to
 * that nickname and shows its new value.
 */
#include "ui/address/student_form_fields.h"

#include "core/widgets/design_units.h"
#include "ui/address/contact_form_view.h"
#include "ui/address/dialog_nickname_modify.h"
#include "ui/address/student_contact_form.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/dialog/common_popup.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QColor textColor(0xFF141414);

// Two circular arrows: the nickname can be changed.
class ChangeIcon : public QWidget {
public:
    ChangeIcon() {
        // Both sides use the width scale, which keeps the icon square.
        setFixedSize(DesignUnits::w(20), DesignUnits::w(20));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour(0xFF888888);
        const double w = width();
        // At a width of 20 the pen is 20 / 12, about 1.67 wide; below a width of 18 the minimum of
        // 1.5 applies.
        p.setPen(QPen(colour, std::max(1.5, w / 12), Qt::SolidLine, Qt::RoundCap));
        const QRectF circle(w * 0.18, w * 0.18, w * 0.64, w * 0.64);
        // Qt counts in sixteenths of a degree, counterclockwise from three o'clock. The arcs cover
        // 20 to 160 and 200 to 340 degrees, which leaves 40 degree gaps at the right and left for
        // the arrowheads.
        p.drawArc(circle, 20 * 16, 140 * 16);
        p.drawArc(circle, 200 * 16, 140 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // At a width of 20 this is 3.2: the right head is 6.4 wide and its tip lies 3.2 below its
        // anchor point. The left head is the same shape turned by half a circle, pointing up.
        const double a = w * 0.16;
        const QPointF right(circle.right(), circle.center().y() - w * 0.08);
        const QPointF left(circle.left(), circle.center().y() + w * 0.08);
        p.drawPolygon(
            QPolygonF{right + QPointF(-a, -a * 0.2), right + QPointF(a, -a * 0.2), right + QPointF(0, a)});
        p.drawPolygon(
            QPolygonF{left + QPointF(-a, a * 0.2), left + QPointF(a, a * 0.2), left + QPointF(0, -a)});
    }
};

// The label is handed back through the reference, so the caller's member points to it after the
// call.
QWidget *nicknameRow(Rx<QString> &nickname, CustomText *&label, const QString &name,
                     std::function<void()> onTap) {
    auto *face = new QWidget;
    auto *row = new QHBoxLayout(face);
    row->setContentsMargins(0, DesignUnits::h(14), 0, DesignUnits::h(4));
    row->setSpacing(DesignUnits::w(4));
    label = ContactFormView::text(nickname(), 15, textColor, name + QStringLiteral("Label"));
    row->addWidget(label);
    row->addWidget(new ChangeIcon);
    row->addStretch(1);
    // Capturing the reference by copy takes the pointer's present value, so the callback does not
    // reach back into the struct.
    nickname.listen(label, [label](const QString &value) { label->setText(value); });
    auto *well = new CInkWell(face, std::move(onTap), 300);
    well->setObjectName(name);
    well->setKeyboardReachable();
    return well;
}

// Takes a finished widget as the heading, where section takes a text, so that the heading can be
// tapped.
QWidget *numberBlock(QWidget *row, CustomTextField *field) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(DesignUnits::h(4));
    column->addWidget(row);
    column->addWidget(field);
    column->addWidget(ContactFormView::divider());
    return box;
}

void openNickname(StudentContactForm *form, Rx<QString> &nickname) {
    // Both guardians share this one text, so it is loaded before each opening; otherwise the
    // dialog could start with the other guardian's nickname.
    form->nicknameText.set(nickname());
    showSidePopup(dialogNicknameModify(form->nicknameText, nickname));
}

} // namespace

QWidget *StudentFormFields::build(StudentContactForm *form) {
    using namespace ContactFormView;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setSpacing(0);
    column->addWidget(nameSection(name, form->name));
    student = numberInput(QStringLiteral("studentInput"));
    bindNumber(student, form->studentMobile);
    column->addWidget(section(QStringLiteral("휴대폰"), student));

    // The tap callbacks live in the widgets and may outlast the controller, so they test this
    // pointer before using it.
    const QPointer<StudentContactForm> c(form);
    guardian1 = numberInput(QStringLiteral("guardian1Input"));
    bindNumber(guardian1, form->guardian1Mobile);
    guardian1Row =
        nicknameRow(form->guardian1NickName, guardian1NickName, QStringLiteral("guardian1Row"), [c] {
            if (c)
                openNickname(c, c->guardian1NickName);
        });
    column->addWidget(numberBlock(guardian1Row, guardian1));
    guardian2 = numberInput(QStringLiteral("guardian2Input"));
    bindNumber(guardian2, form->guardian2Mobile);
    guardian2Row =
        nicknameRow(form->guardian2NickName, guardian2NickName, QStringLiteral("guardian2Row"), [c] {
            if (c)
                openNickname(c, c->guardian2NickName);
        });
    column->addWidget(numberBlock(guardian2Row, guardian2));
    // Comes last because it needs all four inputs; the nickname rows are not text fields and stay
    // out.
    chainEnter({name, student, guardian1, guardian2});
    return body;
}
