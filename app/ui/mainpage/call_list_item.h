#pragma once

#include "network/data/call_data.h"

#include <QVariantMap>
#include <QWidget>

#include <functional>

// What a call row's taps do.
struct CallListItemActions {
    std::function<void()> toggle;  // the main line: open or close the strip
    std::function<void()> call;    // "전화"
    std::function<void()> message; // "문자"
    std::function<void()> info;    // "정보"
};

// The view of one entry of the call history: a day header ("date" marker) or a call card.
QWidget *callListItem(const marvik::data::CallData &row, const CallListItemActions &actions);

// The texts a call row shows.
namespace CallListText {
// "오늘" for today's calls, else "yyyy년 MM월 dd일".
QString header(const marvik::data::CallData &row);
// The contact's name (or "알수없음"), else the hyphenated number; a blank; "(n)" from two calls on.
QString name(const marvik::data::CallData &row);
// Contacts only (else empty): the nickname and the hyphenated number, or the number alone.
QString number(const marvik::data::CallData &row);
// The call-kind image by callType; empty for any other kind.
QString icon(const std::optional<QString> &callType);
} // namespace CallListText

// The arguments of the conversation ("문자") and of the contact detail ("정보") for a row.
QVariantMap callMessageArguments(const marvik::data::CallData &row);
QVariantMap callDetailArguments(const marvik::data::CallData &row);

// A call card: white, with the sides of its marker's border.
class CallListItem : public QWidget {
    Q_OBJECT
public:
    CallListItem(const marvik::data::CallData &row, const CallListItemActions &actions,
                 QWidget *parent = nullptr);

    const QString &viewType() const { return m_viewType; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildMainLine(const marvik::data::CallData &row, const CallListItemActions &actions);
    QWidget *buildStrip(const CallListItemActions &actions);

    QString m_viewType;
};
