#pragma once

// Which steps of the address-book refresh a change runs.
enum class AddressRefresh {
    // Group detail, group list, contacts tab, call history, message list (contact or group changes).
    All,
    // The first three: a group edit that also removed members.
    GroupsAndTab,
    // A saved student modification: the contacts tab first, registered when missing, then the other
    // four in order.
    TabFirst,
};

// Re-initialises the address book's lists after a change, in their fixed order. Each step runs only
// when its controller is registered at that moment; none is created, but for TabFirst's tab.
void refreshAddressBook(AddressRefresh steps = AddressRefresh::All);
