#pragma once

#include "core/widgets/dialog_handle.h"

#include <QString>
#include <QUrl>

// The one-button notice that leads to a page of the service: negative icon, not closed by a tap
// outside; its button closes it and opens address in the external browser. An address the browser
// cannot open only prints a line; an empty one opens nothing.
DialogHandle showPageLinkPopup(const QString &message, const QString &title, const QUrl &address);
