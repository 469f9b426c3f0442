/*
 * Shows sound options as a card of rows and binds a typed text to a field inside that card.
 * SoundOptionList::show turns a list of views into rows, and taps come back to its owner as row
 * indexes. The direct-input widget outlives the rows: it is taken out before a rebuild and placed
 * again under the new bottom row. DirectInputField keeps text and focus equal in both directions
 * between the editor and a TextInput. The last function fetches the preview address for typed
 * text.
 */
#include "ui/setting/sound_option_list.h"

#include "core/get.h"
#include "core/widgets/design_units.h"
#include "network/api/api_controller.h"
#include "network/api/api_reply_ui.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/custom/custom_text.h"
#include "ui/custom/custom_text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

using namespace marvik::data;

// Keeps a reference to input, which must therefore outlive the field.
DirectInputField::DirectInputField(TextInput &input, QWidget *parent) : QWidget(parent), m_input(input) {
    setObjectName(QStringLiteral("directInput"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(DesignUnits::w(15), DesignUnits::h(5), DesignUnits::w(15), DesignUnits::h(12));
    row->setSpacing(DesignUnits::w(8));
    CustomTextField::Options options;
    options.maxLength = sound_option::maxLength;
    options.maxLines = -1;
    options.textInputAction = TextInputAction::Newline;
    m_field = new CustomTextField(sound_option::hint, QMarginsF(8, 8, 8, 8), 13, options);
    m_field->setObjectName(QStringLiteral("directInputField"));
    m_field->setStyleSheet(QStringLiteral("QPlainTextEdit{background:#F5F6F8;border-radius:4px}"));
    // Filled before textChanged is connected, so the starting text is not written back to input.
    m_field->setText(input.text());
    row->addWidget(m_field, 1);
    CustomTextStyle style;
    style.fontSize = 12;
    style.fontColor = QColor(0xFF888888);
    m_side = new CustomText(QString(), style);
    m_side->setObjectName(QStringLiteral("directInputSide"));
    row->addWidget(m_side, 0, Qt::AlignBottom);

    connect(m_field, &CustomTextField::textChanged, this,
            [this](const QString &text) { m_input.text.set(text); });
    // The comparison ends the round trip. Typing "ab" sets input.text to "ab", which calls this
    // listener; the field already holds "ab", so it is not rewritten during typing.
    input.text.listen(this, [this](const QString &text) {
        if (m_field->text() != text)
            m_field->setText(text);
    });
    // Keyboard focus goes to the inner editor, not to this widget, so the editor's events are the
    // ones to watch.
    m_field->editor()->installEventFilter(this);
    // Acts just when the editor's focus differs from the wanted one, so a change reported by
    // eventFilter does not bounce back. A disabled editor is not given focus.
    input.focus.listen(this, [this](bool focus) {
        QWidget *editor = m_field->editor();
        if (!focus && editor->hasFocus())
            editor->clearFocus();
        else if (focus && !editor->hasFocus() && editor->isEnabled())
            editor->setFocus(Qt::OtherFocusReason);
    });
}

void DirectInputField::setSide(const QString &text) {
    m_side->setText(text);
}

// Use either this or followLength on a field: both write the same label, and the latest change
// would win.
void DirectInputField::followSide(Rx<QString> &side) {
    setSide(side());
    side.listen(this, [this](const QString &text) { setSide(text); });
}

// A length of 12 shows as "12/100".
void DirectInputField::followLength(Rx<int> &length) {
    setSide(sound_option::counter(length()));
    length.listen(this, [this](int value) { setSide(sound_option::counter(value)); });
}

// Records focus changes and then passes the event on, so the editor still handles it.
bool DirectInputField::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_field->editor()) {
        if (event->type() == QEvent::FocusIn)
            m_input.focus.set(true);
        else if (event->type() == QEvent::FocusOut)
            m_input.focus.set(false);
    }
    return QWidget::eventFilter(watched, event);
}

// Choosing and previewing are two separate tap areas side by side, so a preview tap does not
// select the row. The widgets start empty, and setView fills them at the end, once they all exist.
SoundOptionRow::SoundOptionRow(const SoundOptionView &view, std::function<void()> onTap,
                               std::function<void()> onPreview, QWidget *parent)
    : QWidget(parent), m_view(view) {
    setObjectName(QStringLiteral("soundOptionRow"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);

    m_line = new QWidget;
    auto *line = new QHBoxLayout(m_line);
    line->setContentsMargins(0, 0, DesignUnits::w(5), 0);
    line->setSpacing(0);
    auto *label = new QWidget;
    auto *labelRow = new QHBoxLayout(label);
    labelRow->setContentsMargins(DesignUnits::w(15), 0, DesignUnits::w(10), 0);
    labelRow->setSpacing(DesignUnits::w(10));
    m_mark = new QLabel;
    m_mark->setObjectName(QStringLiteral("checkMark"));
    m_mark->setFixedSize(DesignUnits::w(20), DesignUnits::w(20));
    m_mark->setScaledContents(true);
    labelRow->addWidget(m_mark);
    CustomTextStyle style;
    style.fontSize = 13;
    style.fontColor = QColor(0xFF141414);
    m_title = new CustomText(QString(), style);
    m_title->setObjectName(QStringLiteral("optionTitle"));
    labelRow->addWidget(m_title, 1, Qt::AlignVCenter);
    label->setFixedHeight(DesignUnits::h(55));
    m_tap = new CInkWell(label, std::move(onTap));
    m_tap->setObjectName(QStringLiteral("optionTap"));
    line->addWidget(m_tap, 1);

    m_previewImage = new QLabel;
    m_previewImage->setFixedSize(DesignUnits::w(30), DesignUnits::w(30));
    m_previewImage->setScaledContents(true);
    auto *previewBox = new QWidget;
    auto *previewRow = new QHBoxLayout(previewBox);
    previewRow->setContentsMargins(DesignUnits::w(8), 0, DesignUnits::w(8), 0);
    previewRow->addWidget(m_previewImage);
    m_preview = new CInkWell(previewBox, std::move(onPreview));
    m_preview->setObjectName(QStringLiteral("previewButton"));
    line->addWidget(m_preview, 0, Qt::AlignVCenter);
    m_column->addWidget(m_line);
    setView(view);
}

// The icon shows what a tap would do: pause while playing, play otherwise.
QString SoundOptionRow::previewImage(bool playing) {
    return playing ? QStringLiteral("assets/images/img_record_pause.png")
                   : QStringLiteral("assets/images/img_record_play.png");
}

// Can be called repeatedly on the same row; it replaces the content and leaves the block under the
// line alone.
void SoundOptionRow::setView(const SoundOptionView &view) {
    m_view = view;
    m_mark->setPixmap(assetImage(CheckRow::checkImage(view.selected)));
    m_title->setText(view.title);
    m_preview->setVisible(view.preview);
    const auto showPlaying = [this](bool playing) {
        m_previewPath = previewImage(playing);
        m_previewImage->setPixmap(assetImage(m_previewPath));
    };
    showPlaying(view.isPlaying.value());
    // Only the flag of the row shown now is followed.
    delete m_playingListener;
    // This object is the context of the new subscription. Deleting its predecessor stops the
    // former view's flag from changing the icon; on the first call there is none, and deleting
    // null does nothing.
    m_playingListener = new QObject(this);
    view.isPlaying.listen(m_playingListener, showPlaying);
    // The borders depend on viewType and are painted by hand, so a repaint is requested.
    update();
}

// Adding block to the layout makes this row its Qt parent. It must be taken out again before the
// row is deleted, or it is deleted too. The explicit show is needed because SoundOptionList hides
// the block while it is unplaced.
void SoundOptionRow::setBlock(QWidget *block) {
    m_block = block;
    m_column->addWidget(block);
    block->show();
    update();
}

// Returns null when there is no block or it has been destroyed. The block leaves the layout but
// remains a child of this row until the caller gives it another parent.
QWidget *SoundOptionRow::takeBlock() {
    QWidget *block = m_block;
    if (block) {
        m_column->removeWidget(block);
        m_block = nullptr;
    }
    return block;
}

void SoundOptionRow::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // At least one pixel, so that scaling down cannot make the line vanish.
    const int line = qMax(1, DesignUnits::r(cardBorderWidth));
    paintCardRow(painter, rect(), m_view.viewType, m_line->geometry().bottom() + 1 - line);
}

SoundOptionList::SoundOptionList(std::function<void(int)> onTap, std::function<void(int)> onPreview,
                                 QWidget *directInput, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap)), m_onPreview(std::move(onPreview)),
      m_directInput(directInput) {
    setObjectName(QStringLiteral("soundOptionList"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    // Until show finds a bottom row, the list itself holds the field, hidden.
    if (directInput) {
        directInput->setParent(this);
        directInput->hide();
    }
}

void SoundOptionList::show(const QList<SoundOptionView> &views) {
    // Rows are reused when the count and the mark at each position agree. A new selection or title
    // keeps them; going from one row to two changes the count and rebuilds.
    bool same = views.size() == m_rows.size();
    for (qsizetype i = 0; same && i < views.size(); ++i)
        same = views[i].viewType == m_rows[i]->view().viewType;
    if (same) {
        for (qsizetype i = 0; i < views.size(); ++i)
            m_rows[i]->setView(views[i]);
        return;
    }
    for (SoundOptionRow *row : std::as_const(m_rows)) {
        // Rescues the direct-input field before its row is deleted. It stays hidden if the new
        // list has no bottom row, as with a single row marked "one".
        if (QWidget *block = row->takeBlock()) {
            block->setParent(this);
            block->hide();
        }
        m_column->removeWidget(row);
        // Deletion waits for the event loop, so the old row is hidden now to keep it from showing
        // beside the new ones.
        row->hide();
        // A tap of this very row may be what rebuilt the list.
        row->deleteLater();
    }
    m_rows.clear();
    bool placed = false;
    for (qsizetype i = 0; i < views.size(); ++i) {
        // Captured by value: a row keeps its position for its whole life, because a changed count
        // rebuilds the list.
        const int index = int(i);
        auto *row = new SoundOptionRow(
            views[i], [this, index] { m_onTap(index); }, [this, index] { m_onPreview(index); });
        row->setObjectName(QStringLiteral("soundOption%1").arg(index));
        m_column->addWidget(row);
        // The field is a single widget, so just the first bottom row receives it.
        if (m_directInput && !placed && views[i].viewType == ViewType::bottom) {
            row->setBlock(m_directInput);
            placed = true;
        }
        m_rows << row;
    }
}

void requestDirectInputPreview(QObject *context, const QString &typed, const QString &gender,
                               std::function<void(const QString &url)> onUrl) {
    // The reply may come after context is gone; it is then dropped without an error message.
    // previewRow relies on this, since its callback holds the list by reference: context must not
    // outlive that list.
    const QPointer<QObject> alive(context);
    Get::put<APIController>()->getDirectInputPreview(
        typed, gender, [alive, onUrl = std::move(onUrl)](const ResultSettingPossibleDirectInput &reply) {
            if (!alive)
                return;
            // Without result data the error is shown and onUrl is not called.
            if (!reply.resultData) {
                ApiReplyUi::instance().showInternalError();
                return;
            }
            onUrl(reply.resultData->url.value_or(QString()));
        });
}
