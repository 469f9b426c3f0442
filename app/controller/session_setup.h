#pragma once

#include "network/data/result_user.h"

#include <QString>

#include <functional>

// Turns a successful sign-in into the stored session: the token, the teacher's name, the current
// line (with its expiry date, sequence number, class information and sender numbers) and the call
// type; hands the SIP account to the calling engine, removes the intro controller and leaves the
// home screen as the only page. A reply without lines or without a SIP account, and a token or
// password that cannot be stored (the secret key unwritable), stop with the form's error popup instead.
class SessionSetup {
public:
    enum class Form { Intro, Login };
    enum class Outcome { NoLines, NoAccount, NotStored, SignedIn };

    // Where the sign-in came from.
    struct Origin {
        Form form = Form::Intro;
        // What the teacher typed on the login screen; stored first (login form only).
        QString userId;
        QString password;
        // The form's one-button error popup (negative icon).
        std::function<void(const QString &message)> errorPopup;
    };

    static inline const QString noLinesMessage =
        QStringLiteral("개통된 전화번호가 없습니다.\n요금제및 번호개통 후 사용하세요.");
    static inline const QString introNoAccountMessage =
        QStringLiteral("PC사용 승인이 필요합니다.\n고객센터로 문의 주세요.");
    static inline const QString loginNoAccountMessage =
        QStringLiteral("PC버전 등록 정보가 없습니다.\n관리자에게 문의하세요.");

    static inline const QString notStoredMessage =
        QStringLiteral("로그인 정보를 저장할 수 없습니다.\n다시 시도해 주세요.");

    static Outcome run(const marvik::data::ResultUser &reply, const Origin &origin);
};
