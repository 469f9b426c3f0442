#pragma once

#include "core/rx.h"
#include "network/api/api_base_controller.h"
#include "network/parser/record_schema.h"

#include <QString>
#include <QVariantMap>

// What the four contact forms share: the digit-only number rule, the checks before a send, and the
// ways a saved form closes.
namespace ContactForm {

inline const QString nameMissing = QStringLiteral("이름을 입력해주세요.");
inline const QString numberMissing = QStringLiteral("전화번호를 입력해주세요.");
inline const QString registered = QStringLiteral("정상적으로 등록되었습니다.");
inline const QString modified = QStringLiteral("정상적으로 수정되었습니다.");

// A number input's listener: the text without any "-" becomes the value.
void setNumber(Rx<QString> &value, const QString &text);
// True when the argument names a mobile number ("010" before the first "-" of its pretty form).
bool isMobileNumber(const QString &phoneNumber);
// A text argument, empty when absent or null.
QString textArgument(const QVariantMap &arguments, const QString &key);

// The first failing check's message (name, then at least one number), or empty.
QString checkMessage(const QString &name, const QStringList &numbers);
// A one-button popup with the negative icon.
void showCheckMessage(const QString &message);
// The success popup; its button closes the popup and then the page, with result when given.
void showSaved(const QString &message, const QVariant &result = {});

// The query of an ordered map of texts, in its order.
QueryParams queryOf(const marvik::data::Json &form);

} // namespace ContactForm
