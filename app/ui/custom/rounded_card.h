#pragma once

#include "network/data/list_position.h"

#include <QColor>
#include <QWidget>

// How a RoundedCard looks: the corner radius in design units (by the smaller scale factor) and the
// colour of its 1-pixel border; with no valid colour there is no border and the white reaches the
// edge.
struct RoundedCardLook {
    double radius = 10;
    QColor border = QColor::fromRgba(marvik::data::cardBorderColor);
};

// A white card with rounded corners. Given content, it holds that alone, edge to edge; else its
// user lays it out.
class RoundedCard : public QWidget {
    Q_OBJECT
public:
    explicit RoundedCard(QWidget *content = nullptr, const RoundedCardLook &look = {},
                         QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RoundedCardLook m_look;
};
