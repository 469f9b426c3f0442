/*
 * Shows a MessageAttachments list as a sideways-scrolling row of tiles. The row is not patched in
 * place: a tap on a tile's mark calls remove with that tile's index, the change of the list
 * reaches the listener, and rebuild throws out the old tiles and makes new ones. The strip holds
 * only a reference to the attachments, so they have to outlive its use of them.
 */
#include "ui/message/attachment_strip.h"

#include "core/widgets/design_units.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/message/message_attachments.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

namespace {

// 60-unit square: the preview at the bottom left, the remove mark at the top right.
QWidget *tile(const QString &path, std::function<void()> onRemove, QWidget *parent) {
    auto *cell = new QWidget(parent);
    cell->setObjectName(QStringLiteral("attachmentTile"));
    auto *preview = MessageAttachments::getFilePreview(path, cell);
    auto *mark = new QLabel(cell);
    auto *remove = new CInkWell(mark, std::move(onRemove), 300, cell);
    remove->setObjectName(QStringLiteral("removeAttachment"));
    DesignUnits::follow(cell, [cell, preview, mark, remove] {
        const int side = DesignUnits::w(60);
        const int markSide = DesignUnits::w(18);
        cell->setFixedSize(side, side);
        // The preview's own height decides its top: in a 60-pixel cell a 50-pixel preview sits at
        // y 10, touching the bottom.
        preview->move(0, side - preview->height());
        mark->setFixedSize(markSide, markSide);
        mark->setPixmap(assetImage(AttachmentStrip::removeImage)
                            .scaled(markSide * mark->devicePixelRatio(), markSide * mark->devicePixelRatio(),
                                    Qt::KeepAspectRatio, Qt::SmoothTransformation));
        remove->setGeometry(side - markSide, 0, markSide, markSide);
        // Keeps the mark above the preview where the two overlap, so that it gets the tap.
        remove->raise();
    });
    return cell;
}

} // namespace

AttachmentStrip::AttachmentStrip(MessageAttachments &attachments, QWidget *parent)
    : QWidget(parent), m_attachments(attachments) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    m_row = new QWidget(scroll);
    m_row->setAutoFillBackground(false);
    m_rowLayout = new QHBoxLayout(m_row);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    // This stretch stays the last item; it packs the tiles to the left, and rebuild counts on it.
    m_rowLayout->addStretch();
    scroll->setWidget(m_row);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    DesignUnits::follow(this, [this] {
        setFixedHeight(DesignUnits::h(90));
        m_rowLayout->setContentsMargins(DesignUnits::w(10), 0, DesignUnits::w(10), 0);
        m_rowLayout->setSpacing(DesignUnits::w(10));
    });

    m_attachments.attachments.listen(this, [this](const QStringList &) { rebuild(); });
    rebuild();
}

void AttachmentStrip::rebuild() {
    // Stops at the trailing stretch, a spacer whose widget() is null and would break the calls
    // below.
    while (m_rowLayout->count() > 1) {
        // Later: the tap that removes an attachment is still running inside its tile.
        QLayoutItem *item = m_rowLayout->takeAt(0);
        // Deletion waits for the event loop, so the old tile is hidden now to keep it from showing
        // beside the new ones.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    const QStringList paths = m_attachments.attachments();
    // The captured index stays right because a change of the list replaces all tiles: after
    // removing 0 of 3, the old tile 1 gives way to one carrying 0.
    for (int i = 0; i < paths.size(); ++i)
        m_rowLayout->insertWidget(i,
                                  tile(
                                      paths[i], [this, i] { m_attachments.remove(i); }, m_row),
                                  0, Qt::AlignVCenter);
    setVisible(!paths.isEmpty());
}
