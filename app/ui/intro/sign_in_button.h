#pragma once

#include <QColor>
#include <QWidget>

// The face of the wide buttons of the sign-in screens: a text centred on the accent colour, or in
// an outline. Taps are the enclosing CInkWell's.
class SignInButton : public QWidget {
    Q_OBJECT
public:
    enum class Look { Filled, Outlined };

    static inline const QColor accent = QColor(0xFF47B49E);

    SignInButton(const QString &text, Look look, double heightUnits, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    Look m_look;
    double m_heightUnits;
};
