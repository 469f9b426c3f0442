#pragma once

#include "ui/message/message_title_block.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <memory>

namespace marvik::platform {
class StandardFolders;
}

class BubblePinchArea;
class CaptureAppbar;
class CustomText;
class MessageInputRow;
class MessageDetailController;
class PagedListView;
class PopupMenuController;

// The conversation: its header with the title block and the more menu, the bubbles from the
// bottom up (next page at the top row, pinch zoom of the text size), and below them the place of
// the composing bar. Registers its controller when made and removes it when it goes.
class MessageDetail : public QWidget {
    Q_OBJECT
public:
    explicit MessageDetail(const QVariantMap &arguments, QWidget *parent = nullptr);
    ~MessageDetail() override;

    // What every opener does: removes a left-over controller, then pushes the screen.
    static void open(const QVariantMap &arguments);

    MessageDetailController *controller() const;
    PagedListView *bubbleList() const { return m_list; }
    CaptureAppbar *appbar() const { return m_appbar; }
    PopupMenuController *menuController() const { return m_menu; }
    // The bottom of the screen, under the bubbles: the composing bar's place.
    QWidget *composerArea() const { return m_composer; }
    MessageInputRow *inputRow() const { return m_inputRow; }
    QWidget *optionView() const { return m_options; }

    // The header's back: the unread count, then the page closes.
    void back();

    // Capture mode's bar over the input row (white, the download icon).
    QWidget *captureBar() const { return m_captureBar; }
    // Where captures go (downloads, else documents); the platform's folders unless set.
    void setCaptureFolders(std::shared_ptr<marvik::platform::StandardFolders> folders);
    // The chosen rows drawn again, oldest on top, in JPEG files of at most 50 rows: the message
    // naming the folder, or "" when anything failed.
    QString capture();
    // The capture bar's tap.
    void captureTapped();

Q_SIGNALS:
    // The more menu's "대화 캡쳐" (the capture mode hooks on here).
    void captureRequested();

private:
    QWidget *buildTitle();
    void showTitle();
    // The more menu's body for the current room type and showAddContact.
    QWidget *getMoreMenu();
    void rebuildMenu();
    void openSearch();
    void buildComposer();
    void buildCaptureBar();
    void showCaptureMode(bool on);

    // A later opening removes it while this page may still lie underneath.
    QPointer<MessageDetailController> m_controller;
    CaptureAppbar *m_appbar = nullptr;
    PagedListView *m_list = nullptr;
    PopupMenuController *m_menu = nullptr;
    QPointer<QWidget> m_menuHolder;
    QWidget *m_composer = nullptr;
    MessageInputRow *m_inputRow = nullptr;
    QWidget *m_options = nullptr;
    MessageTitleBlock m_titleBlock;
    QWidget *m_captureBar = nullptr;
    std::shared_ptr<marvik::platform::StandardFolders> m_folders;
};
