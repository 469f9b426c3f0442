#pragma once

#include "core/page.h"

// The first screen.
class Intro : public Page {
    Q_OBJECT
public:
    explicit Intro(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
