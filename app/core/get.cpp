#include "core/get.h"

#include <QTimer>

#include <algorithm>
#include <vector>

namespace {
quint64 nextOrder = 0;
}

std::unordered_map<std::type_index, Get::Entry> &Get::entries() {
    static std::unordered_map<std::type_index, Entry> map;
    return map;
}

void Get::start(Controller *instance) {
    instance->onInit();
    // onReady comes one turn later; a controller removed before then never gets it.
    QTimer::singleShot(0, instance, [instance] {
        if (!instance->m_closed)
            instance->onReady();
    });
}

Controller *Get::registerInstance(std::type_index type, std::unique_ptr<Controller> instance) {
    // A registered type wins, also one registered for first use: the new instance is discarded unstarted.
    if (Controller *existing = instanceOrCreate(type))
        return existing;
    if (!instance)
        return nullptr;
    Entry &entry = entries()[type];
    entry.instance = std::move(instance);
    entry.order = ++nextOrder;
    start(entry.instance.get());
    return entry.instance.get();
}

bool Get::registerFactory(std::type_index type, Factory factory) {
    auto &map = entries();
    if (map.contains(type))
        return false;
    Entry &entry = map[type];
    entry.factory = std::move(factory);
    entry.order = ++nextOrder;
    return true;
}

Controller *Get::instanceOrCreate(std::type_index type) {
    auto &map = entries();
    const auto it = map.find(type);
    if (it == map.end())
        return nullptr;
    if (!it->second.instance && it->second.factory) {
        Factory factory = std::move(it->second.factory);
        it->second.factory = nullptr;
        std::unique_ptr<Controller> made(factory());
        // The factory may itself have registered the type; keep whatever is there now.
        auto again = map.find(type);
        if (again == map.end() || !made)
            return again == map.end() ? nullptr : again->second.instance.get();
        if (again->second.instance)
            return again->second.instance.get();
        again->second.instance = std::move(made);
        start(again->second.instance.get());
        return again->second.instance.get();
    }
    return it->second.instance.get();
}

Controller *Get::createdInstance(std::type_index type) {
    const auto it = entries().find(type);
    return it == entries().end() ? nullptr : it->second.instance.get();
}

bool Get::contains(std::type_index type) {
    return entries().contains(type);
}

bool Get::removeType(std::type_index type) {
    auto &map = entries();
    const auto it = map.find(type);
    if (it == map.end())
        return false;
    std::unique_ptr<Controller> instance = std::move(it->second.instance);
    map.erase(it);
    if (instance) {
        instance->m_closed = true;
        instance->onClose();
        // Deleted on the next turn: removal often starts inside the controller's own call.
        instance.release()->deleteLater();
    }
    return true;
}

bool Get::removeInstance(std::type_index type, const Controller *instance) {
    const auto it = entries().find(type);
    if (it == entries().end() || it->second.instance.get() != instance)
        return false;
    return removeType(type);
}

void Get::reset() {
    std::vector<std::pair<quint64, std::type_index>> order;
    for (const auto &[type, entry] : entries())
        order.emplace_back(entry.order, type);
    std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    for (const auto &[_, type] : order) {
        const auto it = entries().find(type);
        if (it == entries().end())
            continue;
        std::unique_ptr<Controller> instance = std::move(it->second.instance);
        entries().erase(it);
        if (instance) {
            instance->m_closed = true;
            instance->onClose();
        }
    }
}
