/*
 * Builds the sender-number screen and keeps it in step with two controllers, one for the numbers
 * and the auto-send text and one for the user's lines. The constructor creates the widgets, then
 * listens to the controllers' values, then calls the show methods once for the state already
 * present. Taps end in controller calls, and changed lists come back through the listeners, which
 * replace whole row lists instead of editing single rows. showKind() decides from the kind of line
 * which blocks are visible.
 */
#include "ui/setting/setting_ars.h"

#include "core/widgets/design_units.h"
#include "ui/common/edit_form_guard.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"
#include "ui/custom/rounded_card.h"
#include "ui/custom/switch_row.h"
#include "ui/dialog/common_popup.h"
#include "ui/setting/line_info_controller.h"
#include "ui/setting/setting_ars_controller.h"
#include "ui/setting/setting_form.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/util.h"
#include "util/widgets/vc_color.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace marvik::data;

namespace {

const QColor kDark(0xFF141414);
const QColor kGrey(0xFF888888);
const QColor kLine(0xFFE4E4ED);

// The object name is set only when one is given; the style fields not set here keep their
// defaults.
CustomText *text(const QString &value, double size, const QColor &color, const QString &name = {}) {
    CustomTextStyle style;
    style.fontSize = size;
    style.fontColor = color;
    auto *label = new CustomText(value, style);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

CustomText *heading(const QString &title, const QString &name) {
    auto *label = text(title, 13, kGrey, name);
    label->setContentsMargins(DesignUnits::w(5), 0, 0, 0);
    return label;
}

// Old rows go on the next turn: the tap that changed the list may still be running in one.
void replaceRows(QVBoxLayout *rows, QWidget *content) {
    // takeAt() hands over the layout item, and deleting that item doesn't delete its widget, so
    // the two are released separately.
    while (QLayoutItem *item = rows->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            // Deletion waits for the event loop, so without this the old rows would stay visible
            // beside the new ones until then.
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    rows->addWidget(content);
}

} // namespace

const QString SettingARS::infoText =
    QStringLiteral("통화와 문자발신 시 상대방에게 보이는\n내 번호를 선택할 수 있습니다.");
const QString SettingARS::switchTitle = QStringLiteral("알림");
const QString SettingARS::switchMessage = QStringLiteral("선택하신 번호로 회선이\n변경됩니다.");
const QString SettingARS::arsNote = QStringLiteral("(보이는 ARS번호)");

void SettingARS::open() {
    pushPage<SettingARS>();
}

// Both controllers have to be registered before the body is built, since buildAutoSend() already
// reads the switch state from m_numbers.
SettingARS::SettingARS(QWidget *parent)
    : Page(parent), m_numbers(put<SettingARSController>()), m_lines(put<LineInfoController>()) {
    setObjectName(QStringLiteral("settingARS"));
    m_numbers->guard().attach(this);

    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), {.appbarTitle = QStringLiteral("발신 번호")},
                                  [this] { leave(); });
    frame->setObjectName(QStringLiteral("settingARSScreen"));
    frame->addScrollingBody(buildBody(), QStringLiteral("settingARSScroll"));
    const QString label = QStringLiteral("완료");
    // The button is created before the load state is bound, because bindLoadState() takes it
    // together with the sender section and the label.
    m_done = frame->addBottomButton({}, label, [this] {
        // Gone only when the session ended under the screen.
        if (m_numbers)
            m_numbers->save();
    });
    // The lines stay choosable: a switch is what loads the numbers of another line.
    m_senderBlock->layout()->addWidget(bindLoadState(m_numbers, m_senderSection, m_done, label));
    m_senderBlock->layout()->addWidget(m_senderSection);

    m_lines->lineList.listen(this, [this](const QList<UserLine> &) { showLines(); });
    // A new current line changes the rows as well as the visible blocks: listItem() reads the
    // line's type to decide on the ARS note.
    m_lines->currentLine.listen(this, [this](const UserLine &) {
        showKind();
        showNumbers();
    });
    m_lines->prefix.listen(this, [this](const QString &) { showKind(); });
    m_numbers->callNumberList.listen(this, [this](const QList<SendNumber> &) { showNumbers(); });
    m_numbers->messageNumberList.listen(this, [this](const QList<SendNumber> &) { showNumbers(); });
    m_numbers->autoSend.listen(this, [this](bool on) { showAutoSend(on); });
    // Loaded text goes into the box here; typed text travels the other way, from textChanged into
    // setBoxText().
    m_numbers->loadedAutoSendText.listen(this, [this](const QString &loaded) { m_box->setText(loaded); });
    m_numbers->textCount.listen(
        this, [this](int count) { m_count->setText(QString::number(count) + QStringLiteral("/100")); });
    // Listeners report changes, so these calls show what the controllers already hold. They come
    // after the body and the button, whose widgets they use.
    showLines();
    showKind();
    showNumbers();
    showAutoSend(m_numbers->autoSend());
}

// A controller that has gone has nothing left to check, so leaving proceeds as if checkData() had
// returned true.
void SettingARS::leave() {
    settingLeaveAction(!m_numbers || m_numbers->checkData());
}

QWidget *SettingARS::buildBody() {
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("settingARSBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(DesignUnits::w(15), DesignUnits::h(10), DesignUnits::w(15),
                               DesignUnits::h(30));
    column->setSpacing(0);
    column->addWidget(buildLineSection());
    // The sender section under the line of a failed load, shown or hidden with it.
    m_senderBlock = new QWidget;
    auto *block = new QVBoxLayout(m_senderBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    // Only created here, not yet added: the constructor first puts the load-state widget into the
    // block, so that it stands above the section, and that widget needs the button, which doesn't
    // exist at this point.
    buildSenderSection();
    column->addWidget(m_senderBlock);
    column->addStretch(1);
    return body;
}

QWidget *SettingARS::buildLineSection() {
    m_lineSection = new QWidget;
    m_lineSection->setObjectName(QStringLiteral("lineSection"));
    auto *column = new QVBoxLayout(m_lineSection);
    column->setContentsMargins(0, DesignUnits::h(10), 0, DesignUnits::h(10));
    column->setSpacing(DesignUnits::h(8));
    column->addWidget(heading(QStringLiteral("내 번호 선택"), QStringLiteral("lineHeading")));
    // Stays empty until showLines() fills it, and is refilled there whenever the list of lines
    // changes.
    m_lineRows = new QVBoxLayout;
    m_lineRows->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_lineRows);
    return m_lineSection;
}

QWidget *SettingARS::buildSenderSection() {
    m_senderSection = new QWidget;
    m_senderSection->setObjectName(QStringLiteral("senderSection"));
    auto *column = new QVBoxLayout(m_senderSection);
    column->setContentsMargins(0, DesignUnits::h(10), 0, 0);
    column->setSpacing(0);
    auto *info = text(infoText, 13, kGrey, QStringLiteral("infoText"));
    info->setContentsMargins(DesignUnits::w(5), 0, 0, 0);
    column->addWidget(info);

    // Each group brings the gap above it, and its heading the gap under the heading, so a hidden
    // group or heading leaves no band behind.
    const auto group = [column](QWidget *&headingBlock, QVBoxLayout *&rows, const QString &title,
                                const QString &name) {
        auto *box = new QWidget;
        box->setObjectName(name + QStringLiteral("Group"));
        auto *inside = new QVBoxLayout(box);
        inside->setContentsMargins(0, DesignUnits::h(20), 0, 0);
        inside->setSpacing(0);
        // headingBlock and rows are references to the caller's pointers, so this one lambda fills
        // different members for each group. The returned box hides a group as a whole, the heading
        // block only its title.
        headingBlock = new QWidget;
        auto *headingColumn = new QVBoxLayout(headingBlock);
        headingColumn->setContentsMargins(0, 0, 0, DesignUnits::h(8));
        headingColumn->addWidget(heading(title, name + QStringLiteral("Heading")));
        inside->addWidget(headingBlock);
        rows = new QVBoxLayout;
        rows->setContentsMargins(0, 0, 0, 0);
        inside->addLayout(rows);
        column->addWidget(box);
        return box;
    };
    // A local is enough: the message heading is hidden only together with its group.
    QWidget *messageHeading = nullptr;
    m_messageGroup =
        group(messageHeading, m_messageRows, QStringLiteral("문자 발신번호"), QStringLiteral("message"));
    // Here the heading is kept and the group is not, because a school ARS line hides the heading
    // while the call numbers stay visible.
    group(m_callHeading, m_callRows, QStringLiteral("통화 발신번호"), QStringLiteral("call"));
    column->addWidget(buildAutoSend());
    return m_senderSection;
}

QWidget *SettingARS::buildAutoSend() {
    // The gap above the card belongs to this outer block, so hiding the block removes the gap too.
    m_autoSendBlock = new QWidget;
    auto *block = new QVBoxLayout(m_autoSendBlock);
    block->setContentsMargins(0, DesignUnits::h(20), 0, 0);
    m_autoSend = new RoundedCard;
    block->addWidget(m_autoSend);
    m_autoSend->setObjectName(QStringLiteral("autoSend"));
    auto *column = new QVBoxLayout(m_autoSend);
    column->setContentsMargins(0, 0, 0, DesignUnits::h(15));
    column->setSpacing(0);
    // The switch and the text box each capture this weak pointer; once the controller has gone,
    // their changes are dropped.
    QPointer<SettingARSController> numbers(m_numbers);
    m_autoSendRow = new SwitchRow(QStringLiteral("통화 후 안내문자 자동발송"),
                                  QStringLiteral("Marvik 포인트가 부족한 경우 문자 발송이 제한됩니다."),
                                  m_numbers->autoSend(), [numbers](bool on) {
                                      if (numbers)
                                          numbers->autoSend.set(on);
                                  });
    m_autoSendRow->setObjectName(QStringLiteral("autoSendRow"));
    column->addWidget(m_autoSendRow);

    // The text box: a finer frame than the card around it.
    auto *frame = new RoundedCard(nullptr, {.radius = 5, .border = kLine});
    auto *inside = new QVBoxLayout(frame);
    inside->setContentsMargins(DesignUnits::w(12), DesignUnits::h(10), DesignUnits::w(12),
                               DesignUnits::h(10));
    CustomTextField::Options options;
    // The limit comes from the controller. The "/100" of the counter is plain text, here and in
    // the constructor, so a different limit has to be changed there as well.
    options.maxLength = SettingARSController::maxTextLength;
    options.maxLines = 4;
    options.textInputAction = TextInputAction::Newline;
    m_box = new CustomTextField(QStringLiteral("메세지를 입력해주세요."), {}, 13, options);
    m_box->setObjectName(QStringLiteral("autoSendBox"));
    QWidget *editor = m_box->editor();
    // Changes a copy of the editor's palette, and only its disabled state: the text turns grey
    // while auto-send is off and keeps its normal colour otherwise.
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Disabled, QPalette::Text, kGrey);
    editor->setPalette(palette);
    connect(m_box, &CustomTextField::textChanged, this, [numbers](const QString &typed) {
        if (numbers)
            numbers->setBoxText(typed);
    });
    inside->addWidget(m_box);
    auto *boxRow = new QHBoxLayout;
    boxRow->setContentsMargins(DesignUnits::w(15), 0, DesignUnits::w(15), 0);
    boxRow->addWidget(frame);
    column->addLayout(boxRow);

    m_count = text(QStringLiteral("0/100"), 12, kGrey, QStringLiteral("textCount"));
    // text() has no alignment argument, so the finished style is copied, aligned to the right and
    // set again.
    CustomTextStyle style = m_count->style();
    style.align = Qt::AlignRight;
    m_count->setStyle(style);
    auto *countRow = new QHBoxLayout;
    countRow->setContentsMargins(0, DesignUnits::h(6), DesignUnits::w(15), 0);
    countRow->addWidget(m_count);
    column->addLayout(countRow);
    return m_autoSendBlock;
}

void SettingARS::showLines() {
    const QList<UserLine> &lines = m_lines->lineList();
    // With no line or just one there is nothing to choose, so the section appears from two lines
    // on.
    m_lineSection->setVisible(lines.size() > 1);
    auto *list = new QWidget;
    list->setObjectName(QStringLiteral("lineList"));
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const UserLine &line : lines)
        column->addWidget(lineInfoItem(line));
    // The new list is complete before it replaces the old one, so the layout holds a single widget
    // with all rows.
    replaceRows(m_lineRows, list);
}

QWidget *SettingARS::lineInfoItem(const UserLine &line) {
    auto *label = new QWidget;
    auto *texts = new QVBoxLayout(label);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(DesignUnits::h(4));
    // This stretch and the equal one below the texts keep the two labels vertically centred in the
    // row.
    texts->addStretch(1);
    texts->addWidget(text(Util::phonePretty(LineInfoController::lineNumberShown(line)), 14, kDark,
                          QStringLiteral("rowNumber")));
    texts->addWidget(text(LineInfoController::getLineInfo(line), 12, kGrey, QStringLiteral("rowInfo")));
    texts->addStretch(1);
    // The row keeps its own copy of the line, so a later change of the list can't invalidate it.
    // Its isSelected is the state when the row was built, which holds because showLines() builds
    // new rows on a change. Tapping the selected line opens no popup.
    auto *row = new CheckRow(label, line.viewType, line.isSelected, [this, line] {
        if (!line.isSelected)
            askSwitch(line);
    });
    row->setObjectName(QStringLiteral("lineRow"));
    return row;
}

// Nothing is switched until the popup is confirmed; its other button has no action set here. The
// popup may still be open when the controller goes, hence the weak pointer and the copied line.
void SettingARS::askSwitch(const UserLine &line) {
    QPointer<LineInfoController> lines(m_lines);
    CommonPopupOptions options;
    options.title = switchTitle;
    options.buttonNum = 2;
    options.onConfirmClick = [lines, line] {
        if (lines)
            lines->switchLine(line);
    };
    showPopup(commonPopup(switchMessage, options));
}

void SettingARS::showKind() {
    const LineKind kind = m_lines->lineKind();
    const bool shown = m_lines->getLineVisibleStatus();
    // Without a visible line status the sender block and the button disappear together, while the
    // line section stays under the control of showLines().
    m_senderBlock->setVisible(shown);
    m_done->setVisible(shown);
    // A school ARS line shows just its call numbers, without message numbers or a call heading.
    // The other kinds show both lists with headings, and Line050 adds the auto-send card.
    const bool bothLists = kind != LineKind::ArsSchool;
    m_messageGroup->setVisible(bothLists);
    m_callHeading->setVisible(bothLists);
    m_autoSendBlock->setVisible(kind == LineKind::Line050);
}

QWidget *SettingARS::getList(const QList<SendNumber> &list, bool messageList) {
    auto *rows = new QWidget;
    rows->setObjectName(messageList ? QStringLiteral("messageNumberList") : QStringLiteral("callNumberList"));
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each row gets the whole list and its position, because listItem() also needs the list's size
    // and choose() takes the index.
    for (qsizetype i = 0; i < list.size(); ++i)
        column->addWidget(listItem(list, i, messageList));
    return rows;
}

QWidget *SettingARS::listItem(const QList<SendNumber> &list, qsizetype index, bool messageList) {
    const SendNumber &number = list.at(index);
    auto *label = new QWidget;
    auto *texts = new QHBoxLayout(label);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(DesignUnits::w(4));
    // The Maximum policy stops a label from growing wider than its text, so the ARS note follows
    // right after the number and the stretch behind them takes the remaining width.
    const auto fitted = [](CustomText *label) {
        label->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        return label;
    };
    texts->addWidget(fitted(text(Util::phonePretty(number.sendNumber.value_or(QString())), 14, kDark,
                                 QStringLiteral("rowNumber"))),
                     0, Qt::AlignVCenter);
    // Both conditions are needed: an ARS number on a line of another type gets no note.
    if (m_lines->currentLine().lineType == QStringLiteral("SCHOOL") && number.type == QStringLiteral("ARS"))
        texts->addWidget(fitted(text(arsNote, 11, kGrey, QStringLiteral("arsNote"))), 0, Qt::AlignVCenter);
    texts->addStretch(1);
    QPointer<SettingARSController> numbers(m_numbers);
    // The row remembers its position and which list it belongs to, not the number itself. The
    // position stays right because every reported change of either list rebuilds the rows.
    auto *row = new CheckRow(label, number.viewType, number.isSelected, [numbers, messageList, index] {
        if (numbers)
            numbers->choose(messageList, index);
    });
    row->setObjectName(QStringLiteral("numberRow"));
    // A lone number has no alternative, so its row carries no mark.
    row->setMarkShown(list.size() > 1);
    return row;
}

// Rebuilds both lists whichever of them changed, then has showKind() settle the visibility of the
// blocks again.
void SettingARS::showNumbers() {
    replaceRows(m_messageRows, getList(m_numbers->messageNumberList(), true));
    replaceRows(m_callRows, getList(m_numbers->callNumberList(), false));
    showKind();
}

// Runs for changes from the controller as well as for taps, so the switch itself is set here too.
// Off turns the title grey and disables the box but doesn't clear it, so the text is still there
// when auto-send is turned on again.
void SettingARS::showAutoSend(bool on) {
    m_autoSendRow->setOn(on);
    CustomText *title = m_autoSendRow->titleText();
    CustomTextStyle style = title->style();
    style.fontColor = on ? kDark : kGrey;
    title->setStyle(style);
    m_box->setEnabled(on);
}
