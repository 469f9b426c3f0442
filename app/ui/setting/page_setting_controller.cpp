/*
 * Turns one settings reply into the reactive values the settings tab shows and into the stored
 * preferences about the current line. loadData() requests the reply and hands it to apply(), whose
 * numbered steps depend on their order: later ones read back preferences that earlier ones wrote.
 * The display number held before the reply is compared with the new one to decide whether the
 * softphone has to register again. The remaining methods turn small codes into texts and page
 * addresses.
 */
#include "ui/setting/page_setting_controller.h"

#include "controller/session_end.h"
#include "controller/softphone/softphone_controller.h"
#include "core/get.h"
#include "network/api/api_controller.h"
#include "network/data/list_position.h"
#include "platform/url_launcher.h"
#include "ui/dialog/common_popup.h"
#include "ui/dialog/page_link_popup.h"
#include "ui/setting/setting_pc_controller.h"
#include "util/app_settings.h"
#include "util/preference.h"

#include <QPointer>

using namespace marvik::data;

namespace {

// An absent value and an empty one both become an empty string, so callers need only one isEmpty()
// check.
QString textOf(const std::optional<QString> &value) {
    return value.value_or(QString());
}

// Returns the first match, or null. The pointer leads into the caller's list, so it holds only
// while that list lives unchanged.
const UserLine *lineWhere(const QList<UserLine> &lines, const std::function<bool(const UserLine &)> &match) {
    for (const UserLine &line : lines)
        if (match(line))
            return &line;
    return nullptr;
}

} // namespace

const QString PageSettingController::agreeMessage = QStringLiteral("해당 페이지로 이동합니다.");

PageSettingController::PageSettingController() {
    SessionEnd::holdsTeacherData<PageSettingController>();
    Get::put<APIController>();
    PCSettingController::shared();
}

void PageSettingController::loadData(bool reRegister) {
    // The weak pointer covers a controller already deleted, the isClosed() check one that is
    // closed but still exists.
    QPointer<PageSettingController> self(this);
    Get::put<APIController>()->getSetting([self, reRegister](const ResultSetting &reply) {
        // The tab may have left with the session while the request was under way.
        if (self && !self->isClosed())
            self->apply(reply, reRegister);
    });
}

void PageSettingController::apply(const ResultSetting &reply, bool reRegister) {
    Preference &prefs = Preference::instance();
    // 1.
    const QString storedLine = prefs.getCurrentUserLine();
    const qint64 storedSeq = prefs.getCurrentUserSeq();
    // Has to be read before step 5 stores the new number, because step 6 compares the two.
    const QString previousDisplayNumber = prefs.getSendNumber();
    if (!reply.resultData)
        return;
    const User &user = reply.resultData->user;
    const SettingData &setting = reply.resultData->setting;

    // 2.
    loadedUser.update([&user](User &u) { u = user; });
    // The line pointers taken below lead into this local list, so later updates of loadedUser
    // don't disturb them.
    const QList<UserLine> lines = user.userLineList.value_or(QList<UserLine>());
    lineCount.set(int(lines.size()));
    // Without lines, loadedUser and lineCount are already new, while the line preferences and the
    // values below keep their former state.
    if (lines.isEmpty())
        return;

    // 3. By number.
    const UserLine *byNumber = storedLine.isEmpty() ? nullptr : lineWhere(lines, [&](const UserLine &l) {
        return l.lineNumber && *l.lineNumber == storedLine;
    });
    // A stored number that is empty or no longer among the lines falls back to the first line,
    // which then becomes the stored one.
    const UserLine &current = byNumber ? *byNumber : lines.first();
    prefs.setCurrentUserLine(textOf(current.lineNumber));
    prefs.setExpiredDate(textOf(current.expiredDate));

    // 4. By sequence number, independently of step 3.
    const UserLine *bySeq = storedSeq == -1 ? nullptr : lineWhere(lines, [&](const UserLine &l) {
        return l.userLineSeq && *l.userLineSeq == storedSeq;
    });
    // May be another line than `current`: with the number of line B and the sequence number of
    // line A stored, the expiry date comes from B and the sender numbers from A.
    const UserLine &chosen = bySeq ? *bySeq : lines.first();
    if (!bySeq)
        prefs.setCurrentUserSeq(chosen.userLineSeq.value_or(0));

    // 5.
    prefs.setClassInfo(chosen.lineType == QStringLiteral("SCHOOL") ? textOf(user.clazzInfo) : QString());
    QStringList numbers;
    for (const SendNumber &number : chosen.sendNumberList.value_or(QList<SendNumber>()))
        numbers << textOf(number.sendNumber);
    prefs.setSendNumbers(numbers);
    prefs.setSendNumber(textOf(chosen.baseSendNumber));

    // 6.
    const bool forced = reRegister || prefs.getSendNumber() != previousDisplayNumber;

    // 7. The last line with the stored number.
    currentLineNumber.set(prefs.getCurrentUserLine());
    // There is no break, so the last of several lines with the same number wins, whereas
    // lineWhere() takes the first. With no match currentLine keeps its earlier value.
    const UserLine *last = nullptr;
    for (const UserLine &line : lines)
        if (line.lineNumber && *line.lineNumber == currentLineNumber())
            last = &line;
    if (last)
        currentLine.update([last](UserLine &l) { l = *last; });

    // 8.
    loadedUser.update([](User &u) {
        // Only loadedUser gets these markers. currentLine was copied in step 7 and keeps the
        // viewType that came with the reply.
        if (!u.userLineList)
            return;
        const qsizetype count = u.userLineList->size();
        for (qsizetype i = 0; i < count; ++i)
            (*u.userLineList)[i].viewType = markerInRun(i, count);
    });

    // 9.
    const UserLine &line = currentLine();
    isArs.set(line.isArs.value_or(false));
    // A number starting with "0507" gives the prefix "050". An empty number leaves the previous
    // prefix in place.
    if (!textOf(line.lineNumber).isEmpty())
        linePrefix.set(textOf(line.lineNumber).left(3));
    baseSendNumber.set(textOf(line.baseSendNumber));
    baseMessageNumber.set(textOf(line.baseMessageNumber));
    // A missing call type counts as internet calling, since only "T" gives true.
    isGeneralCall.set(setting.call_type == QStringLiteral("T"));
    prefs.setCallType(textOf(setting.call_type));

    // 10.
    if (!setting.call_possible || !setting.call_absence || !setting.coloring)
        return;
    possibleEnabled.set(setting.call_possible->call_possible_enabled);
    absenceEnabled.set(setting.call_absence->call_absence_enabled);
    const CallColoring &coloring = *setting.coloring;
    coloringEnabled.set(coloring.coloring_enabled);
    // The line's own title counts only for sequence numbers 0 and 1. Sequence 1 with the title "A"
    // shows "A"; sequence 5, or 0 with an empty title, shows coloring_sound_seq_title.
    const bool ownTitle = (coloring.coloring_sound_seq == 0 || coloring.coloring_sound_seq == 1) &&
                          !textOf(coloring.coloring_sound_title).isEmpty();
    ringbackTitle.set(ownTitle ? *coloring.coloring_sound_title : textOf(coloring.coloring_sound_seq_title));

    // 11.
    if (forced)
        reRegisterSoftphone(user);
}

void PageSettingController::reRegisterSoftphone(const User &user) {
    if (!user.softphone)
        return;
    // Stored before the restart, because reRegister() is given no account data of its own.
    Preference::instance().setSoftPhoneData(QString::fromStdString(user.softphone->toJson().dump()));
    // Never creates the engine: before sign-in set it up there is nothing to restart.
    if (auto *engine = Get::existing<SoftphoneController>())
        engine->reRegister();
}

std::pair<QString, QString> PageSettingController::agreePage(int kind) {
    const QString web = AppSettings::current().webBaseUrl;
    switch (kind) {
    case 1:
        return {QStringLiteral("서비스 이용약관"), web + QStringLiteral("/customer/terms_policy")};
    case 2:
        return {QStringLiteral("개인정보취급방침"), web + QStringLiteral("/customer/privacy_policy")};
    case 3:
        return {QStringLiteral("마케팅 활용방침"), web + QStringLiteral("/customer/market")};
    default:
        return {};
    }
}

void PageSettingController::agreePopup(int kind) {
    if (kind == 0)
        return;
    const auto page = agreePage(kind);
    showPageLinkPopup(agreeMessage, page.first, QUrl(page.second));
}

// The off state wins over the pattern. Patterns 1 and 2 have their own texts; 0 and every other
// number read as the default.
QString PageSettingController::getVibrationStatus() const {
    if (!vibrationOn())
        return QStringLiteral("꺼짐");
    switch (vibrationPattern()) {
    case 1:
        return QStringLiteral("짧게");
    case 2:
        return QStringLiteral("길게");
    default:
        return QStringLiteral("기본");
    }
}

QString PageSettingController::getLEDStatus() const {
    return ledOn() ? QStringLiteral("켜짐") : QStringLiteral("꺼짐");
}
