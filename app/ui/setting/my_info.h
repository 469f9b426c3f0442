#pragma once

#include "core/widgets/page.h"
#include "ui/setting/my_info_controller.h"

#include <QPointer>

class CInkWell;
class CustomText;
class CustomTextField;
class QLabel;

// The account screen behind the password re-check: her number and name, e-mail, school and
// marketing consent, with the logout and the service's withdrawal page. Every box and button that
// would change the account leads to the service's my page instead.
class MyInfo : public Page {
    Q_OBJECT
public:
    explicit MyInfo(QWidget *parent = nullptr);

    // In place of the top page (the password check): Back returns to the page below it.
    static void open();

    MyInfoController *controller() const { return m_controller; }
    CustomTextField *emailField() const { return m_email; }

    static const QString schoolHint;

private:
    QWidget *buildBody();
    QWidget *buildBottom();
    QWidget *buildActions();
    // A tap area that shows the my-page notice titled title.
    CInkWell *myPageTap(const QString &objectName, QWidget *face, const QString &title);
    void bindValues();

    QPointer<MyInfoController> m_controller;
    CustomText *m_phone = nullptr;
    CustomTextField *m_email = nullptr;
    CustomText *m_school = nullptr;
    CustomText *m_address = nullptr;
    QLabel *m_consentMark = nullptr;
};
