/*
 * Keeps one bottom-to-top vector in which pages and dialog overlays mix, and derives from it what
 * shows, what is raised and where the keyboard focus goes. Entries come in through addEntry() and
 * leave through removeAt(); both recompute the visibility and emit stackChanged. Dialog handles
 * and pending Back requests hold an entry's id, not its index, and look it up again at each use,
 * because indexes shift when entries below are removed. Each entry or its overlay also remembers
 * the focus it took, which removeAt() gives back after the entry has left the vector.
 */
#include "core/widgets/navigator.h"

#include "core/widgets/back_router.h"
#include "core/widgets/dialog_overlay.h"
#include "core/widgets/navigator_observer.h"
#include "core/widgets/page.h"

#include <QAbstractButton>

#include <algorithm>

namespace {
// Becomes null by itself when the navigator is destroyed, so root() then returns nullptr instead
// of a dangling pointer.
QPointer<Navigator> rootNavigator;
} // namespace

Navigator::Navigator(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigator"));
    BackRouter::ensureInstalled();
}

// No result callback, observer or stackChanged runs on this path, unlike a removal through
// removeAt().
Navigator::~Navigator() {
    // Pages and overlays are children and go with the navigator; owned controllers go now.
    for (auto &entry : m_entries)
        if (auto *page = qobject_cast<Page *>(entry.widget.data()))
            page->closeOwned();
}

Navigator *Navigator::root() {
    return rootNavigator;
}

void Navigator::setAsRoot() {
    rootNavigator = this;
}

void Navigator::push(QWidget *page, ResultCallback onResult) {
    Entry entry;
    entry.id = ++m_nextId;
    entry.widget = page;
    entry.content = page;
    entry.onResult = std::move(onResult);
    // Read before addEntry() shows and raises the new page, while the focus is still where the
    // user left it.
    entry.covered = FocusReturn(this);
    // A dialog that holds the focus (a busy indicator of the page being opened) gives back where it
    // took it from: that is what the page covers.
    for (auto e = m_entries.crbegin(); e != m_entries.crend(); ++e) {
        // Going from the top down follows a chain of dialogs: with the focus in B, the record
        // becomes B's own, and if that lies in A, the later step over A replaces it with A's
        // record.
        const auto *overlay = e->isDialog ? qobject_cast<DialogOverlay *>(e->widget.data()) : nullptr;
        if (overlay && entry.covered.liesIn(overlay))
            entry.covered = overlay->focusReturn();
    }
    // Taken before the page is added; afterwards topPage() would return the new page itself.
    QWidget *previous = topPage();
    page->setParent(this);
    page->setGeometry(rect());
    addEntry(std::move(entry));
    for (auto *observer : m_observers)
        observer->didPush(page, previous);
}

void Navigator::pop(const QVariant &result) {
    if (m_entries.size() > 1)
        removeAt(int(m_entries.size()) - 1, result, true);
}

void Navigator::maybePop() {
    if (m_entries.size() > 1)
        backRequest(m_entries.back().id);
}

void Navigator::back() {
    if (m_entries.empty())
        return;
    if (m_entries.back().isDialog) {
        const Entry &top = m_entries.back();
        // An ordinary dialog absorbs Back even when its barrier cannot dismiss it, so the page
        // beneath never reacts while that dialog shows.
        if (!BackScope::isWarning(top.content)) {
            if (top.options.barrierDismissible)
                backRequest(top.id);
            return;
        }
        // A warning closes without its handler being asked, and the same Back then goes on to the
        // page below, unless another dialog lies directly beneath.
        removeAt(int(m_entries.size()) - 1, {}, true);
        if (m_entries.empty() || m_entries.back().isDialog)
            return;
    }
    // Taken only now: removeAt() erases from the vector, which invalidates references obtained
    // earlier.
    const Entry &page = m_entries.back();
    if (m_entries.size() > 1) {
        if (QAbstractButton *arrow = BackScope::arrowOf(page.widget))
            arrow->click();
        else
            backRequest(page.id);
        return;
    }
    // The handler runs for its side effects only; its answer goes to an empty function, so it
    // cannot close the first page.
    if (const BackHandler handler = BackScope::handlerOf(page.content))
        handler([](bool) {});
}

void Navigator::popUntilFirst() {
    while (m_entries.size() > 1)
        removeAt(int(m_entries.size()) - 1, {}, false);
}

void Navigator::replaceAll(QWidget *page) {
    // Removes the first entry too, so stackChanged fires once with an empty stack; its slots must
    // cope with a depth() of 0.
    while (!m_entries.empty())
        removeAt(int(m_entries.size()) - 1, {}, false);
    push(page);
}

void Navigator::replaceTop(QWidget *page) {
    int top = int(m_entries.size()) - 1;
    while (top >= 0 && m_entries[size_t(top)].isDialog)
        --top;
    // Stacked first, so the page below never shows in between; it stays covered throughout.
    const FocusReturn covered = top >= 0 ? m_entries[size_t(top)].covered : FocusReturn();
    push(page);
    // With [A, B, d] top is 1; after the push the stack is [A, B, d, P], and i runs from 2 down to
    // 1, removing d and B and leaving [A, P]. Without a page in the old stack top is -1, and the
    // lower bound 0 clears whatever dialogs were there.
    for (int i = int(m_entries.size()) - 2; i >= std::max(top, 0); --i)
        removeAt(i, {}, false, false);
    // push() recorded a focus inside the page just replaced. What P must give back on closing is
    // the focus that page had taken from the one below it.
    m_entries.back().covered = covered;
}

DialogHandle Navigator::showDialog(QWidget *content, const DialogOptions &options, ResultCallback onClosed) {
    Entry entry;
    entry.id = ++m_nextId;
    auto *overlay = new DialogOverlay(this, entry.id, content, options);
    entry.widget = overlay;
    entry.content = content;
    entry.isDialog = true;
    entry.options = options;
    entry.onResult = std::move(onClosed);
    // Copied out because the entry is moved away before the handle is built.
    const quint64 id = entry.id;
    addEntry(std::move(entry));
    overlay->layoutContent();
    overlay->setFocus(Qt::OtherFocusReason);
    return DialogHandle(this, id);
}

DialogHandle Navigator::dialogOf(const QWidget *content) {
    for (const auto &entry : m_entries)
        if (entry.isDialog && entry.content == content)
            return DialogHandle(this, entry.id);
    return {};
}

Navigator *Navigator::of(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (auto *navigator = qobject_cast<Navigator *>(const_cast<QWidget *>(w)))
            return navigator;
    return nullptr;
}

Navigator *Navigator::showing(const QWidget *content) {
    Navigator *navigator = of(content);
    return navigator && navigator->dialogOf(content).isOpen() ? navigator : nullptr;
}

// stackChanged comes before push() tells the observers; on removal the observers are told first.
void Navigator::addEntry(Entry entry) {
    entry.widget->show();
    entry.widget->raise();
    m_entries.push_back(std::move(entry));
    updateVisibility();
    Q_EMIT stackChanged();
}

void Navigator::removeAt(int index, const QVariant &result, bool notify, bool uncovers) {
    // Moved out and erased before anything else runs, so observers, slots and the result callback
    // see a stack without this entry and may change it again.
    Entry entry = std::move(m_entries[size_t(index)]);
    m_entries.erase(m_entries.begin() + index);
    // The entries under index kept their places after the erase, so the search still starts right
    // below the removed page.
    QWidget *previous = entry.isDialog || !uncovers ? nullptr : pageBelow(index);
    const auto *overlay = entry.isDialog ? qobject_cast<DialogOverlay *>(entry.widget.data()) : nullptr;
    // A dialog opened over this one took its focus from it; that focus now goes back to where this
    // one took it from.
    for (size_t i = size_t(index); overlay && i < m_entries.size(); ++i) {
        auto *above = qobject_cast<DialogOverlay *>(m_entries[i].widget.data());
        if (above && above->focusReturn().liesIn(overlay))
            above->setFocusReturn(overlay->focusReturn());
    }
    if (entry.widget) {
        // Hidden at once but deleted later, since the removal may be running inside a signal of
        // this very widget, such as a click on its arrow.
        entry.widget->hide();
        if (auto *page = qobject_cast<Page *>(entry.widget.data()))
            page->closeOwned();
        entry.widget->deleteLater();
    }
    updateVisibility();
    // Equal only if the removed entry was on top: of 3 entries, removing index 2 leaves 2. An
    // entry taken from further down must not pull the focus away from what lies over it. This
    // follows updateVisibility() because restore() refuses a widget that is still hidden.
    if (index == int(m_entries.size()) && !m_entries.empty()) {
        if (overlay)
            overlay->focusReturn().restore(m_entries.back().widget);
        else if (!entry.isDialog && uncovers)
            entry.covered.restore(m_entries.back().widget);
    }
    // The page is already hidden and due for deletion, so observers must not keep the pointer; it
    // is null if the widget was destroyed earlier.
    if (!entry.isDialog)
        for (auto *observer : m_observers)
            observer->didPop(entry.widget, previous);
    Q_EMIT stackChanged();
    // Comes last, when the stack and the focus are settled, so the callback can open the next page
    // or dialog.
    if (notify && entry.onResult)
        entry.onResult(result);
}

void Navigator::backRequest(quint64 id) {
    // One test covers both refusals: -1 for an entry already gone and 0 for the first entry, which
    // stays.
    const int index = indexOf(id);
    if (index <= 0)
        return;
    const BackHandler handler = BackScope::handlerOf(m_entries[size_t(index)].content);
    if (!handler) {
        removeAt(index, {}, true);
        return;
    }
    // The handler may answer much later, for example after a question to the user. By then the
    // navigator may be gone or the entry may have moved, hence the weak pointer and the new
    // lookup. A second answer finds no such id and does nothing, as ids are not reused.
    const QPointer<Navigator> self(this);
    handler([self, id](bool allow) {
        if (!allow || !self)
            return;
        const int i = self->indexOf(id);
        if (i > 0)
            self->removeAt(i, {}, true);
    });
}

int Navigator::indexOf(quint64 id) const {
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return int(i);
    return -1;
}

void Navigator::updateVisibility() {
    // Entries above the topmost page show (the dialogs over it); everything below it hides.
    int topPageIndex = -1;
    for (int i = int(m_entries.size()) - 1; i >= 0; --i)
        if (!m_entries[size_t(i)].isDialog) {
            topPageIndex = i;
            break;
        }
    for (int i = 0; i < int(m_entries.size()); ++i) {
        QWidget *w = m_entries[size_t(i)].widget;
        if (!w)
            continue;
        // In [A, d1, B, d2] the topmost page is B at 2: A and d1 hide, B and d2 show. Without a
        // page the index stays -1 and everything shows. Raising from the bottom up makes the
        // drawing order match the vector.
        w->setVisible(i >= topPageIndex);
        if (i >= topPageIndex)
            w->raise();
    }
    if (!m_entries.empty() && m_entries.back().isDialog && m_entries.back().widget)
        m_entries.back().widget->setFocus(Qt::OtherFocusReason);
}

// The search excludes index itself, so passing the stack's size, as topPage() does, includes the
// last entry.
QWidget *Navigator::pageBelow(int index) const {
    for (int i = std::min(index, int(m_entries.size())) - 1; i >= 0; --i)
        if (!m_entries[size_t(i)].isDialog)
            return m_entries[size_t(i)].widget;
    return nullptr;
}

int Navigator::depth() const {
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry &e) { return !e.isDialog; }));
}

int Navigator::dialogCount() const {
    return int(m_entries.size()) - depth();
}

QWidget *Navigator::topPage() const {
    return pageBelow(int(m_entries.size()));
}

QWidget *Navigator::pageAt(int index) const {
    int n = 0;
    // Dialogs are skipped without being counted: in [A, d, B], pageAt(1) is B. An index out of
    // range gives nullptr.
    for (const auto &e : m_entries)
        if (!e.isDialog && n++ == index)
            return e.widget;
    return nullptr;
}

QWidget *Navigator::topDialog() const {
    if (m_entries.empty() || !m_entries.back().isDialog)
        return nullptr;
    return m_entries.back().content;
}

// The pointer is not owned: an observer must be removed before it is destroyed, and not from
// inside didPush or didPop, which run while this list is being walked.
void Navigator::addObserver(NavigatorObserver *observer) {
    m_observers.push_back(observer);
}

void Navigator::removeObserver(NavigatorObserver *observer) {
    std::erase(m_observers, observer);
}

void Navigator::resizeEvent(QResizeEvent *) {
    // Hidden entries are resized as well, so a page uncovered later already has the right size.
    for (auto &entry : m_entries) {
        if (!entry.widget)
            continue;
        if (auto *overlay = qobject_cast<DialogOverlay *>(entry.widget.data()))
            overlay->layoutContent();
        else
            entry.widget->setGeometry(rect());
    }
}

DialogHandle::DialogHandle(Navigator *navigator, quint64 id) : m_navigator(navigator), m_id(id) {}

bool DialogHandle::isOpen() const {
    return m_navigator && m_navigator->indexOf(m_id) >= 0;
}

// Works on a dialog anywhere in the stack, not just the top one; false means it had already
// closed, and then no callback runs.
bool DialogHandle::close(const QVariant &result) const {
    if (!m_navigator)
        return false;
    const int index = m_navigator->indexOf(m_id);
    if (index < 0)
        return false;
    m_navigator->removeAt(index, result, true);
    return true;
}

QWidget *DialogHandle::content() const {
    if (!m_navigator)
        return nullptr;
    const int index = m_navigator->indexOf(m_id);
    return index < 0 ? nullptr : m_navigator->m_entries[size_t(index)].content.data();
}

int DialogHandle::transitionMs() const {
    if (!m_navigator)
        return 0;
    const int index = m_navigator->indexOf(m_id);
    return index < 0 ? 0 : m_navigator->m_entries[size_t(index)].options.transitionMs;
}
