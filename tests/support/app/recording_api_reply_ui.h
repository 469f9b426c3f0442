/*
 * Implements the client's reply UI without showing anything: popups and dialogs go into one list
 * in the order they came, and busy indicators are tracked by handle. A test reads the members
 * directly or compares log, and calls clear between steps.
 */
#pragma once

#include "network/api/api_reply_ui.h"

#include <QList>
#include <QSet>
#include <QStringList>

// Test double: records what the client would show; the dialogs' confirm callbacks are kept so a
// test can press them.
class RecordingApiReplyUi : public ApiReplyUi {
public:
    enum class Kind { ErrorPopup, InternalError, RestartDialog, PointsDialog };
    struct Shown {
        Kind kind;
        QString message;
        // Empty for error popups and internal errors, so test it before calling.
        std::function<void()> onConfirm;
    };

    BusyHandle showBusy() override {
        // Handles start at 1, so 0 never names an open indicator.
        const BusyHandle handle = ++m_next;
        openBusy.insert(handle);
        ++busyShown;
        return handle;
    }
    void closeBusy(BusyHandle handle) override {
        // Closing a handle twice counts as unknown too: after showBusy gives 1, two closeBusy(1)
        // calls leave unknownBusyClosed at 1.
        if (!openBusy.remove(handle))
            ++unknownBusyClosed;
    }
    void showErrorPopup(const QString &message) override { shown.append({Kind::ErrorPopup, message, {}}); }
    void showInternalError() override { shown.append({Kind::InternalError, {}, {}}); }
    void showRestartDialog(const QString &message, std::function<void()> onConfirm) override {
        shown.append({Kind::RestartDialog, message, std::move(onConfirm)});
    }
    void showPointsDialog(const QString &message, std::function<void()> onConfirm) override {
        shown.append({Kind::PointsDialog, message, std::move(onConfirm)});
    }

    // "error:<message>", "internal", "restart:<message>", "points:<message>".
    QStringList log() const {
        // The confirm callbacks leave no trace here; take them from shown.
        QStringList lines;
        for (const auto &s : shown) {
            switch (s.kind) {
            case Kind::ErrorPopup:
                lines << QStringLiteral("error:") + s.message;
                break;
            case Kind::InternalError:
                lines << QStringLiteral("internal");
                break;
            case Kind::RestartDialog:
                lines << QStringLiteral("restart:") + s.message;
                break;
            case Kind::PointsDialog:
                lines << QStringLiteral("points:") + s.message;
                break;
            }
        }
        return lines;
    }
    // m_next keeps counting, so an old handle is not given out again. Closing one that was open
    // before the clear counts as unknown.
    void clear() {
        shown.clear();
        openBusy.clear();
        busyShown = 0;
        unknownBusyClosed = 0;
    }

    QList<Shown> shown;
    // Not empty while an indicator is still up; busyShown also counts those already closed.
    QSet<BusyHandle> openBusy;
    int busyShown = 0;
    int unknownBusyClosed = 0;

private:
    BusyHandle m_next = 0;
};
