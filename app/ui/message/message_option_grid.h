#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

// One cell of the option grid: a round button with its icon and the label under it.
struct MessageOption {
    QString label;
    QString icon; // asset path
    std::function<void()> action;
};

// The dark panel under the input: four cells a row, each dropping taps closer than 300 ms.
class MessageOptionGrid : public QWidget {
    Q_OBJECT
public:
    explicit MessageOptionGrid(const QList<MessageOption> &options, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// What the conversation's five options do.
struct MessageOptionActions {
    std::function<void()> getImage;
    std::function<void()> getCamera;
    std::function<void()> getFiles;
    std::function<void()> infoForCallNumber;
    std::function<void()> reserveMessage;
};

// "앨범", "카메라", "파일", "번호안내", "예약문자", in this order.
MessageOptionGrid *getOptionView(const MessageOptionActions &actions, QWidget *parent = nullptr);
