#pragma once

#include "core/widgets/page.h"
#include "ui/setting/setting_ringtone_controller.h"

#include <QList>
#include <QPointer>

class CheckRow;
class QVBoxLayout;

// "벨소리": the device's ringtones with their previews. Reached only through its hidden row.
class SettingRingtone : public Page {
    Q_OBJECT
public:
    explicit SettingRingtone(QWidget *parent = nullptr);

    static void open();

    SettingRingtoneController *controller() const { return m_controller; }
    QList<CheckRow *> rows() const { return m_rows; }

private:
    // itemSettingRingtone: one row with its check mark, title and preview button.
    CheckRow *itemSettingRingtone(int index);
    void showRows();

    QPointer<SettingRingtoneController> m_controller;
    QVBoxLayout *m_list = nullptr;
    QList<CheckRow *> m_rows;
};
