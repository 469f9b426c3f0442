#pragma once

struct AddressServices;

// The kind chooser, and the two add forms as the conversation's controller opens them.
void setContactFormHooks(AddressServices &hooks);
