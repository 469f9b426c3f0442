#pragma once

#include <QString>

#include <functional>

// Everything the REST client shows: the busy indicator and the popups of the reply rules. The
// client decides when; this only shows. The wiring installs the application's dialogs at start-up
// (until then nothing shows); tests install a RecordingApiReplyUi.
class ApiReplyUi {
public:
    using BusyHandle = quint64;

    virtual ~ApiReplyUi() = default;

    // Shows one busy indicator; closeBusy closes exactly that one, whatever else is open.
    virtual BusyHandle showBusy() = 0;
    virtual void closeBusy(BusyHandle handle) = 0;
    // One-button dialog with the negative icon.
    virtual void showErrorPopup(const QString &message) = 0;
    // "내부 오류가 발생하였습니다." as the one-button toast.
    virtual void showInternalError() = 0;
    // One-button dialog for "700"/"302"; onConfirm runs after it closed.
    virtual void showRestartDialog(const QString &message, std::function<void()> onConfirm) = 0;
    // Two-button dialog for "150" whose confirm reads "충전하기".
    virtual void showPointsDialog(const QString &message, std::function<void()> onConfirm) = 0;

    static ApiReplyUi &instance();
    // Installs ui (not owned); nullptr shows nothing. Returns the one installed before.
    static ApiReplyUi *setInstance(ApiReplyUi *ui);
};
