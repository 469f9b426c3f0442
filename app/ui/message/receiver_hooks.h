#pragma once

struct MessageServices;

// The receiver selection as controllers and the floating button open it, and the recipients dialog.
void installReceiverHooks(MessageServices &hooks);
