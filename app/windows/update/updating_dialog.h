#pragma once

#include "core/widgets/page.h"

class TCProgressIndicator;

// The progress page of the download updater. It has no control: it stays until the installer
// takes over, and its 30 s fallback dialog is the way out.
class UpdatingDialog : public Page {
    Q_OBJECT
public:
    explicit UpdatingDialog(QWidget *parent = nullptr);

    static void open();

    TCProgressIndicator *indicator() const { return m_indicator; }

private:
    TCProgressIndicator *m_indicator;
};
