/*
 * Builds sign-in results for tests, accepted ones by putting JSON text together and sending it
 * through the program's own reader, refused ones by filling in the two result fields directly.
 */
#pragma once

#include "network/data/result_user.h"

#include <QString>

// Sign-in replies built from JSON pieces.
namespace replies {

// A "000" reply; lines and softphone are JSON texts or null for absent; userExtra adds keys to
// the user, dataExtra replaces the token entry of resultData.
inline QString signedInText(const char *lines, const char *softphone, const char *userExtra = nullptr,
                            const char *dataExtra = nullptr) {
    // Each optional piece brings its own leading comma, so an absent one leaves no trace: lines
    // "[]" with the rest null gives "userSeq": 1, "userLineList": []. userExtra therefore starts
    // with a key, without comma or braces.
    QString user = QStringLiteral(R"("userSeq": 1)");
    if (lines)
        user += QStringLiteral(R"(, "userLineList": )") + QString::fromUtf8(lines);
    if (softphone)
        user += QStringLiteral(R"(, "softphone": )") + QString::fromUtf8(softphone);
    if (userExtra)
        user += QStringLiteral(", ") + QString::fromUtf8(userExtra);
    const QString data = dataExtra ? QString::fromUtf8(dataExtra) : QStringLiteral(R"("token": "tok")");
    // Both values go in with one arg() call, so a %1 or %2 inside data is not taken for a
    // placeholder.
    return QStringLiteral(
               R"({"resultCode": "000", "resultMessage": "성공", "resultData": {%1, "user": {%2}}})")
        .arg(data, user);
}

inline marvik::data::ResultUser read(const QString &json) {
    return marvik::data::ResultUser::fromJson(marvik::data::Json::parse(json.toStdString()));
}

inline marvik::data::ResultUser signedIn(const char *lines, const char *softphone,
                                         const char *userExtra = nullptr, const char *dataExtra = nullptr) {
    return read(signedInText(lines, softphone, userExtra, dataExtra));
}

// Nothing is parsed: the other fields keep the defaults of ResultUser.
inline marvik::data::ResultUser rejected(const QString &code, const QString &message) {
    marvik::data::ResultUser reply;
    reply.resultCode = code;
    reply.resultMessage = message;
    return reply;
}

inline const char *oneLine = R"([{"userLineSeq": 7, "lineNumber": "0507", "lineType": "SCHOOL"}])";
inline const char *oneAccount =
    R"({"softphone_number": "0701", "wss_url": "wss://127.0.0.1:1", "sip_uri": "h"})";

} // namespace replies
