#pragma once

struct AddressServices;

// The kind chooser and the four contact forms, opened on the window's navigator.
void setContactFormHooks(AddressServices &hooks);
