/*
 * Puts a form's body into a frame with a header, a scroll area and a bottom button, and sets the
 * margins the body left open.
 */
#include "ui/address/contact_form_page.h"

#include "core/widgets/design_units.h"
#include "ui/common/screen_frame.h"
#include "util/widgets/vc_color.h"

#include <QVBoxLayout>

void ContactFormPage::build(QWidget *body, const QString &title, const QString &buttonLabel,
                            std::function<void()> onButton, std::function<void()> onBack) {
    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), {.appbarTitle = title}, std::move(onBack));
    frame->setObjectName(QStringLiteral("contactFormScreen"));
    // The cast is unchecked, so body must already have a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(body->layout());
    column->setContentsMargins(DesignUnits::w(20), DesignUnits::h(6), DesignUnits::w(20), DesignUnits::h(20));
    // Keeps the fields at the top when the form is shorter than the view.
    column->addStretch(1);
    frame->addScrollingBody(body, QStringLiteral("contactFormScroll"));
    frame->addBottomButton(QStringLiteral("contactFormButton"), buttonLabel, std::move(onButton));
}
