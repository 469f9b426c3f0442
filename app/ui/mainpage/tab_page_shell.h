#pragma once

#include <QWidget>

// A white tab page with its HomeAppbar title on top and an empty body below.
class TabPageShell : public QWidget {
    Q_OBJECT
public:
    TabPageShell(const QString &objectName, const QString &title, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
