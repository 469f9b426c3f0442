#pragma once

#include <QString>

namespace marvik::sandbox {

// What the seeded service signs in with and where its SIP account points.
struct SeedOptions {
    QString userId = QStringLiteral("01012345678");
    QString password = QStringLiteral("sandbox1234");
    QString sipWssUrl = QStringLiteral("wss://127.0.0.1:7443");
    QString sipDomain = QStringLiteral("127.0.0.1");
    QString sipNumber = QStringLiteral("07080001001");
    QString sipPassword = QStringLiteral("sandbox-sip-1001");
    // Length of the tone served for every recording.
    int toneMs = 1000;
    // More recordings on the first line, one a minute back from the seeded ones (paging).
    int extraRecordings = 0;
    // When above 0, the first recording's transcript has this many lines, one a second.
    int transcriptLines = 0;
    // 0: the recorded calls. Otherwise line 101 holds this many generated calls instead: seven a
    // day from today back, every kind, contacts and unknown numbers, so a day runs across the
    // seams of the 100-row pages.
    int generatedCalls = 0;
    // Address book of line 101: this many more PERSONAL GENERAL cards, named "홍길동 001" on, so
    // the seeded SCHOOL cards sort ahead of them.
    int generatedContacts = 0;
    // When above 0, a PERSONAL GENERAL group "생성 그룹" (groupSeq 207) of the first this many of them.
    int generatedGroupSize = 0;
    // When above 0, the first generated card has this many recent rows, calls and messages taking
    // turns, seven a day from today back; every other call has a recording, every fourth a transcript.
    int busyContactRows = 0;
    // Four more lines, one of each other sender-number kind, each with its own numbers and
    // automatic text: 103 "070" without ARS, 104 an ARS "070" school line, 105 a "111" line and
    // 106 a "031" line.
    bool lineKinds = false;
    // Line 101: this many more SCHOOL student cards of the class group 201, named "가학생 001" on, so
    // they sort ahead of every other card (whole pages without a personal card).
    int generatedSchoolContacts = 0;
    // When above 0, line 101 has one more personal room "R-101-LONG" with 01099990001 of this many
    // messages, sent and received by turns, eight a day from today back (paging of a conversation).
    int longRoomMessages = 0;
    // 0: the recorded conversations. Otherwise line 101 holds this many generated conversations
    // instead, one message each, seven a day from today back (so a day runs across the seams of the
    // 100-row pages), roomId "R-101-C-<i>" and messageSeq 50000 + i: personal ones with the seeded
    // contacts (i = 0, 10, 20, 30) or unknown numbers, every fifth a "GROUP" of 3 numbers, every
    // seventh a "CONTACT" group of 5; every third conversation is unread.
    int generatedConversations = 0;
    // Line 101 also holds a reserved "CONTACT" message (messageSeq 703) to two members of the class
    // group 201 with one attachment, whose content ends in the attachment's "●" line.
    bool contactReservation = false;
};

} // namespace marvik::sandbox
