#pragma once

#include "core/rx.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

// The filter dialog of a list tab: its title over one row a choice, thin dividers between them, a
// check image on the chosen one that follows the filter while the dialog shows. A tap on a row,
// the chosen one too, sets the filter, runs onChosen and closes the dialog; a dismiss changes
// nothing.
class FilterPopup : public QWidget {
    Q_OBJECT
public:
    struct Choice {
        QString value;
        QString label;
    };
    // How the dialog is drawn, in design units.
    struct Look {
        double width;  // 0: as wide as its dialog allows
        double radius; // of the white sheet's corners
        double edge;   // between the sheet's sides and its title, rows and dividers
        double inset;  // between a row's sides and its check and label, and of the dividers
        double top;    // above the title
        double bottom; // under the last row
        double titleSize;
        Qt::Alignment titleAlign;
        double titleGap;   // under the title
        double rowPadding; // above and below a row's check and label
        double checkGap;   // between the check and the label
        double labelSize;
        QColor textColor;
    };
    // The call list's: a rounded card 260 units wide.
    static const Look card;
    // The message list's: square, as wide as the side popup allows.
    static const Look side;

    // name prefixes the objectNames ("Popup", "Title", "Row0"..., "Check", "Label", "Divider");
    // filter belongs to owner, and taps do nothing once owner is gone.
    FilterPopup(const QString &name, const QString &title, const QList<Choice> &choices, QObject *owner,
                Rx<QString> &filter, std::function<void()> onChosen, const Look &look,
                QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(const QString &value);

    Look m_look;
    QPointer<QObject> m_owner;
    Rx<QString> &m_filter;
    std::function<void()> m_onChosen;
};
