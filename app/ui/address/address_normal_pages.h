#pragma once

#include "core/navigator.h"
#include "ui/address/contact_form_page.h"

#include <QVariantMap>

class AddressAddNormalController;
class AddressModifyNormalController;
class CustomTextField;
class CustomText;
class GeneralContactForm;

// The fields of a general contact's form, bound to its controller.
struct NormalFormFields {
    CustomTextField *name = nullptr;
    CustomTextField *mobile = nullptr;
    CustomTextField *home = nullptr;
    CustomTextField *company = nullptr;
    CustomTextField *etc = nullptr;
    CustomText *group = nullptr;
};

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
