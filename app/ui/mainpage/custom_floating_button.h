#pragma once

class AnimatedFloatingActionButton;
class QWidget;

// The floating message menu of the message list: "1:1/단체문자", "그룹문자" and "예약문자" above the
// main button "문자보내기". The sub-buttons' actions leave the menu as it is.
namespace CustomFloatingButton {

AnimatedFloatingActionButton *build(QWidget *parent = nullptr);

// The receiver selection for a new message.
void onPressedFloatingButton();
// The group chooser in message mode for an address-book group ("CONTACT").
void onPressedGroupMessage();
// The reserved messages.
void onPressReserveMessage();

} // namespace CustomFloatingButton
