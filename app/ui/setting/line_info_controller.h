#pragma once

#include "core/controller.h"
#include "core/rx.h"
#include "network/data/user_line.h"

#include <QList>
#include <QPointer>
#include <QString>

class PageSettingController;

// What the sender-number screen shows for its current line.
enum class LineKind {
    Plain070,  // "070" without ARS: the line choice only
    ArsSchool, // "070" ARS school line: the call-number list alone
    Line050,   // both lists and the automatic text after calls
    Other,     // both lists
};

// The teacher's lines on the sender-number screen: the list the settings tab loaded, the current
// line by the stored "current_user_seq" and its prefix; and the switch to another line.
class LineInfoController : public Controller {
    Q_OBJECT
public:
    // Looks the settings tab's controller up, never creating it.
    LineInfoController();

    void onReady() override { loadData(); }

    // The lines from the settings tab, the current one checked by "current_user_seq".
    void loadData();
    // The confirmed switch to line: the current-line preferences, the marks, the registered tab
    // controllers, the SIP registration, then the numbers and lines of the new line.
    void switchLine(const marvik::data::UserLine &line);

    LineKind lineKind() const { return lineKindOf(prefix(), currentLine()); }
    // False only for a "070" line whose isArs is false.
    bool getLineVisibleStatus() const { return lineKind() != LineKind::Plain070; }

    static LineKind lineKindOf(const QString &prefix, const marvik::data::UserLine &line);
    // The grey text of a line row: the school's name on a school line, else "개통".
    static QString getLineInfo(const marvik::data::UserLine &line);
    // The number a line row shows: a "111" line is known by its base sender number.
    static QString lineNumberShown(const marvik::data::UserLine &line);

    Rx<QList<marvik::data::UserLine>> lineList;
    Rx<marvik::data::UserLine> currentLine;
    Rx<QString> prefix;

private:
    void markLines();

    QPointer<PageSettingController> m_tab;
};

// Re-initialises the tab controllers that are registered now, in the tabs' order; creates none.
// Without a message tab controller the unread count is asked all the same, for the dot.
void initRegisteredTabs();
