// The conversation drawn with the seeded stand-in: a personal room (day rows, the read marker,
// both sides, the three tile kinds and a link) and an address-book group's room with its menu open.
#include "conversation_fixture.h"

#include "gallery.h"

#include "core/widgets/design_units.h"
#include "ui/common/paged_list_view.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/popup_menu_controller.h"
#include "ui/message/capture_appbar.h"
#include "ui/message/message_detail_controller.h"
#include "util/widgets/vc_color.h"

#include <QAbstractButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace marvik::sandbox;
using namespace marvik::data;

// The certificate authority is made once for the class, while each test gets its own fixture. The
// checks mostly wait for the screen to be ready to draw, and the result is a set of pictures
// rather than compared pixels.
class TstConversationGallery : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ConversationFixture> f;

    // Opens a room with the arguments built from its list summary. A summary without a roomId
    // gives nullptr, so callers verify the result before they use it.
    MessageDetail *openRoom(const QString &roomId) {
        const MessageData row = f->summaryOf(roomId);
        return row.roomId ? f->open(ConversationFixture::listArguments(row)) : nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
        // 324 by 720 is the design size, at which both scale factors are 1.
        DesignUnits::update(QSize(324, 720));
    }
    void init() { f = std::make_unique<ConversationFixture>(*ca); }
    void cleanup() { f.reset(); }

    void personalConversation() {
        MessageDetail *screen = openRoom(QStringLiteral("R-101-01056780002"));
        QVERIFY(screen);
        QTRY_VERIFY(!screen->controller()->messageList.rows().isEmpty());
        QVERIFY(f->api.settle());
        PagedListView *view = screen->bubbleList();
        // The end of this list is its oldest row, at the top. Rows are built as they come into
        // view, so the picture's tile may not exist before this scroll.
        view->scrollToEnd();
        // The picture comes through the image cache.
        const auto pictureLoaded = [view] {
            // Looked up again on each try, and a tile that is not there yet counts as not loaded.
            auto *picture = view->findChild<QWidget *>(QStringLiteral("messageTileImage"));
            return picture && picture->property("loaded").toBool();
        };
        QTRY_VERIFY_WITH_TIMEOUT(pictureLoaded(), 5000);
        auto *bar = view->scrollArea()->verticalScrollBar();
        // The maximum is the bottom of the room, where the newest message stands.
        bar->setValue(bar->maximum());
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("conversation_personal")));
        bar->setValue(bar->maximum() / 2);
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("conversation_personal_middle")));
        // The whole room at once.
        QWidget *content = view->scrollArea()->widget();
        // Sized by the content and not by the viewport, so rows scrolled out of sight are drawn
        // too. A new pixmap holds undefined pixels, hence the fill before rendering.
        QPixmap whole(content->size());
        whole.fill(VCColor::pageGrey());
        content->render(&whole);
        QVERIFY(whole.save(gallery::directory() + QStringLiteral("/conversation_personal_full.png")));
    }

    void groupConversationMenuOpen() {
        MessageDetail *screen = openRoom(QStringLiteral("R-101-G-2"));
        QVERIFY(screen);
        // The title takes this form only once page 1 has been handled, so the check has to wait.
        QTRY_COMPARE(screen->findChild<CustomText *>(QStringLiteral("messageDetailTitle"))->text(),
                     QStringLiteral("그룹문자(3)"));
        QVERIFY(f->api.settle());
        screen->appbar()->findChild<QAbstractButton *>(QStringLiteral("appbarMoreMenu"))->click();
        QVERIFY(screen->menuController()->isShowing());
        QVERIFY(gallery::save(&f->navigator, QStringLiteral("conversation_group_menu")));
    }
};

QTEST_MAIN(TstConversationGallery)
#include "tst_conversation_gallery.moc"
