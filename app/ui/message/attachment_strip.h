#pragma once

#include <QWidget>

class MessageAttachments;
class QHBoxLayout;

// The band of attachment tiles above the input: 90 units high, scrolling sideways, shown only
// while there are attachments. Each tile's red mark removes its attachment.
class AttachmentStrip : public QWidget {
    Q_OBJECT
public:
    explicit AttachmentStrip(MessageAttachments &attachments, QWidget *parent = nullptr);

    static inline const QString removeImage = QStringLiteral("assets/images/close_red.png");

private:
    void rebuild();

    MessageAttachments &m_attachments;
    QWidget *m_row = nullptr;
    QHBoxLayout *m_rowLayout = nullptr;
};
