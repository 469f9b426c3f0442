#pragma once

#include <QDateTime>
#include <QLocale>
#include <QMap>
#include <QString>
#include <QUrl>

#include <optional>

class CircularBottomNewIconController;

namespace marvik::data {
struct AbsenceSoundData;
struct ColoringSoundData;
struct ColoringTextData;
struct DataRingtone;
struct PossibleSoundData;
} // namespace marvik::data

// Small operations every screen shares: Korean date, time and number
// formatting, phone-number hyphenation, message byte counts, validation, the
// service's web pages and the device-settings channel. Patterns are the ones
// the screens were designed with ("a h:mm", "M월 d일(E) a h:mm", "yyyy년 MM월 dd일");
// they are turned into Qt patterns here.
class Util {
public:
    // ko_KR.
    static QLocale koreanLocale();
    // The Qt form of a date pattern: "a" -> "AP", "E".."EEE" -> "ddd", "EEEE" -> "dddd",
    // "S" -> "z", "L" -> "M"; quoted text is kept.
    static QString qtPattern(const QString &pattern);
    // ISO 8601 as the server writes it: "yyyy-MM-dd", optionally a blank or "T" and
    // "HH:mm[:ss[.fff]]", optionally "Z" or an offset (then shown in local time).
    static std::optional<QDateTime> parseDateTime(const QString &text);

    // Empty for none or an unreadable text (one "e =================== " line printed).
    static QString formatDate(const std::optional<QString> &date, const QString &pattern);
    static QString formatDate2(const QDateTime &dateTime, const QString &pattern);
    // "HH:mm" as today's time "a h:mm" ("오후 1:05"); empty for none, empty or unreadable.
    static QString formatTime(const std::optional<QString> &time);
    // Seconds as "mm:ss", or "HH:mm:ss" from one hour on; negative counts as 0.
    static QString convertTime(qint64 seconds);
    // Whether the text's local calendar day (or year) is now's; false for a text that is not a date.
    static bool isToday(const QString &date, const QDateTime &now = QDateTime::currentDateTime());
    static bool isSameYear(const QString &date, const QDateTime &now = QDateTime::currentDateTime());
    // Whole minutes from now to dateTime, cut toward zero.
    static qint64 timeDifferenceValue(const QDateTime &dateTime,
                                      const QDateTime &now = QDateTime::currentDateTime());
    // 1234567 -> "1,234,567".
    static QString getNumberComma(qint64 number);
    // 10 to 12 digits, optionally after "+9" or "09".
    static bool validatePhoneNumber(const QString &text);
    // One or more digits 0-9.
    static bool validateNumber(const QString &text);
    // "{a: 1, b: x:y}" -> {a: "1", b: "x:y"}. Not for anything that carries a password:
    // a value holding "," is cut there (the SIP account is stored as JSON instead).
    static QMap<QString, QString> getJsonMap(const QString &text);
    // SMS bytes: Hangul letters and syllables count 2, every other UTF-16 unit 1.
    static int countStringBytes(const QString &text);
    // Korean phone-number hyphenation ("01012345678" -> "010-1234-5678").
    static QString phonePretty(const QString &text);

    // Opens the service web page of key in the external browser; the stored user id
    // and password travel Base64- and then percent-encoded. The address is never printed.
    static void marvikPagePop(const QString &key);
    // The page address of key (what marvikPagePop opens).
    static QUrl marvikPageUrl(const QString &key);
    // The one-button message dialog (positive icon, 100 ms); its button, Back and a tap outside close it.
    static void showToast(const QString &message);
    // The process-wide new-message dot of the bottom navigation.
    static CircularBottomNewIconController &iconController();

    // No messenger kit answers on this platform: prints "kakao error ..." and does nothing else.
    static void openKakaoChannel();

    // The preview of one sound row of a settings screen: the screen that owns rows of its type
    // (SoundPreviewOwner) stops its previews first, then the row plays once in a new player of its
    // own, isPlaying following it, until it ends or fails. Nothing plays without an address.
    static void audioPlayer(marvik::data::ColoringSoundData &item);
    static void audioPlayer(marvik::data::ColoringTextData &item);
    static void audioPlayer(marvik::data::PossibleSoundData &item);
    static void audioPlayer(marvik::data::AbsenceSoundData &item);
    static void audioPlayer(marvik::data::DataRingtone &item);

    // Device-settings channel "marvikChannel". No host handles it on this platform:
    // setters answer false (not written), getters fail (nothing) at once. Nothing ever waits.
    static bool setLedEnable(bool ledValue);
    static bool setVibrationValue(int vibrateValue);
    static bool setVibEnable(bool vibEnable);
    static bool saveRingtone(const QString &ringtone);
    static std::optional<bool> getLedEnable();
    static std::optional<bool> getVibEnable();
    static std::optional<int> getVibrationValue();
    static std::optional<QString> getCurrentRingtone();
};
