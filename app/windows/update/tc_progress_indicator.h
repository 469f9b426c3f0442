#pragma once

#include <QWidget>

// The updater's progress bar: filled to percent / 100, labelled "다운로드 중..." until it reaches
// exactly 100, then "설치 진행 중...".
class TCProgressIndicator : public QWidget {
    Q_OBJECT
public:
    // width in design units.
    TCProgressIndicator(int percent, double width, QWidget *parent = nullptr);

    int percent() const { return m_percent; }
    void setPercent(int percent);
    QString label() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_percent;
    double m_width;
};
