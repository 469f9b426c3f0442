#pragma once

#include "core/page.h"

// The home screen of a signed-in teacher.
class Home : public Page {
    Q_OBJECT
public:
    explicit Home(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
