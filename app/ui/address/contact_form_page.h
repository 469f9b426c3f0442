#pragma once

#include "core/widgets/page.h"
#include "util/while_alive.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

// The page of a contact form: the header titled for the form, the form's fields scrolling on the
// light grey, and the full-width button that sends the form.
class ContactFormPage : public Page {
    Q_OBJECT
protected:
    using Page::Page;

    // The form's controller, registered for this page with the page's arguments.
    template <class C> C *putForm(const QVariantMap &arguments) {
        auto made = std::make_unique<C>();
        made->setArguments(arguments);
        return put<C>(std::move(made));
    }
    // A registration form: "등록" runs add; the arrow leaves at once.
    template <class C> void buildAdd(QWidget *body, const QString &title, C *controller, void (C::*add)()) {
        build(body, title, QStringLiteral("등록"), whileAlive(controller, add));
    }
    // A change form: "수정" runs modify; the arrow and the window's Back ask first when the form has
    // changed.
    template <class C> void buildModify(QWidget *body, const QString &title, C *controller) {
        build(body, title, QStringLiteral("수정"), whileAlive(controller, &C::modify),
              [c = QPointer<C>(controller)] {
                  if (c)
                      c->guard().leaveByArrow();
              });
        controller->guard().attach(this);
    }

private:
    // The arrow runs onBack, by default one step back while the page is on top.
    void build(QWidget *body, const QString &title, const QString &buttonLabel,
               std::function<void()> onButton, std::function<void()> onBack = {});
};
