#pragma once

struct MessageServices;

// The receiver selection and the recipients dialog as the message screens open them.
void installReceiverHooks(MessageServices &hooks);
