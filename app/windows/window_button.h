#pragma once

#include <QAbstractButton>

// A caption button of the title bar: a minimise bar or a close cross in the title colour.
class WindowButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Kind { Minimize, Close };

    WindowButton(Kind kind, QWidget *parent = nullptr);

    Kind kind() const { return m_kind; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Kind m_kind;
};
