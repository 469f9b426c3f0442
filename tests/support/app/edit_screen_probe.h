#pragma once

// What the settings edit-screen suites do to a screen on the stand-in: taps, the dialog on top,
// its buttons and the requests the stand-in recorded.

#include "setting_fixture.h"

#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/setting/sound_option_list.h"

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

namespace probe {

// A tap; the same tap area drops a second one within 300 ms, so tapAgain waits that out.
inline void tap(QWidget *area) {
    QVERIFY(area);
    QTest::mouseClick(area, Qt::LeftButton);
}
inline void tapAgain(QWidget *area) {
    QTest::qWait(320);
    tap(area);
}

inline QString topMessage(const SettingFixture &f) {
    return f.topMessage();
}

// A button of the dialog on top: "popupConfirm" or "popupNegative".
inline void press(SettingFixture &f, const char *button) {
    QVERIFY(f.press(button));
}

inline QList<marvik::sandbox::RecordedRequest> sent(const SettingFixture &f, const QByteArray &method,
                                                    const QString &path) {
    QList<marvik::sandbox::RecordedRequest> out;
    for (const auto &r : f.api.server->requestsTo(path))
        if (r.method == method)
            out << r;
    return out;
}

// Taps area and lets the request it may send be answered.
inline void tapAndSettle(SettingFixture &f, QWidget *area) {
    const int before = int(f.api.server->requests().size());
    tap(area);
    f.api.server->waitForRequests(before + 1, 1000);
    QVERIFY(f.api.settle());
}

// Replaces the next reply of a GET with a success carrying data.
inline void scriptData(SettingFixture &f, const QString &path, const marvik::data::Json &data) {
    f.api.server->scriptOnce("GET", path,
                             marvik::sandbox::Reply::envelope(QStringLiteral("000"), QString(),
                                                              QByteArray::fromStdString(data.dump())));
}

// Waits for the load a screen's controller starts when ready.
inline bool loaded(SettingFixture &f, int requestsBefore) {
    return f.api.server->waitForRequests(requestsBefore + 1) && f.api.settle();
}

inline QStringList marks(SoundOptionList *list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->row(i)->view().viewType;
    return out;
}

inline int selected(SoundOptionList *list) {
    for (int i = 0; i < list->count(); ++i)
        if (list->row(i)->view().selected)
            return i;
    return -1;
}

// The field gaining the focus, as a click into it gives it.
inline void focusIn(DirectInputField *input) {
    QFocusEvent event(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(input->field()->editor(), &event);
}

inline void deferredDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace probe
