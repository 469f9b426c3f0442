#pragma once

// What the calling feature adds to the start-up registrations: DialController and
// SoftphoneController for creation on first use, and the REST client's hand-over of a checked
// outgoing number to SoftphoneController.call.
class SoftphoneBindings {
public:
    static void install();
};
