#pragma once

#include <QUrl>

// Hands an address to an external application (the browser or the mail program). Tests replace
// the current opener with one that records.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual void open(const QUrl &url) = 0;

    static LinkOpener &current();
    // nullptr restores the desktop opener. The caller keeps ownership.
    static void setCurrent(LinkOpener *opener);
};
