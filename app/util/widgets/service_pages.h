#pragma once

#include <QString>
#include <QUrl>

// The service's web pages and the messenger channel, opened outside the program.
class ServicePages {
public:
    // Opens the service web page of key in the external browser; the stored user id
    // and password travel Base64- and then percent-encoded. The address is never printed.
    static void marvikPagePop(const QString &key);
    // The page address of key (what marvikPagePop opens).
    static QUrl marvikPageUrl(const QString &key);
    // No messenger kit answers on this platform: prints "kakao error ..." and does nothing else.
    static void openKakaoChannel();
};
