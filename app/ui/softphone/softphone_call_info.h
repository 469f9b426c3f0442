#pragma once

#include <QWidget>

class Avatar;
class CustomText;

// The top part every call screen shows: status line, picture, number, name line and the nickname
// line (hidden while empty). Shown as white text on the screen's dark background.
class SoftphoneCallInfo : public QWidget {
    Q_OBJECT
public:
    explicit SoftphoneCallInfo(QWidget *parent = nullptr);

    void setStatus(const QString &text);
    void setPictureUrl(const QString &url);
    // Formatted for the screens (callScreenNumber).
    void setNumber(const QString &number);
    void setName(const QString &text);
    void setNickname(const QString &text);

    // "미등록 연락처" when the lookup found no contact.
    static QString nameLine(const QString &name, bool hasContact);

private:
    CustomText *m_status;
    Avatar *m_avatar;
    CustomText *m_number;
    CustomText *m_name;
    CustomText *m_nickname;
};
