/*
 * Builds the add page and the change page of a student contact around one common body, and the
 * nickname dialog which that body opens. Each page makes its controller first, because the body's
 * inputs bind straight to the controller's values. A tap on a guardian's row copies that nickname
 * into a draft, the dialog edits the draft, and confirming writes it back to the nickname, whose
 * row label follows it.
 */
#include "ui/address/address_student_pages.h"

#include "core/design_units.h"
#include "core/navigator.h"
#include "ui/address/contact_form_view.h"
#include "ui/address/popup_sheet.h"
#include "ui/address/student_contact_form.h"
#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/dialog/common_popup.h"
#include "util/navigation_service.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QColor textColor(0xFF141414);

// Two circular arrows: the nickname can be changed.
class ChangeIcon : public QWidget {
public:
    ChangeIcon() {
        setFixedSize(DesignUnits::w(20), DesignUnits::w(20));
        // Lets a tap on the icon reach the row's ink well.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor colour(0xFF888888);
        const double w = width();
        // A twelfth of the width, but at least 1.5: a width of 24 gives 2, while 12 would give 1
        // and is raised.
        p.setPen(QPen(colour, std::max(1.5, w / 12), Qt::SolidLine, Qt::RoundCap));
        const QRectF circle(w * 0.18, w * 0.18, w * 0.64, w * 0.64);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This arc runs over the top from 20 to 160 degrees and the next under the bottom from 200
        // to 340, which leaves a gap of 40 degrees on each side for the arrow heads.
        p.drawArc(circle, 20 * 16, 140 * 16);
        p.drawArc(circle, 200 * 16, 140 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        const double a = w * 0.16;
        const QPointF right(circle.right(), circle.center().y() - w * 0.08);
        const QPointF left(circle.left(), circle.center().y() + w * 0.08);
        // The right head points down and the left one up, so both arrows turn clockwise. With a
        // width of 20, a is 3.2: the base is 6.4 wide and the tip lies 3.2 from the anchor point.
        p.drawPolygon(
            QPolygonF{right + QPointF(-a, -a * 0.2), right + QPointF(a, -a * 0.2), right + QPointF(0, a)});
        p.drawPolygon(
            QPolygonF{left + QPointF(-a, a * 0.2), left + QPointF(a, a * 0.2), left + QPointF(0, -a)});
    }
};

// Returns the tappable row and hands its label out through label. The label starts with the
// present nickname and then listens to it, so nobody has to refresh the row after the dialog.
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
    nickname.listen(label, [label](const QString &value) { label->setText(value); });
    auto *well = new CInkWell(face, std::move(onTap), 300);
    well->setObjectName(name);
    return well;
}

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

// Both guardians share the one draft, so it is refilled before each opening; otherwise the text of
// an abandoned edit or of the other guardian would show. This has to come before the dialog is
// made, since its field takes the draft's text on construction.
void openNickname(StudentContactForm *form, Rx<QString> &nickname) {
    form->nicknameText.set(nickname());
    showSidePopup(dialogNicknameModify(form->nicknameText, nickname));
}

// The layout must stay a QVBoxLayout, because ContactFormPage::build casts it to that type and
// sets its margins. Numbers go through bindNumber, so a typed 010-1234 is stored as 0101234, while
// the name is stored as typed.
QWidget *buildStudentBody(StudentContactForm *form, StudentFormFields &fields) {
    using namespace ContactFormView;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setSpacing(0);
    fields.name = nameInput(QStringLiteral("nameInput"));
    bind(fields.name, form->name, [form](const QString &t) { form->name.set(t); });
    column->addWidget(section(QStringLiteral("이름"), fields.name));
    fields.student = numberInput(QStringLiteral("studentInput"));
    bindNumber(fields.student, form->studentMobile);
    column->addWidget(section(QStringLiteral("휴대폰"), fields.student));

    // Turns null when the form is deleted, so a late tap on a guardian row does nothing.
    const QPointer<StudentContactForm> c(form);
    fields.guardian1 = numberInput(QStringLiteral("guardian1Input"));
    bindNumber(fields.guardian1, form->guardian1Mobile);
    fields.guardian1Row =
        nicknameRow(form->guardian1NickName, fields.guardian1NickName, QStringLiteral("guardian1Row"), [c] {
            if (c)
                openNickname(c, c->guardian1NickName);
        });
    column->addWidget(numberBlock(fields.guardian1Row, fields.guardian1));
    fields.guardian2 = numberInput(QStringLiteral("guardian2Input"));
    bindNumber(fields.guardian2, form->guardian2Mobile);
    fields.guardian2Row =
        nicknameRow(form->guardian2NickName, fields.guardian2NickName, QStringLiteral("guardian2Row"), [c] {
            if (c)
                openNickname(c, c->guardian2NickName);
        });
    column->addWidget(numberBlock(fields.guardian2Row, fields.guardian2));
    // Has to follow the creation of all four inputs. Enter passes over the nickname rows, and in
    // the second guardian's number it ends editing.
    chainEnter({fields.name, fields.student, fields.guardian1, fields.guardian2});
    return body;
}

// Square and as wide as the side popup's inset allows.
class DialogNicknameModify : public PopupSheet {
public:
    // Keeps references to text and nickname, so both must outlive the dialog. Typing changes only
    // text; nickname is written on confirm alone, so leaving the dialog in another way keeps the
    // old one.
    DialogNicknameModify(Rx<QString> &text, Rx<QString> &nickname) : PopupSheet(PopupSheet::Shape::Side) {
        setObjectName(QStringLiteral("dialogNicknameModify"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto *inner = new QVBoxLayout;
        inner->setContentsMargins(DesignUnits::w(20), DesignUnits::h(22), DesignUnits::w(20),
                                  DesignUnits::h(20));
        inner->addWidget(ContactFormView::text(QStringLiteral("별칭수정"), 23, textColor,
                                               QStringLiteral("nicknameTitle")));
        auto *field =
            ContactFormView::nameInput(QStringLiteral("nicknameInput"), QStringLiteral("별칭 입력"));
        ContactFormView::bind(field, text, [&text](const QString &t) { text.set(t); });
        inner->addWidget(field);
        inner->addWidget(ContactFormView::divider());
        column->addLayout(inner);
        // Turns null when the dialog is destroyed, and the confirm step then skips the close.
        const QPointer<QWidget> self(this);
        auto *confirm = new BottomButton(QStringLiteral("확인"), [self, &text, &nickname] {
            if (text().isEmpty()) {
                showPopup(commonPopup(QStringLiteral("별칭을 입력해주세요.")));
                return;
            }
            nickname.set(text());
            if (self)
                PopupSheets::closeOwn(self);
        });
        confirm->setObjectName(QStringLiteral("nicknameConfirm"));
        column->addWidget(confirm);
        // Waits for the next turn of the event loop, because in the constructor the dialog is not
        // yet placed in a window. With field as the context, the call is dropped if the field is
        // deleted first.
        QTimer::singleShot(0, field, [field] { field->editor()->setFocus(); });
    }
};

} // namespace

QWidget *dialogNicknameModify(Rx<QString> &text, Rx<QString> &nickname) {
    return new DialogNicknameModify(text, nickname);
}

// Without a navigator no page is made and onClosed is not called.
void AddressAddStudent::open(const QVariantMap &arguments, ResultCallback onClosed) {
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->push(new AddressAddStudent(arguments), std::move(onClosed));
}

// The base page is constructed before putForm registers the controller with it, and m_fields
// exists by the time the body fills it.
AddressAddStudent::AddressAddStudent(const QVariantMap &arguments, QWidget *parent)
    : ContactFormPage(parent), m_controller(putForm<AddressAddStudentController>(arguments)) {
    setObjectName(QStringLiteral("addressAddStudent"));
    buildAdd(buildStudentBody(m_controller, m_fields), QStringLiteral("학생 연락처 등록"), m_controller,
             &AddressAddStudentController::addStudent);
}

void AddressModifyStudent::open(const QVariantMap &arguments) {
    if (Navigator *navigator = NavigationService::instance().navigatorKey())
        navigator->push(new AddressModifyStudent(arguments));
}

AddressModifyStudent::AddressModifyStudent(const QVariantMap &arguments, QWidget *parent)
    : ContactFormPage(parent), m_controller(putForm<AddressModifyStudentController>(arguments)) {
    setObjectName(QStringLiteral("addressModifyStudent"));
    // Unlike buildAdd, this also attaches the controller's guard to the page, so the controller
    // must exist by now.
    buildModify(buildStudentBody(m_controller, m_fields), QStringLiteral("학생 연락처 수정"), m_controller);
}
