/*
 * Shows a conversation's rows with the searched word marked and lets the user step from hit to
 * hit. The field and the arrows pass their input to the controller, whose observable values come
 * back through listeners: a new word rebuilds the built rows, a moved hit only the old and the new
 * one. A row's colour is asked of the controller when the row is made, so changing it means
 * rebuilding the row. The controller's scrollToRow signal starts an animated scroll to the hit.
 */
#include "ui/message/search_message_detail.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "core/widgets/navigator.h"
#include "network/data/list_position.h"
#include "ui/common/paged_list_view.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/custom_icon_button.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/focus_when_shown.h"
#include "ui/custom/marvik_appbar.h"
#include "ui/message/bubble_list.h"
#include "ui/message/message_detail_list_item.h"
#include "ui/message/search_message_detail_controller.h"
#include "util/widgets/link_in_text.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <cmath>

using marvik::data::MessageData;
namespace ViewType = marvik::data::ViewType;

const QColor CustomText2::markColor(0xFFD6D6D6);
const QColor SearchMessageDetail::hitColor(0xFF47B49E);

namespace {

const QString upOn = QStringLiteral("assets/images/icon_arrow_up.png");
const QString upOff = QStringLiteral("assets/images/icon_arrow_up_d.png");
const QString downOn = QStringLiteral("assets/images/icon_arrow_down.png");
const QString downOff = QStringLiteral("assets/images/icon_arrow_down_d.png");

// Hands back the tappable wrapper and, through icon, the button inside it, which the page keeps in
// order to swap the image later.
CInkWell *arrow(const QString &image, CustomIconButton *&icon, std::function<void()> press,
                const QString &name) {
    CustomIconButton::Options size;
    size.iconSize = QSizeF(30, 30);
    size.padding = QMarginsF(10, 5, 10, 5);
    icon = new CustomIconButton(image, {}, size);
    // Lets the press fall through the icon to the CInkWell around it, which runs the action.
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *tap = new CInkWell(icon, std::move(press));
    tap->setObjectName(name);
    return tap;
}

} // namespace

// The marks are computed once here, so a new word needs a new widget.
CustomText2::CustomText2(const QString &text, double fontSize, const QString &word, QWidget *parent)
    : QWidget(parent), m_text(text), m_fontSize(fontSize), m_marks(marks(text, word)) {
    setObjectName(QStringLiteral("customText2"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth, and wrapped text could get the
    // wrong height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<QPair<int, int>> CustomText2::marks(const QString &text, const QString &word) {
    QList<QPair<int, int>> found;
    // An empty word matches at each position with length 0, so the loop below would never advance.
    if (word.isEmpty())
        return found;
    // The search resumes after the whole hit: "aa" in "aaaa" gives (0, 2) and (2, 2), not the
    // overlapping one at 1.
    for (qsizetype at = text.indexOf(word, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(word, at + word.size(), Qt::CaseInsensitive))
        found.append({int(at), int(word.size())});
    return found;
}

// Measuring and painting both come through here, so the lines break in the same places for the
// height and for the drawing.
void CustomText2::relayout(QTextLayout &layout, int width) const {
    QList<QTextLayout::FormatRange> ranges;
    for (const auto &[start, length] : m_marks) {
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = length;
        range.format.setBackground(markColor);
        ranges << range;
    }
    LinkInText::layOut(layout, m_text, m_fontSize, ranges, width);
}

int CustomText2::heightForWidth(int width) const {
    QTextLayout layout;
    relayout(layout, width);
    // Rounded up, 40.2 to 41, so that the last line is not cut off.
    return int(std::ceil(layout.boundingRect().height()));
}

QSize CustomText2::sizeHint() const {
    QTextLayout layout;
    // A width this large keeps ordinary text from wrapping, so the hint is the text's natural
    // width.
    relayout(layout, 100000);
    return LinkInText::laidOutSize(layout);
}

void CustomText2::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    QTextLayout layout;
    relayout(layout, width());
    layout.draw(&painter, QPointF(0, 0));
}

// Reads the word and the hit state at the moment of building; later changes show only once the row
// is built again.
QWidget *searchMessageDetailListItem(const MessageData &row, int index,
                                     const SearchMessageDetailController &controller, double fontSize) {
    QWidget *item = nullptr;
    if (row.viewType == ViewType::date) {
        item = messageDetailBand(messageDetailDayText(row), QStringLiteral("messageDetailDay"));
    } else {
        BubbleLook look;
        // Copied into the lambda, so the text builder does not depend on the controller living on.
        const QString word = controller.searchWord();
        look.body = [word](const QString &text, double size) {
            // The size arrives already scaled while CustomText2 expects design units: with a width
            // factor of 1.5, 24 goes back to 16.
            return new CustomText2(text, size / DesignUnits::widthFactor(), word);
        };
        look.rowMargins = QMarginsF(10, 5, 10, 5);
        look.bubblePadding = QMarginsF(10, 5, 10, 8);
        if (controller.isSearchEnable(index))
            look.color = SearchMessageDetail::hitColor;
        item = messageBubbleRow(row, fontSize, look);
        item->setProperty("hit", look.color.has_value());
    }
    item->setProperty("rowIndex", index);
    return item;
}

SearchMessageDetail::SearchMessageDetail(const QVariantMap &arguments, QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("searchMessageDetail"));
    auto made = std::make_unique<SearchMessageDetailController>();
    // Set before the controller is registered, since the page reads its state straight afterwards.
    made->setArguments(arguments);
    m_controller = Get::put<SearchMessageDetailController>(std::move(made));
    SearchMessageDetailController *c = m_controller;
    // The callbacks hold this guarded pointer; once the controller is gone they do nothing.
    const QPointer<SearchMessageDetailController> controller(c);

    CustomTextField::Options fieldOptions;
    fieldOptions.onSubmitted = [controller](const QString &text) {
        if (controller)
            controller->submit(text);
    };
    m_field = new CustomTextField(QStringLiteral("검색할 단어를 입력하세요."), QMarginsF(0, 0, 10, 0), 20,
                                  fieldOptions);
    m_field->setObjectName(QStringLiteral("searchMessageField"));
    m_field->setText(c->searchWord());
    focusWhenShown(m_field->editor());
    MarvikAppbarOptions bar;
    bar.titleElement = m_field;
    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), bar);
    frame->setObjectName(QStringLiteral("searchMessageDetailScreen"));
    QVBoxLayout *column = frame->column();

    m_list =
        makeBubbleList(c, VCColor::pageGrey(),
                       [](const MessageData &row, int index, SearchMessageDetailController &controller) {
                           return searchMessageDetailListItem(row, index, controller, controller.fontSize());
                       });
    m_list->setObjectName(QStringLiteral("searchMessageList"));
    column->addWidget(m_list, 1);

    auto *arrows = new QWidget;
    arrows->setObjectName(QStringLiteral("searchArrowBar"));
    QPalette white = arrows->palette();
    white.setColor(QPalette::Window, Qt::white);
    arrows->setPalette(white);
    arrows->setAutoFillBackground(true);
    auto *arrowRow = new QHBoxLayout(arrows);
    arrowRow->setContentsMargins(0, 0, 0, 0);
    arrowRow->setSpacing(0);
    arrowRow->addStretch(1);
    m_up = arrow(
        upOff, m_upIcon,
        [controller] {
            if (controller)
                controller->moveUp();
        },
        QStringLiteral("searchArrowUp"));
    m_down = arrow(
        downOff, m_downIcon,
        [controller] {
            if (controller)
                controller->moveDown();
        },
        QStringLiteral("searchArrowDown"));
    arrowRow->addWidget(m_up);
    arrowRow->addWidget(m_down);
    column->addWidget(arrows);

    // The word is marked inside the text of the rows, so a new one concerns the built rows
    // together, not just the hits.
    c->searchWord.listen(m_list, [this](const QString &) { refreshBuiltRows(m_list); });
    // A change of the list or of the index can alter both the usable arrows and the current hit,
    // so each listener refreshes both.
    c->hitList.listen(m_list, [this](const QList<qint64> &) {
        showArrows();
        showHighlight();
    });
    c->hitIndex.listen(m_list, [this](int) {
        showArrows();
        showHighlight();
    });
    c->isHighlightOn.listen(m_list, [this](bool) { showHighlight(); });
    // New rows can shift the hit to another index, so the coloured row is worked out again.
    c->messageList.rows.listen(m_list, [this](const QList<MessageData> &) { showHighlight(); });
    connect(c, &SearchMessageDetailController::scrollToRow, m_list, [this](int index) { scrollTo(index); });
    // Both icons were made with their "off" images; this sets them from the controller's present
    // state.
    showArrows();
}

SearchMessageDetail::~SearchMessageDetail() {
    Get::removeInstance(typeid(SearchMessageDetailController), m_controller);
}

void SearchMessageDetail::open(const QVariantMap &arguments) {
    if (!NavigationService::instance().navigatorKey())
        return;
    // Must precede the push, because the page's constructor registers its own controller. Without
    // a navigator the function has already returned, and a registered controller stays.
    Get::remove<SearchMessageDetailController>();
    pushPage<SearchMessageDetail>(arguments);
}

SearchMessageDetailController *SearchMessageDetail::controller() const {
    return m_controller;
}

QString SearchMessageDetail::upImage() const {
    return m_upIcon->imagePath();
}

QString SearchMessageDetail::downImage() const {
    return m_downIcon->imagePath();
}

void SearchMessageDetail::showArrows() {
    if (!m_controller)
        return;
    m_upIcon->setImage(m_controller->canMoveUp() ? upOn : upOff);
    m_downIcon->setImage(m_controller->canMoveDown() ? downOn : downOff);
}

// The colour itself comes from isSearchEnable during the rebuild; m_colouredRow only remembers
// which row has to lose it. Moving from row 4 to row 9 refreshes both, switching the highlight off
// refreshes 4 alone, and an unchanged hit refreshes its row once.
void SearchMessageDetail::showHighlight() {
    if (!m_controller)
        return;
    const std::optional<int> now =
        m_controller->isHighlightOn() ? m_controller->currentHitRow() : std::optional<int>();
    QList<qsizetype> changed;
    if (m_colouredRow)
        changed << *m_colouredRow;
    if (now && now != m_colouredRow)
        changed << *now;
    m_colouredRow = now;
    m_list->refreshRows(changed);
}

// Measures the old position from the bottom because building older rows raises the bar's maximum.
// At value 900 of 1000 the distance is 100; if the maximum grows to 1600, the same place is 1500,
// and the animation starts there.
void SearchMessageDetail::scrollTo(int index) {
    QScrollBar *bar = m_list->scrollArea()->verticalScrollBar();
    // Builds the rows up to it; the jump is then undone and played over scrollMs.
    const int fromBottom = bar->maximum() - bar->value();
    m_list->scrollToRow(index);
    const QPointer<QWidget> row = m_list->rowWidget(index);
    // With no widget for the row there is nothing to centre, and the view stays where scrollToRow
    // left it.
    if (!row)
        return;
    const int start = std::max(bar->minimum(), bar->maximum() - fromBottom);
    bar->setValue(start);
    // An earlier scroll still running would write to the same bar and fight the new one; stopping
    // it also disposes of it.
    if (m_scroll)
        m_scroll->stop();
    // The row's place is read at every step, not once: the rows built on the way to it settle
    // their heights as the list lays them out, and that moves it.
    const QPointer<QScrollArea> area(m_list->scrollArea());
    // A row centred at 800 in a viewport 600 high gives 500, which puts it mid-screen; near either
    // end of the list the clamp keeps the value within the bar's range. It dereferences area and
    // row, so the caller checks them first.
    const auto centred = [area, row] {
        QScrollBar *scrollBar = area->verticalScrollBar();
        return std::clamp(row->geometry().center().y() - area->viewport()->height() / 2, scrollBar->minimum(),
                          scrollBar->maximum());
    };
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(scrollMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // Moves by the elapsed share of the remaining way: from 1500 towards 500, a quarter of the
    // time gives 1250. At 1.0 the value equals the target just read, so the row ends centred even
    // if it moved meanwhile. Either widget may vanish during the animation, hence the check.
    connect(animation, &QVariantAnimation::valueChanged, this,
            [area, row, start, centred](const QVariant &v) {
                if (area && row)
                    area->verticalScrollBar()->setValue(start +
                                                        int(std::lround((centred() - start) * v.toDouble())));
            });
    m_scroll = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
