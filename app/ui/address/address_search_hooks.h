#pragma once

struct AddressServices;

// The defaults of the hooks the contact delete screen and the group chooser answer.
void installDeleteAndGroupHooks(AddressServices &hooks);
