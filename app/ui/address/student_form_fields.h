#pragma once

class CustomText;
class CustomTextField;
class StudentContactForm;
class QWidget;

// The fields of a student contact's form, bound to its controller.
struct StudentFormFields {
    CustomTextField *name = nullptr;
    CustomTextField *student = nullptr;
    CustomTextField *guardian1 = nullptr;
    CustomTextField *guardian2 = nullptr;
    QWidget *guardian1Row = nullptr; // opens the nickname dialog
    QWidget *guardian2Row = nullptr;
    CustomText *guardian1NickName = nullptr;
    CustomText *guardian2NickName = nullptr;

    // The form's body: the name, the student's number and the two guardians' numbers with their
    // nicknames.
    QWidget *build(StudentContactForm *form);
};
