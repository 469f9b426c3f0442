#pragma once

#include "network/data/contact_mobile.h"
#include "network/data/live_value.h"
#include "network/parser/record_schema.h"

namespace marvik::data {

// A call-history row, a recorded call or a recent-activity row, with its playback state.
struct CallData {
    MARVIK_RECORD(CallData)

    qint64 callSeq = 0;
    qint64 clazzSeq = 0;
    qint64 contactSeq = 0;
    std::optional<QString> groupName{};
    std::optional<QString> groupSection{};
    std::optional<QString> groupSectionName{};
    std::optional<QString> groupType{};
    std::optional<QString> groupTypeName{};
    std::optional<QString> contactName{};
    std::optional<QString> contactType{};
    std::optional<QString> contactTypeName{};
    std::optional<QString> opponentNumber{};
    std::optional<QString> contactMobileType{};
    std::optional<QString> contactMobileTypeName{};
    std::optional<QString> contactNickname{};
    std::optional<QString> callTime{};
    std::optional<QString> callType{};
    std::optional<QString> record{};
    qint64 callCount = 0;
    std::optional<QString> roomId{};
    std::optional<QString> sttSummarization{};
    QString viewType{};
    bool isOpen = false;
    std::optional<QString> contentType{};
    std::optional<QString> recordTime = QStringLiteral("");
    LiveValue<double> duration{0};
    LiveValue<double> position{0};
    QPointer<QObject> audioPlayer{};
    LiveValue<bool> isPlaying{false};
    bool isRecordText = false;
    std::optional<QString> contactSection{};
    std::optional<QString> contactSectionName{};
    std::optional<QString> clazzName{};
    std::optional<QString> contactTypeDisplayName{};
    LiveValue<double> downloadPercent{0};
    std::optional<QString> callContents{};

    // The nickname when present and not empty, else the number kind label, else "".
    QString getDisplayName() const;
    // The other party as a number of the address book.
    ContactMobile getContactMobile() const;
};

} // namespace marvik::data
