#pragma once

#include "core/widgets/page.h"

class TCProgressIndicator;

// The progress page of the download updater. It has no control: it stays until the installer
// takes over, and its 30 s fallback dialog is the way out; a failed update (the download, the
// signature, the installer's version) takes it away, leaving the failure dialog.
class UpdatingDialog : public Page {
    Q_OBJECT
public:
    explicit UpdatingDialog(QWidget *parent = nullptr);

    static void open();

    TCProgressIndicator *indicator() const { return m_indicator; }

private:
    void leaveIfFailedAndOnTop();

    TCProgressIndicator *m_indicator;
    bool m_failed = false;
};
