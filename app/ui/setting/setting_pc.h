#pragma once

#include "core/widgets/page.h"

class CInkWell;
class CheckRow;
class CustomSwitch;
class PCSettingController;
class QVBoxLayout;

// "PC 설정": the ring time, the standby minutes with their switch, and the incoming sound, over
// the shared PC options controller, which outlives the screen.
class PCSetting : public Page {
    Q_OBJECT
public:
    explicit PCSetting(QWidget *parent = nullptr);

    static void open();

    PCSettingController *controller() const { return m_controller; }
    CheckRow *row(const QString &objectName) const;
    CustomSwitch *standbySwitch() const { return m_switch; }
    CInkWell *saveButton() const { return m_save; }

private:
    QWidget *buildBody();
    void addHeading(QVBoxLayout *column, const QString &title, const QString &note, QWidget *right = nullptr);
    QWidget *card(const QList<CheckRow *> &rows);
    CheckRow *choice(const QString &objectName, const QString &label, const QString &viewType,
                     std::function<void()> onTap);
    void bindValues();

    PCSettingController *m_controller;
    CustomSwitch *m_switch = nullptr;
    CInkWell *m_save = nullptr;
};
