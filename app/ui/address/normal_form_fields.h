#pragma once

class CustomText;
class CustomTextField;
class NormalContactForm;
class QWidget;

// The fields of a normal contact's form, bound to its controller.
struct NormalFormFields {
    CustomTextField *name = nullptr;
    CustomTextField *mobile = nullptr;
    CustomTextField *home = nullptr;
    CustomTextField *company = nullptr;
    CustomTextField *etc = nullptr;
    CustomText *group = nullptr;

    // The form's body: the name, the four numbers and the group chooser.
    QWidget *build(NormalContactForm *form);
};
