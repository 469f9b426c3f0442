/*
 * Loads the user's account and spreads the reply over the Rx values the page listens to, and
 * carries out the logout. loadData hands a usable reply to apply, which is the one place that
 * fills the values. askLogout only asks; its confirm button runs logout, which ends in the intro
 * screen. Replies and popups can outlast the screen, so their callbacks hold a QPointer and check
 * it first.
 */
#include "ui/setting/my_info_controller.h"

#include "controller/intro_controller.h"
#include "controller/screen_hooks.h"
#include "controller/session_end.h"
#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "network/api/api_reply_ui.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/page_link_popup.h"
#include "util/app_settings.h"
#include "util/preference.h"

using namespace marvik::data;

MyInfoController::MyInfoController()
    : m_api(Get::put<APIController>()), m_softphone(Get::put<SoftphoneController>()) {}

void MyInfoController::loadData() {
    const QPointer<MyInfoController> self(this);
    m_api->getUserInfo([self](const ResultUser &reply) {
        if (!self || self->isClosed())
            return;
        // A reply without a user shows the error and leaves the values as they were.
        if (!reply.resultData || !reply.resultData->user) {
            ApiReplyUi::instance().showInternalError();
            return;
        }
        self->apply(*reply.resultData->user);
    });
}

void MyInfoController::apply(const User &loaded) {
    user.update([&loaded](User &u) { u = loaded; });
    userId.set(loaded.userId.value_or(QString()));
    userName.set(loaded.userName.value_or(QString()));
    // A missing consent counts as "N". A missing school, by contrast, leaves the earlier one in
    // place.
    isMarketing.set(loaded.isMarketing.value_or(false) ? QStringLiteral("Y") : QStringLiteral("N"));
    if (loaded.personalSchool)
        school.update([&loaded](SchoolData &s) { s = *loaded.personalSchool; });
    // Announced even when unchanged: the field may hold what was typed since.
    email.update([&loaded](QString &e) { e = loaded.userEmail.value_or(QString()); });
}

QString MyInfoController::getSchoolInfo() const {
    const QString name = school().schulNm.value_or(QString());
    if (name.isEmpty())
        return {};
    // The separator is added whenever there is a name: "A" with zone "B" gives "A | B", and
    // without a zone "A | ".
    return name + QStringLiteral(" | ") + school().orgRdnzc.value_or(QString());
}

void MyInfoController::askLogout() {
    const QPointer<MyInfoController> self(this);
    CommonPopupOptions options;
    options.isPositive = false;
    options.buttonNum = 2;
    options.onConfirmClick = [self] {
        if (self)
            self->logout();
    };
    showPopup(commonPopup(QStringLiteral("로그아웃 하시겠습니까?"), options));
}

void MyInfoController::logout() {
    // The replacement of the stack removes this controller with its screen: what follows it uses
    // only what is looked up before.
    const QPointer<SoftphoneController> engine = m_softphone;
    Preference::instance().clear();
    // Her tab and settings controllers leave, and replies still under way are dropped.
    SessionEnd::run();
    // Looks up an existing controller only and creates none just to reset it.
    if (auto *intro = Get::existing<IntroController>())
        intro->init();
    if (const auto &showIntro = ScreenHooks::instance().showIntro)
        showIntro();
    // Closing comes last and only for an engine that still exists and is listening.
    if (engine && engine->listening())
        engine->closeListen();
}

void MyInfoController::popMypage(const QString &title) {
    showPageLinkPopup(QStringLiteral("홈페이지에서\n로그인후 이용하실 수 있습니다.\n(마이페이지->가입정보)"),
                      title, QUrl(getbaseUrlMy()));
}

QString MyInfoController::getbaseUrlMy() {
    return AppSettings::current().webBaseUrl + QStringLiteral("/mnt/personal-my-info");
}
