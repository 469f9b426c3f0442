#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/school_data.h"
#include "network/data/user.h"

#include <QPointer>
#include <QString>

class APIController;
class SoftphoneController;

// The account screen's state, loaded from the server once per opening; nothing is saved from
// here. Lives with its screen.
class MyInfoController : public Controller {
    Q_OBJECT
public:
    MyInfoController();

    void onReady() override { loadData(); }
    // Forgets the e-mail field's text with the screen.
    void onClose() override { email.set({}); }

    // GET "/user/info" into the values below.
    void loadData();
    // The user of a reply (what loadData does with it).
    void apply(const marvik::data::User &loaded);
    // schulNm " | " orgRdnzc; empty without a school name.
    QString getSchoolInfo() const;
    // Ends the teacher's session and leaves the intro screen as the only page.
    void logout();
    // The logout question; its "확인" runs logout.
    void askLogout();
    // The notice of the screen's boxes and buttons, titled as the one tapped: its confirm opens
    // the service's my page in the external browser.
    static void popMypage(const QString &title);
    static QString getbaseUrlMy();

    Rx<marvik::data::User> user;
    Rx<QString> userId;
    Rx<QString> userName;
    Rx<QString> isMarketing;
    // What the e-mail field shows after a load; nothing reads it back.
    Rx<QString> email;
    Rx<marvik::data::SchoolData> school;

private:
    APIController *m_api;
    QPointer<SoftphoneController> m_softphone;
};
