#pragma once

struct AddressServices;

// The group chooser as the contacts tab and the message tab's button open it.
void installGroupListHooks(AddressServices &hooks);
