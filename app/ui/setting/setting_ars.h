/*
 * Shows the sender numbers of the current line and lets a teacher with several lines switch
 * between them. The page works through two controllers: the line controller knows the kind of the
 * current line, and the numbers controller loads, holds and saves the choices, asking for that
 * kind to decide what is sent. The page itself keeps pointers to both controllers and to its
 * widgets.
 */
#pragma once

#include "core/widgets/page.h"
#include "network/data/send_number.h"
#include "network/data/user_line.h"
#include "ui/setting/line_info_controller.h"
#include "ui/setting/setting_ars_controller.h"

#include <QList>
#include <QPointer>
#include <QString>

// Only pointers to these types appear here, so forward declarations are enough; code that calls
// into the widgets has to include their headers.
class BottomButton;
class CustomText;
class CustomTextField;
class QVBoxLayout;
class SwitchRow;

// "발신 번호": the switch of the current line when the teacher has several, and the sender
// numbers of the current line with, on "050" lines, the automatic text after calls.
class SettingARS : public Page {
    Q_OBJECT
public:
    explicit SettingARS(QWidget *parent = nullptr);

    static void open();

    static const QString infoText;
    static const QString switchTitle;
    static const QString switchMessage;
    static const QString arsNote;

    // Like lineController, this returns null once the controller has been destroyed, because the
    // QPointer clears itself.
    SettingARSController *controller() const { return m_numbers; }
    LineInfoController *lineController() const { return m_lines; }
    BottomButton *doneButton() const { return m_done; }
    CustomTextField *textBox() const { return m_box; }
    SwitchRow *autoSendRow() const { return m_autoSendRow; }

private:
    QWidget *buildBody();
    QWidget *buildLineSection();
    QWidget *buildSenderSection();
    QWidget *buildAutoSend();
    QWidget *lineInfoItem(const marvik::data::UserLine &line);
    QWidget *getList(const QList<marvik::data::SendNumber> &list, bool messageList);
    QWidget *listItem(const QList<marvik::data::SendNumber> &list, qsizetype index, bool messageList);
    void showLines();
    void showKind();
    void showNumbers();
    void showAutoSend(bool on);
    void askSwitch(const marvik::data::UserLine &line);
    void leave();

    // Owned by this page; gone only when the session ends under it.
    QPointer<SettingARSController> m_numbers;
    QPointer<LineInfoController> m_lines;
    // The widget pointers below start as null, so code that can run before the body is built must
    // check them.
    QWidget *m_lineSection = nullptr;
    QVBoxLayout *m_lineRows = nullptr;
    QWidget *m_senderBlock = nullptr;
    QWidget *m_senderSection = nullptr;
    QWidget *m_messageGroup = nullptr;
    QVBoxLayout *m_messageRows = nullptr;
    QWidget *m_callHeading = nullptr;
    QVBoxLayout *m_callRows = nullptr;
    QWidget *m_autoSendBlock = nullptr;
    QWidget *m_autoSend = nullptr;
    SwitchRow *m_autoSendRow = nullptr;
    CustomTextField *m_box = nullptr;
    CustomText *m_count = nullptr;
    BottomButton *m_done = nullptr;
};
