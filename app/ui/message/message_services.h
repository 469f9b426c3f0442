#pragma once

#include <QVariantMap>

#include <functional>

// What the message screens open of one another. The screens are built apart, so each reaches the
// others through these hooks; an unset hook does nothing. The screens that exist set their
// defaults; tests set their own for a scope.
struct MessageServices {
    // SelectReceiver "받는 사람 선택", pushed with the native transition with the opener's map.
    std::function<void(const QVariantMap &arguments)> openSelectReceiver;
    // reserveReceiver: the recipients of a group or reserved message, as a dialog. Keys: "title",
    // and either "receivers" (QList<ContactMobile>) or "groupId" and "sendDate" to ask the server.
    std::function<void(const QVariantMap &arguments)> showReserveReceiver;
    // MessageReserve, the line's reserved messages, pushed without arguments.
    std::function<void()> openMessageReserve;
    // MessageReserveSend, a new reservation ("opponents", "messageRoomType", ...).
    std::function<void(const QVariantMap &arguments)> openMessageReserveSend;
    // PageMessageController found or created, page 1, loadData.
    std::function<void()> messageListToFirstPage;
    // PageMessageController.init, only when it is registered.
    std::function<void()> initMessageList;
    // SearchMessageDetail, the search inside a conversation: {"messageData", "roomId",
    // "opponentNumber", "searchWord"}, pushed with the native transition.
    std::function<void(const QVariantMap &arguments)> openSearchMessageDetail;

    static MessageServices &instance();
};
