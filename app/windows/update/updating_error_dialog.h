#pragma once

#include <QWidget>

class QAbstractButton;

// The updater's fallback: asks the user to download the new version by hand. "확인" closes the
// dialog and then opens the download address in the browser; "취소" only closes it.
class UpdatingErrorDialog : public QWidget {
    Q_OBJECT
public:
    explicit UpdatingErrorDialog(const QString &downloadUrl, QWidget *parent = nullptr);

    QString downloadUrl() const { return m_url; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void closeThenRun(bool openAddress);

    QString m_url;
};

// The dialog's content, for the caller to show modally.
UpdatingErrorDialog *updatingErrorDialog(const QString &downloadUrl);
