// Pictures of the compose pieces for review, alone and under a seeded conversation.
#include "compose_fixture.h"
#include "conversation_fixture.h"
#include "picture_tiles.h"

#include "gallery.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/custom_text_field.h"
#include "ui/message/attachment_strip.h"
#include "ui/message/message_detail_controller.h"
#include "ui/message/message_input_row.h"
#include "ui/message/message_option_grid.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace {

// Paints a small scene into a JPG inside dir and returns its path, or an empty string when saving
// fails, which callers check first. The file lives only as long as dir, which removes its folder
// when destroyed.
QString classPhoto(const QTemporaryDir &dir) {
    const QString picture = dir.filePath(QStringLiteral("class_photo.jpg"));
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(QColor(0xFF4FA3E0));
    {
        // The block ends the painter before the image is saved, so that all drawing is finished by
        // then.
        QPainter painter(&image);
        painter.setBrush(QColor(0xFFFFD54F));
        painter.drawEllipse(QPoint(85, 30), 16, 16);
        painter.setBrush(QColor(0xFF66BB6A));
        painter.drawRect(0, 60, 120, 30);
    }
    return image.save(picture, "JPG") ? picture : QString();
}

} // namespace

// Each test builds its widgets, fills them with sample content and saves a picture under its own
// name. Those with photos wait until these are shown, or the picture could be taken too early.
class TstComposeGallery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void strip() {
        ComposeFixture f;
        QTemporaryDir dir;
        const QString picture = classPhoto(dir);
        QVERIFY(!picture.isEmpty());

        MessageAttachments attachments;
        QWidget frame;
        frame.setAutoFillBackground(true);
        QPalette palette = frame.palette();
        palette.setColor(QPalette::Window, QColor(0xFFF2F2F2));
        frame.setPalette(palette);
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        Rx<QString> kind;
        Rx<bool> options;
        // Added while the list is still empty; the strip picks up the paths when they are set
        // below.
        layout->addWidget(new AttachmentStrip(attachments, &frame));
        auto *row = new MessageInputRow(
            attachments, kind, options, [] {}, &frame);
        layout->addWidget(row);
        attachments.attachments.set({picture, QStringLiteral("/home/t/가정통신문_12월.hwp"),
                                     QStringLiteral("/home/t/repository_settings_backup.json")});
        row->input()->setText(QStringLiteral("내일 현장학습 사진입니다."));
        frame.resize(324, 200);
        QTRY_VERIFY(picturesShown(&frame));
        QVERIFY(gallery::savePart(&frame, QStringLiteral("compose_attachment_strip")));
    }

    void optionGrid() {
        ComposeFixture f;
        std::unique_ptr<MessageOptionGrid> grid(getOptionView({}));
        // Only the width is imposed, and the height stays the one the grid chose for itself.
        grid->resize(324, grid->height());
        QVERIFY(gallery::savePart(grid.get(), QStringLiteral("compose_option_grid")));
    }

    void inTheConversation() {
        const std::unique_ptr<TestCa> ca = TestCa::create();
        QVERIFY(ca);
        // There is no ComposeFixture in this test to set the design units, so they are set here
        // for the gallery's window size.
        DesignUnits::update(gallery::windowSize);
        ConversationFixture f(*ca);
        const marvik::data::MessageData row = f.summaryOf(QStringLiteral("R-101-01056780002"));
        // A summary without a room would leave nothing to open, so the test stops here in that
        // case.
        QVERIFY(row.roomId);
        MessageDetail *screen = f.open(ConversationFixture::listArguments(row));
        QTRY_VERIFY(!screen->controller()->messageList.rows().isEmpty());
        QVERIFY(f.api.settle());
        QTemporaryDir dir;
        const QString picture = classPhoto(dir);
        QVERIFY(!picture.isEmpty());
        screen->controller()->attachments.attachments.set(
            {picture, QStringLiteral("/home/t/가정통신문_12월.hwp")});
        screen->inputRow()->input()->setText(QStringLiteral("내일 현장학습 사진입니다."));
        screen->controller()->showOptions.set(true);
        QTest::qWait(50);
        // The strip, the text and the open options change the room left for the bubbles, so the
        // list is scrolled to its end only after the event loop has had time to lay them out.
        screen->bubbleList()->scrollToEnd();
        QTRY_VERIFY(picturesShown(screen));
        QVERIFY(gallery::save(&f.navigator, QStringLiteral("compose_in_conversation")));
    }
};

QTEST_MAIN(TstComposeGallery)
#include "tst_compose_gallery.moc"
