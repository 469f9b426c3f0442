#pragma once

#include "core/widgets/navigator.h"
#include "ui/address/contact_form_page.h"
#include "ui/address/normal_form_fields.h"

#include <QVariantMap>

class AddressAddNormalController;

// "일반 연락처 등록"; the arrow leaves without asking.
class AddressAddNormal : public ContactFormPage {
    Q_OBJECT
public:
    explicit AddressAddNormal(const QVariantMap &arguments = {}, QWidget *parent = nullptr);

    // onClosed gets the value the form closed with: "success" after a saved contact, nothing after Back.
    static void open(const QVariantMap &arguments = {}, ResultCallback onClosed = {});

    AddressAddNormalController *controller() const { return m_controller; }
    const NormalFormFields &fields() const { return m_fields; }

private:
    AddressAddNormalController *m_controller;
    NormalFormFields m_fields;
};
