/*
 * Checks a message, then builds the form for sending it: ready guards the input, begin adds the
 * common fields, and addReservation appends two more to that same form for a later sending time.
 */
#include "ui/message/message_send_form.h"

#include "util/preference.h"
#include "util/widgets/util.h"

namespace MessageSendForm {

bool ready(const QString &typed, const QStringList &numbers) {
    // The text is tested before the numbers, so with both missing only the first toast shows.
    if (typed.trimmed().isEmpty()) {
        Util::showToast(QStringLiteral("보낼 메세지를 입력해주세요."));
        return false;
    }
    if (numbers.isEmpty()) {
        Util::showToast(QStringLiteral("번호를 선택해주세요."));
        return false;
    }
    return true;
}

MultipartForm begin(const QString &message, const QStringList &numbers) {
    MultipartForm form;
    form.addField(QStringLiteral("callback"), Preference::instance().getCurrentUserLine());
    form.addField(QStringLiteral("msg"), message);
    // Two numbers "a" and "b" travel as the single value "a,b".
    form.addField(QStringLiteral("recvInfoLst"), numbers.join(u','));
    form.addField(QStringLiteral("fileIdLst"), QString());
    return form;
}

void addReservation(MultipartForm &form, const QDateTime &time) {
    form.addField(QStringLiteral("resvYn"), QStringLiteral("Y"));
    form.addField(QStringLiteral("resvReqDt"), Util::formatDate2(time, QStringLiteral("yyyy-MM-dd HH:mm")));
}

} // namespace MessageSendForm
