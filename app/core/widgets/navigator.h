#pragma once

#include "core/widgets/back_scope.h"
#include "core/widgets/dialog_handle.h"
#include "core/widgets/dialog_options.h"
#include "core/widgets/focus_return.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <vector>

class NavigatorObserver;
class DialogOverlay;

using ResultCallback = std::function<void(const QVariant &result)>;

// One stack of pages and modal dialogs filling the window. Pages cover the whole area and only the
// top page shows; dialogs are overlays with a dimmed barrier above the pages opened before them.
// The first entry is never closed by pop or Back.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The window's navigator (the root navigator of the application), or nullptr.
    static Navigator *root();
    void setAsRoot();
    // The nearest navigator that widget is or lies in, or nullptr.
    static Navigator *of(const QWidget *widget);

    // onResult gets the value given to pop() when this page is popped.
    void push(QWidget *page, ResultCallback onResult = {});
    // Closes the top page or dialog at once, without asking its Back handler.
    void pop(const QVariant &result = {});
    // A Back request: the top entry's Back handler decides; without one it closes.
    void maybePop();
    // Back as the Escape key asks it: the top dialog answers as its barrier does (a page's "press
    // Back once more" notice closes and the page's Back follows); with none, the top page's ← arrow
    // runs while it shows, else its Back handler decides; the first page's handler runs, and the
    // first page stays.
    void back();
    // Closes every page and dialog above the first page; no Back handler and no result callback runs.
    void popUntilFirst();
    // Replaces the whole stack (dialogs included) by page.
    void replaceAll(QWidget *page);
    // Replaces the top page (and the dialogs above it) by page, so Back from page returns to the page
    // below; the replaced page's result callback does not run. A lone first page is replaced too.
    void replaceTop(QWidget *page);

    DialogHandle showDialog(QWidget *content, const DialogOptions &options = {},
                            ResultCallback onClosed = {});
    // The handle of the dialog showing content (a closed handle when none does).
    DialogHandle dialogOf(const QWidget *content);
    // The navigator whose dialog shows content, or nullptr.
    static Navigator *showing(const QWidget *content);

    int depth() const;       // pages
    int dialogCount() const; // dialogs anywhere in the stack
    QWidget *topPage() const;
    QWidget *pageAt(int index) const;
    // The content of the topmost dialog above the top page, or nullptr.
    QWidget *topDialog() const;

    void addObserver(NavigatorObserver *observer);
    void removeObserver(NavigatorObserver *observer);

Q_SIGNALS:
    void stackChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class DialogHandle;
    friend class DialogOverlay;

    struct Entry {
        quint64 id = 0;
        QPointer<QWidget> widget; // the page, or the dialog's overlay
        QPointer<QWidget> content;
        bool isDialog = false;
        DialogOptions options;
        ResultCallback onResult;
        // The focus this page took from the page below, given back when it goes.
        FocusReturn covered;
    };

    int indexOf(quint64 id) const;
    void addEntry(Entry entry);
    // uncovers: the page below becomes the top page (false when a replacement covers it).
    void removeAt(int index, const QVariant &result, bool notify, bool uncovers = true);
    void backRequest(quint64 id);
    void updateVisibility();
    QWidget *pageBelow(int index) const;

    std::vector<Entry> m_entries;
    std::vector<NavigatorObserver *> m_observers;
    quint64 m_nextId = 0;
};
