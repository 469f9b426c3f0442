#pragma once

#include "network/data/message_data.h"

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class CInkWell;
class CustomIconButton;
class CustomTextField;
class PagedListView;
class SearchMessageDetailController;

// A bubble's text with every occurrence of the word marked on grey (letter case ignored, inside
// words too); no links.
class CustomText2 : public QWidget {
    Q_OBJECT
public:
    static const QColor markColor;

    // fontSize in design units.
    CustomText2(const QString &text, double fontSize, const QString &word, QWidget *parent = nullptr);

    // Start and length of each occurrence, left to right, none overlapping.
    static QList<QPair<int, int>> marks(const QString &text, const QString &word);
    const QList<QPair<int, int>> &marked() const { return m_marks; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void relayout(class QTextLayout &layout, int width) const;

    QString m_text;
    double m_fontSize;
    QList<QPair<int, int>> m_marks;
};

// One row of the search: a day row, or the conversation's bubble without links, the word marked and
// the current hit's bubble coloured.
QWidget *searchMessageDetailListItem(const marvik::data::MessageData &row, int index,
                                     const SearchMessageDetailController &controller, double fontSize);

// The search inside a conversation: the header with the search field, the whole room's bubbles from
// the bottom up with pinch zoom, and the bar of the up and down arrows. Registers its controller
// when made and removes it when it goes.
class SearchMessageDetail : public QWidget {
    Q_OBJECT
public:
    static const QColor hitColor;
    static constexpr int scrollMs = 100;

    explicit SearchMessageDetail(const QVariantMap &arguments, QWidget *parent = nullptr);
    ~SearchMessageDetail() override;

    // Removes a left-over controller, then pushes the page.
    static void open(const QVariantMap &arguments);

    SearchMessageDetailController *controller() const;
    PagedListView *bubbleList() const { return m_list; }
    CustomTextField *searchField() const { return m_field; }
    CInkWell *upArrow() const { return m_up; }
    CInkWell *downArrow() const { return m_down; }
    // The image each arrow shows.
    QString upImage() const;
    QString downImage() const;

private:
    void showArrows();
    // Rebuilds the rows whose colour changed.
    void showHighlight();
    void scrollTo(int index);

    QPointer<SearchMessageDetailController> m_controller;
    PagedListView *m_list = nullptr;
    CustomTextField *m_field = nullptr;
    CInkWell *m_up = nullptr;
    CInkWell *m_down = nullptr;
    CustomIconButton *m_upIcon = nullptr;
    CustomIconButton *m_downIcon = nullptr;
    std::optional<int> m_colouredRow;
    QPointer<class QVariantAnimation> m_scroll;
};
