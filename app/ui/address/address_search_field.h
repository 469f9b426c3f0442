#pragma once

#include <QString>

#include <functional>

class CustomTextField;
class QWidget;

// The one-line field of the contact search and the contact delete screen, with its line under it.
namespace AddressSearchField {

inline const QString hint = QStringLiteral("이름 또는 전화번호 입력");
inline const QString noMatchText = QStringLiteral("검색조건에 맞는 연락처가 없습니다.");

// The field and its line in one widget; field receives the text field. Every change of the text
// and every move of the cursor or selection reaches onChange with the field's text. A trailing
// widget (a button) stands at the field's right, above the line.
QWidget *build(CustomTextField *&field, std::function<void(const QString &text)> onChange,
               QWidget *trailing = nullptr);

} // namespace AddressSearchField
