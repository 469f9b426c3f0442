#pragma once

#include "core/widgets/dialog_options.h"
#include "core/widgets/focus_return.h"

#include <QWidget>

class Navigator;
class QVariantAnimation;

// The dimmed barrier of one dialog, covering the whole navigator, with the content centred on it.
class DialogOverlay : public QWidget {
    Q_OBJECT
public:
    DialogOverlay(Navigator *navigator, quint64 id, QWidget *content, const DialogOptions &options);

    QWidget *content() const { return m_content; }
    // 0..1 while the transition runs.
    double progress() const { return m_progress; }
    void layoutContent();
    // Where the focus was when the dialog opened; it goes back there when the dialog closes.
    const FocusReturn &focusReturn() const { return m_focusReturn; }
    void setFocusReturn(const FocusReturn &focusReturn) { m_focusReturn = focusReturn; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab stays inside the dialog: the pages beneath are out of reach while it shows.
    bool focusNextPrevChild(bool next) override;

private:
    Navigator *m_navigator;
    quint64 m_id;
    QWidget *m_content;
    DialogOptions m_options;
    double m_progress = 1.0;
    FocusReturn m_focusReturn;
};
