#pragma once

struct AddressServices;

// The group screens' hooks of the address book: "그룹 관리" and the first two refresh steps.
void installGroupHooks(AddressServices &hooks);
