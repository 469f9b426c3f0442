#pragma once

#include <QVariantMap>

#include <functional>

// What the message controllers and the message tab's floating button open and refresh of the
// screens above them, and the recipients dialog; a screen opens another screen through that
// screen's opener. An unset hook does nothing. The wiring sets them; tests set their own for a
// scope.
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
    // Page 1 of the message list at once, after a send or a saved contact: a registered
    // PageMessageController reloads it, a new one loads it in its onInit. The unread count's return
    // to page 1, half a second later, is ApiHandover::messageListToFirstPage.
    std::function<void()> reloadMessageListNow;
    // PageMessageController.init, only when it is registered (also the address book's refresh).
    std::function<void()> initMessageList;

    static MessageServices &instance();
};
