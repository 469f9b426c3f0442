#pragma once

#include "network/data/address_data.h"
#include "network/data/call_data.h"
#include "network/data/contact_mobile.h"

#include <QVariantMap>
#include <QWidget>

class AddressDetailRenewController;
class CustomText;
class PagedListView;
class PopupMenuController;

// "연락처 보기": one contact's name, group and numbers (call, message, recordings), and its recent
// calls and messages by day below, the whole body scrolling as one. A number outside the address
// book shows the unregistered view, whose menu only adds it as a contact. Registers its controller
// when made and removes it when it goes.
class AddressDetailRenew : public QWidget {
    Q_OBJECT
public:
    static inline const QString loadingText = QStringLiteral("정보를 불러오는 중 입니다...");
    static inline const QString emptyRecentText = QStringLiteral("최근기록이 없습니다.");

    explicit AddressDetailRenew(const QVariantMap &arguments, QWidget *parent = nullptr);
    ~AddressDetailRenew() override;

    static void open(const QVariantMap &arguments);

    AddressDetailRenewController *controller() const { return m_controller; }
    PagedListView *recentView() const { return m_list; }
    // Absent when the header has no more button.
    PopupMenuController *menuController() const { return m_menu; }

    // The call-kind image (the call history's table) and the message-direction image; "" for
    // any other kind. The sizes in units: a missed call and an empty space 20, other calls 17; a
    // sent message 20, a received one 22.
    static QString getCallIcon(const std::optional<QString> &callType);
    static QString getMessageIcon(const std::optional<QString> &callType);
    static double callIconSize(const std::optional<QString> &callType);
    static double messageIconSize(const std::optional<QString> &callType);

    // The conversation of a number row's message button.
    static QVariantMap numberMessageArguments(const marvik::data::ContactMobile &number);
    // The conversation of a recent message row: the card's contact, with the row's own number and
    // room, so a reply reaches the number the message was exchanged with.
    static QVariantMap recentMessageArguments(const marvik::data::AddressData &card,
                                              const marvik::data::CallData &row);
    // The transcript page's record: only the row's callSeq, record, recordTime and opponentNumber.
    static marvik::data::CallData transcriptRecord(const marvik::data::CallData &row);
    // "'" name "'연락처를\n삭제하시겠습니까?"
    static QString deleteQuestion(const marvik::data::AddressData &card);

private:
    QWidget *buildHeader();
    QWidget *getMoreMenu();
    QWidget *itemAddressDetailAddress2(const marvik::data::ContactMobile &number);
    QWidget *itemAddressDetailRecent2(int index);
    void showNumbers();
    void askDelete();
    void openTranscript(const marvik::data::CallData &row);

    AddressDetailRenewController *m_controller;
    PagedListView *m_list = nullptr;
    PopupMenuController *m_menu = nullptr;
    QWidget *m_numbers = nullptr;
    CustomText *m_name = nullptr;
    CustomText *m_group = nullptr;
    CustomText *m_emptyRecent = nullptr;
    QWidget *m_loading = nullptr;
};
