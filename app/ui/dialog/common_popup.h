#pragma once

#include "core/widgets/dialog_handle.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

struct CommonPopupOptions {
    std::optional<QString> title{};
    std::optional<QString> popupIcon{}; // asset path; otherwise the icon follows isPositive
    bool isPositive = true;
    int buttonNum = 2; // 1: confirm; 2: negative and confirm; 3: negative, "나중에", confirm
    QString confirmButtonTitle = QStringLiteral("확인");
    QString negativeButtonTitle = QStringLiteral("취소");
    std::function<void()> onConfirmClick{};
    std::function<void()> onNegativeClick{};
    bool isBackButtonClose = true;
    QColor bottomNavigationColor = Qt::black; // no effect on the desktop
};

// The message dialog's content: icon, optional title, the message, and one to three buttons that
// each close their own dialog before their callback runs.
class CommonPopup : public QWidget {
    Q_OBJECT
public:
    CommonPopup(const QString &message, const CommonPopupOptions &options, QWidget *parent = nullptr);

    const CommonPopupOptions &options() const { return m_options; }
    // 14 units; 10 when the message is longer than 800 characters.
    static double messageFontSize(const QString &message);
    QString iconPath() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void press(const std::function<void()> &callback);

    CommonPopupOptions m_options;
};

// Builds the message dialog content; shows nothing by itself.
CommonPopup *commonPopup(const QString &message, const CommonPopupOptions &options = {});

// Shows a message dialog modally on the window's navigator with the 100 ms transition.
DialogHandle showPopup(QWidget *content, bool barrierDismissible = true);
// The same for the wide dialogs kept 20 units from the window's sides.
DialogHandle showSidePopup(QWidget *content);
