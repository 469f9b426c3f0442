#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class MessageAttachments;
class MessageInputRow;
class MessageReserveModifyController;
class QScrollArea;
class QVBoxLayout;
class ReserveTimeBar;

// One reservation: in view mode its bubble under the day row (pinch zoom, copy) with "수정" and
// "예약취소"; in edit mode the notice with the attachment tail, the sending-time bar and the input.
// Registers its controller when made and removes it when it goes.
class MessageReserveModify : public QWidget {
    Q_OBJECT
public:
    explicit MessageReserveModify(const QVariantMap &arguments, QWidget *parent = nullptr);
    ~MessageReserveModify() override;

    static void open(const QVariantMap &arguments);

    MessageReserveModifyController *controller() const;
    const QVariantMap &arguments() const { return m_arguments; }
    QScrollArea *bubbleList() const { return m_list; }
    QWidget *viewButtons() const { return m_viewButtons; }
    QWidget *editArea() const { return m_edit; }
    MessageInputRow *inputRow() const { return m_inputRow; }
    ReserveTimeBar *timeBar() const { return m_timeBar; }
    QWidget *optionView() const { return m_options; }

    // The header's back and the window's: from an edit begun by "수정" back to the view, else closes.
    void back();

private:
    QWidget *buildTitle();
    QWidget *buildInformation();
    void showBubbles();
    void showMode();

    QVariantMap m_arguments;
    QPointer<MessageReserveModifyController> m_controller;
    std::unique_ptr<MessageAttachments> m_storedFiles;
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_bubbles = nullptr;
    QWidget *m_viewButtons = nullptr;
    QWidget *m_edit = nullptr;
    MessageInputRow *m_inputRow = nullptr;
    ReserveTimeBar *m_timeBar = nullptr;
    QWidget *m_options = nullptr;
};
