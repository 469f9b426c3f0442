#pragma once

#include "core/widgets/navigator.h"
#include "network/api/api_reply_ui.h"
#include "ui/dialog/common_popup.h"

#include <QHash>

// The reply UI on the application's dialogs: progressDialog for busy, commonPopup for the rest.
class DialogApiReplyUi : public ApiReplyUi {
public:
    BusyHandle showBusy() override;
    void closeBusy(BusyHandle handle) override;
    void showErrorPopup(const QString &message) override;
    void showInternalError() override;
    void showRestartDialog(const QString &message, std::function<void()> onConfirm) override;
    void showPointsDialog(const QString &message, std::function<void()> onConfirm) override;

private:
    // One failure that several requests report at once (a pull that reloads two things while the
    // server is down) shows once: a message already open is not stacked again.
    void showError(const QString &message, const CommonPopupOptions &options);

    QHash<BusyHandle, DialogHandle> m_busy;
    BusyHandle m_next = 0;
    DialogHandle m_error;
    QString m_errorText;
};
