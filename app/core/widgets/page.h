#pragma once

#include "core/get.h"
#include "core/widgets/back_scope.h"

#include <QWidget>

#include <typeindex>
#include <vector>

// Base of the screens the Navigator stacks. Controllers a page registers through its own put()
// while it is being built are removed when the page closes.
class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(QWidget *parent = nullptr);
    ~Page() override;

    template <typename T> T *put(std::unique_ptr<T> instance) {
        if (T *existing = Get::find<T>())
            return existing;
        T *made = Get::put<T>(std::move(instance));
        m_owned.emplace_back(typeid(T), made);
        return made;
    }
    template <typename T> T *put() { return put<T>(std::make_unique<T>()); }

    void setBackHandler(BackHandler handler) { BackScope::set(this, std::move(handler)); }

    // Called by the Navigator when the page leaves the stack; removes the owned controllers.
    void closeOwned();

private:
    std::vector<std::pair<std::type_index, const Controller *>> m_owned;
};
