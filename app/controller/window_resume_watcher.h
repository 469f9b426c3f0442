#pragma once

#include <QObject>

class QWidget;

// Reports the application's resumption: the main window becoming active again after it was
// hidden or minimised. Focus moving away and back while the window stays shown is no
// resumption. The main window is the root navigator's.
class WindowResumeWatcher : public QObject {
    Q_OBJECT
public:
    explicit WindowResumeWatcher(QObject *parent = nullptr);
    ~WindowResumeWatcher() override;

Q_SIGNALS:
    void resumed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static QWidget *mainWindow();

    bool m_away = false;
};
