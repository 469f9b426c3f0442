#pragma once

struct AddressServices;

// The group screens' steps of the address book's refresh.
void installGroupHooks(AddressServices &hooks);
