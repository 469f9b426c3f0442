#pragma once

// The sender-number screen's world, for its own suites and the edges': the settings fixture on
// the stand-in, its teacher with one line of every kind (or her two "050" lines), the settings tab
// loaded on a chosen line, and the screen pushed on the navigator with its first load answered.

#include "fetched.h"
#include "setting_fixture.h"

#include "ui/custom/bottom_button.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "ui/setting/line_info_controller.h"
#include "ui/setting/setting_ars.h"
#include "ui/setting/setting_ars_controller.h"

#include <QTest>

struct SendNumberFixture {
    // lineKinds: the four lines 103 to 106 beside the two "050" lines 101 and 102.
    SendNumberFixture(const TestCa &ca, bool lineKinds = true) : f(ca) {
        f.seed.lineKinds = lineKinds;
        f.api.server->enableSeededData(f.seed);
    }

    // Signs in with seq as the stored current line; the settings tab loads on it.
    bool signInOn(qint64 seq, const QString &lineNumber) {
        f.api.preference->setCurrentUserSeq(seq);
        f.api.preference->setCurrentUserLine(lineNumber);
        return f.signIn();
    }

    // A restart of a load may still wait for its delayed start: true once it ran, so that a log
    // cleared after it holds the next steps only.
    bool restartSettled() {
        return QTest::qWaitFor(
            [this] { return f.agent->log.isEmpty() || f.agent->log.last() == QStringLiteral("start"); });
    }

    static QString searchPath(qint64 seq) { return QStringLiteral("/user/send-number-search/%1").arg(seq); }
    static QString modifyPath(qint64 seq) { return QStringLiteral("/user/send-number-modify/%1").arg(seq); }

    // Pushes the screen; waits for its load when the reply is not held back.
    bool open(bool waitForLoad = true) {
        const int before = int(server().requests().size());
        page = new SettingARS;
        f.navigator->push(page);
        if (!waitForLoad)
            return server().waitForRequests(before + 1);
        return server().waitForRequests(before + 1) && f.api.settle();
    }

    marvik::sandbox::SandboxServer &server() { return *f.api.server; }
    SettingARSController *numbers() const { return page->controller(); }
    LineInfoController *lines() const { return page->lineController(); }

    // The visible rows of a list ("lineList", "messageNumberList", "callNumberList").
    QList<CheckRow *> rows(const char *list) const {
        QList<CheckRow *> shown;
        for (auto *holder : page->findChildren<QWidget *>(QString::fromLatin1(list)))
            if (!holder->isHidden())
                for (auto *row : holder->findChildren<CheckRow *>())
                    shown << row;
        return shown;
    }
    bool shows(const char *name) const {
        auto *widget = page->findChild<QWidget *>(QString::fromLatin1(name));
        return widget && widget->isVisibleTo(page);
    }
    static QString rowNumber(const QWidget *row) {
        auto *number = row->findChild<CustomText *>(QStringLiteral("rowNumber"));
        return number ? number->text() : QString();
    }

    void tap(CheckRow *row) {
        QTest::mouseClick(row->tapArea(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void pressDone() { QTest::mouseClick(page->doneButton()->tapArea(), Qt::LeftButton); }
    void pressArrow() {
        QTest::mouseClick(page->findChild<QWidget *>(QStringLiteral("appbarBack")), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    QString topMessage() const { return f.topMessage(); }
    CommonPopup *topPopup() const { return qobject_cast<CommonPopup *>(f.navigator->topDialog()); }
    // Presses a button of the top dialog ("popupConfirm", "popupNegative").
    bool press(const char *button) { return pressTopDialog(*f.navigator, QString::fromLatin1(button), 2000); }
    // Taps the line row showing number and confirms the switch.
    bool switchTo(const QString &shownNumber) {
        for (CheckRow *row : rows("lineList")) {
            if (rowNumber(row) != shownNumber)
                continue;
            tap(row);
            return topPopup() && topMessage() == SettingARS::switchMessage && press("popupConfirm");
        }
        return false;
    }

    bool closed() const { return page.isNull() || f.navigator->topPage() != page; }
    qsizetype posts(qint64 seq) { return server().requestsTo(modifyPath(seq)).size(); }

    SettingFixture f;
    QPointer<SettingARS> page;
};
