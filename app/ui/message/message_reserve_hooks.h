#pragma once

struct MessageServices;

// The reserved-message list as the floating button opens it, and the new reservation as controllers
// open it.
void installMessageReserveHooks(MessageServices &hooks);
