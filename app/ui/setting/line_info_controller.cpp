/*
 * Lists the user's lines, works out which one is current and switches between them. The lines come
 * from the settings tab's controller, while the current one is found by the sequence stored in
 * Preference, so the stored sequence has to be written before the marks or the list are refreshed.
 * switchLine() follows that order: preferences, marks, tab controllers, SIP registration, then
 * numbers and lines.
 */
#include "ui/setting/line_info_controller.h"

#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "ui/mainpage/home_services.h"
#include "ui/mainpage/page_address_controller.h"
#include "ui/mainpage/page_call_controller.h"
#include "ui/mainpage/page_message_controller.h"
#include "ui/setting/page_setting_controller.h"
#include "ui/setting/setting_ars_controller.h"
#include "util/preference.h"

using namespace marvik::data;

namespace {

template <typename T> void initIfRegistered() {
    if (T *controller = Get::existing<T>())
        controller->init();
}

} // namespace

void initRegisteredTabs() {
    initIfRegistered<PageCallController>();
    // Handled apart from the other tabs because it needs a fallback; the function object is tested
    // first, as it may be unset.
    if (auto *messages = Get::existing<PageMessageController>())
        messages->init();
    else if (const auto &unread = HomeServices::instance().getUnreadCount)
        // The new-message dot is the new line's even before the message tab exists.
        unread();
    initIfRegistered<PageAddressController>();
    initIfRegistered<PageSettingController>();
}

LineInfoController::LineInfoController() : m_tab(Get::existing<PageSettingController>()) {}

LineKind LineInfoController::lineKindOf(const QString &prefix, const UserLine &line) {
    if (prefix == QLatin1String("070")) {
        // A missing isArs counts as true, so such a line is not Plain070. A "070" ARS line that is
        // not a school's drops through to the last return and becomes Other.
        if (!line.isArs.value_or(true))
            return LineKind::Plain070;
        if (line.lineType == QStringLiteral("SCHOOL"))
            return LineKind::ArsSchool;
    }
    return prefix == QLatin1String("050") ? LineKind::Line050 : LineKind::Other;
}

QString LineInfoController::getLineInfo(const UserLine &line) {
    if (line.lineType != QStringLiteral("SCHOOL"))
        return QStringLiteral("개통");
    return line.school ? line.school->schulNm.value_or(QString()) : QString();
}

QString LineInfoController::lineNumberShown(const UserLine &line) {
    const QString number = line.lineNumber.value_or(QString());
    // The base number may itself be absent, in which case the row shows an empty text.
    return number.startsWith(QLatin1String("111")) ? line.baseSendNumber.value_or(QString()) : number;
}

void LineInfoController::loadData() {
    // Works on a copy of the tab's list, which is empty when the tab controller did not exist at
    // construction or has since been destroyed.
    QList<UserLine> lines =
        m_tab ? m_tab->loadedUser().userLineList.value_or(QList<UserLine>()) : QList<UserLine>();
    const qint64 seq = Preference::instance().getCurrentUserSeq();
    for (UserLine &line : lines) {
        // The sequence must be present as well as equal, so a line without one is not selected
        // even when the stored value is 0.
        line.isSelected = line.userLineSeq && *line.userLineSeq == seq;
        // If no line matches, currentLine keeps what it held before.
        if (line.isSelected)
            currentLine.update([&line](UserLine &current) { current = line; });
    }
    const QString number = currentLine().lineNumber.value_or(QString());
    // A number starting with 0505 gives "050"; an empty number leaves the earlier prefix standing.
    if (!number.isEmpty())
        prefix.set(number.left(3));
    lineList.update([&lines](QList<UserLine> &list) { list = std::move(lines); });
}

void LineInfoController::markLines() {
    Preference &prefs = Preference::instance();
    // Applies the same test as loadData(), but to the rows already listed, leaving currentLine and
    // prefix alone.
    lineList.update([&prefs](QList<UserLine> &list) {
        for (UserLine &line : list)
            line.isSelected = line.userLineSeq && *line.userLineSeq == prefs.getCurrentUserSeq();
    });
}

void LineInfoController::switchLine(const UserLine &line) {
    Preference &prefs = Preference::instance();
    // Stored first because markLines() and loadData() both read it back. line is not used after
    // the three preferences are written, so it may refer to a row of lineList that is replaced
    // later.
    prefs.setCurrentUserSeq(line.userLineSeq.value_or(0));
    prefs.setCurrentUserLine(line.lineNumber.value_or(QString()));
    prefs.setExpiredDate(line.expiredDate.value_or(QString()));
    markLines();
    initRegisteredTabs();
    // The settings re-registration path: the stored account, and no page popped while no call is up.
    if (auto *engine = Get::existing<SoftphoneController>())
        engine->reRegister();
    if (auto *numbers = Get::existing<SettingARSController>())
        numbers->loadData();
    // Brings currentLine and prefix, which markLines() did not touch, over to the new line.
    loadData();
}
