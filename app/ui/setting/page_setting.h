#pragma once

#include "ui/setting/page_setting_controller.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class PCSettingController;
class PagedListView;
class QVBoxLayout;
class SettingRow;

// The settings tab: the sender number, the points, the call-handling summaries and the way into
// every settings screen, under the tab header "설정".
class PageSetting : public QWidget {
    Q_OBJECT
public:
    explicit PageSetting(QWidget *parent = nullptr);

    // What the sender-number row shows.
    struct SendNumberRow {
        bool tappable = false;
        QString title;
        QStringList values; // one or two right-aligned lines
    };
    static SendNumberRow sendNumberSetting(const PageSettingController &controller);
    // The one number of the row for prefixes other than "050".
    static QString arsTextSetting(const PageSettingController &controller);

    // The "PC 설정" row's value.
    static QString pcSettingText(int dialSeconds, int standbyMinutes);

    // The pull-to-refresh: reloads without waiting, so the indicator ends at once.
    void _onRefresh();

    PageSettingController *controller() const { return m_controller; }
    SettingRow *row(const QString &objectName) const;
    PagedListView *list() const { return m_list; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildBody();
    QWidget *card(const QList<SettingRow *> &rows);
    void addSection(QVBoxLayout *column, const QString &title, const QList<SettingRow *> &rows);
    void sendNumberWidget();
    void bindValues();
    void agree(int kind);
    void pcSettingWidget();
    void refreshPcSetting();

    // Leaves the locator when the session ends, possibly before the tab.
    QPointer<PageSettingController> m_controller;
    QPointer<PCSettingController> m_pcSetting;
    PagedListView *m_list = nullptr;
    SettingRow *m_sendNumber = nullptr;
};
