#pragma once

#include "core/rx.h"
#include "network/data/list_position.h"
#include "network/data/live_value.h"
#include "network/data/sound_choice.h"
#include "util/widgets/sound_preview_owner.h"
#include "util/widgets/util.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class CInkWell;
class CustomText;
class CustomTextField;
class QLabel;
class QVBoxLayout;

// The sound-option list of the working-hours, absence and ringback screens: option rows joined
// into one card by their position marks, a check mark, a preview button, and the direct-input
// row "직접 입력" (sequence 0) with its text field.

namespace sound_option {
inline const QString directInputTitle = QStringLiteral("직접 입력");
inline const QString hint = QStringLiteral("메시지 입력");
inline constexpr int maxLength = 100;
// The counter beside the direct-input field.
inline QString counter(int length) {
    return QString::number(length) + QStringLiteral("/100");
}
} // namespace sound_option

// What one option row shows.
struct SoundOptionView {
    QString title;
    QString viewType;
    bool selected = false;
    bool preview = true; // the preview button
    marvik::data::LiveValue<bool> isPlaying;
};

template <class Row> SoundOptionView soundOptionView(const Row &row, bool preview = true) {
    return {row.title.value_or(QString()), row.viewType, row.isSelect, preview, row.isPlaying};
}

// A typed text and its field's focus as a controller keeps them; the field follows both and
// reports both back.
struct TextInput {
    Rx<QString> text;
    Rx<bool> focus{false};
};

// The multi-line field of a direct-input row (hint "메시지 입력", at most 100 characters, Enter
// breaks the line, grows with its text) and, beside it, a label its owner writes (the counter or
// the message kind).
class DirectInputField : public QWidget {
    Q_OBJECT
public:
    explicit DirectInputField(TextInput &input, QWidget *parent = nullptr);

    CustomTextField *field() const { return m_field; }
    CustomText *sideLabel() const { return m_side; }
    void setSide(const QString &text);
    // The side text follows side's value.
    void followSide(Rx<QString> &side);
    // The side text is the counter of length's value.
    void followLength(Rx<int> &length);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TextInput &m_input;
    CustomTextField *m_field;
    CustomText *m_side;
};

// One option row: white, bordered for its place, a divider under "top" and "middle" rows; under
// the row line, optionally, a block of its own (the direct-input field) with a divider below.
class SoundOptionRow : public QWidget {
    Q_OBJECT
public:
    SoundOptionRow(const SoundOptionView &view, std::function<void()> onTap, std::function<void()> onPreview,
                   QWidget *parent = nullptr);

    void setView(const SoundOptionView &view);
    // Puts block under the row line (the row does not own it).
    void setBlock(QWidget *block);
    QWidget *takeBlock();

    const SoundOptionView &view() const { return m_view; }
    CInkWell *tapArea() const { return m_tap; }
    CInkWell *previewButton() const { return m_preview; }
    QString previewIcon() const { return m_previewPath; }

    static QString previewImage(bool playing);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SoundOptionView m_view;
    QVBoxLayout *m_column;
    QWidget *m_line;
    CInkWell *m_tap;
    QLabel *m_mark;
    CustomText *m_title;
    CInkWell *m_preview;
    QLabel *m_previewImage;
    QString m_previewPath;
    QObject *m_playingListener = nullptr;
    QPointer<QWidget> m_block;
};

// A card of option rows following its list: rebuilt when the rows' number or marks change, else
// updated in place, so that the direct-input field keeps its focus and text. The field goes under
// the row marked "bottom".
class SoundOptionList : public QWidget {
    Q_OBJECT
public:
    SoundOptionList(std::function<void(int)> onTap, std::function<void(int)> onPreview,
                    QWidget *directInput = nullptr, QWidget *parent = nullptr);

    void show(const QList<SoundOptionView> &views);
    // Shows rows now and at every change, each row through view.
    template <class Row, class View> void follow(Rx<QList<Row>> &rows, View view) {
        const auto showRows = [this, view](const QList<Row> &shown) {
            QList<SoundOptionView> views;
            for (const Row &row : shown)
                views << view(row);
            show(views);
        };
        showRows(rows());
        rows.listen(this, showRows);
    }
    int count() const { return int(m_rows.size()); }
    SoundOptionRow *row(int index) const { return m_rows.value(index); }
    QWidget *directInput() const { return m_directInput; }

private:
    std::function<void(int)> m_onTap;
    std::function<void(int)> m_onPreview;
    QPointer<QWidget> m_directInput;
    QVBoxLayout *m_column;
    QList<SoundOptionRow *> m_rows;
};

// The preview owner of a screen's rows on behalf of its controller, whose voice choice and
// stopAudioPlayer it passes on.
class ScreenPreviews : public SoundPreviewOwner {
public:
    ScreenPreviews(std::function<void()> stop, const Rx<QString> &gender)
        : m_stop(std::move(stop)), m_gender(gender) {}
    void stopAudioPlayer() override { m_stop(); }
    QString soundGender() const override { return m_gender(); }

private:
    std::function<void()> m_stop;
    const Rx<QString> &m_gender;
};

// Marks rows "one" alone, else "top", "middle"..., "bottom".
template <class Row> void markPositions(QList<Row> &rows) {
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].viewType = marvik::data::markerInRun(i, rows.size());
}

// Selects exactly the row at index.
template <class Row> void selectOnly(QList<Row> &rows, qsizetype index) {
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].isSelect = i == index;
}

// Stops and drops the player of every row.
template <class Row> void releaseAll(Rx<QList<Row>> &list) {
    bool any = false;
    for (const Row &row : list())
        any = any || row.player;
    if (any)
        list.update([](QList<Row> &rows) {
            for (Row &row : rows)
                if (row.player)
                    SoundPreviewOwner::release(row);
        });
}

// Asks the server's spoken rendering of a typed text (as typed, also when empty) in the voice;
// onUrl gets its address (empty when the reply has none), never once context is gone.
void requestDirectInputPreview(QObject *context, const QString &typed, const QString &gender,
                               std::function<void(const QString &url)> onUrl);

// A preview tap on row index of list: a row with a player stops it when it plays and does nothing
// more; the direct-input row (directInput) first asks the spoken rendering of typed, then plays it;
// any other row plays at once.
template <class Row>
void previewRow(QObject *context, Rx<QList<Row>> &list, int index, bool directInput, const QString &typed,
                const QString &gender) {
    if (index < 0 || index >= list().size())
        return;
    if (const QPointer<QObject> &player = list()[index].player) {
        auto *audio = qobject_cast<marvik::platform::AudioPlayer *>(player.data());
        if (audio && audio->isPlaying())
            list.update([index](QList<Row> &rows) { SoundPreviewOwner::release(rows[index]); });
        return;
    }
    if (!directInput) {
        list.update([index](QList<Row> &rows) { Util::audioPlayer(rows[index]); });
        return;
    }
    const qint64 seq = list()[index].sound_seq;
    requestDirectInputPreview(context, typed, gender, [&list, seq](const QString &url) {
        list.update([seq, &url](QList<Row> &rows) {
            for (Row &row : rows)
                if (row.sound_seq == seq && row.viewType == marvik::data::ViewType::bottom) {
                    row.file_url = url;
                    Util::audioPlayer(row);
                    return;
                }
        });
    });
}
