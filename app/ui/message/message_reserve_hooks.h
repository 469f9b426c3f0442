#pragma once

struct MessageServices;

// The reserved-message list and the new reservation as the message screens open them.
void installMessageReserveHooks(MessageServices &hooks);
