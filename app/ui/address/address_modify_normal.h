#pragma once

#include "core/widgets/navigator.h"
#include "ui/address/contact_form_page.h"
#include "ui/address/normal_form_fields.h"

#include <QVariantMap>

class AddressModifyNormalController;

// "일반 연락처 수정"; the arrow and the system Back ask before a changed form is dropped.
class AddressModifyNormal : public ContactFormPage {
    Q_OBJECT
public:
    explicit AddressModifyNormal(const QVariantMap &arguments, QWidget *parent = nullptr);

    static void open(const QVariantMap &arguments);

    AddressModifyNormalController *controller() const { return m_controller; }
    const NormalFormFields &fields() const { return m_fields; }

private:
    AddressModifyNormalController *m_controller;
    NormalFormFields m_fields;
};
