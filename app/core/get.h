#pragma once

#include "core/controller.h"

#include <QPointer>

#include <concepts>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

// Process-wide service locator keyed by type.
// put() is find-or-create: a type already registered keeps its instance and the new one is
// discarded without onInit. lazyPut() registers a factory run by the first find() or put().
class Get {
public:
    using Factory = std::function<Controller *()>;

    template <typename T> static T *put(std::unique_ptr<T> instance) {
        static_assert(std::is_base_of_v<Controller, T>);
        return static_cast<T *>(registerInstance(typeid(T), std::move(instance)));
    }

    // The factory runs only when T is not registered yet.
    template <typename T, typename Make>
    requires std::invocable<Make>
    static T *put(Make &&make) {
        static_assert(std::is_base_of_v<Controller, T>);
        if (Controller *existing = instanceOrCreate(typeid(T)))
            return static_cast<T *>(existing);
        return put<T>(std::unique_ptr<T>(toRaw<T>(make())));
    }

    template <typename T> static T *put() {
        return put<T>([] { return std::make_unique<T>(); });
    }

    // Returns whether the factory was registered (false when T already is).
    template <typename T, typename Make>
    requires std::invocable<Make>
    static bool lazyPut(Make &&make) {
        static_assert(std::is_base_of_v<Controller, T>);
        return registerFactory(
            typeid(T), [m = std::forward<Make>(make)]() mutable -> Controller * { return toRaw<T>(m()); });
    }

    // The registered instance, creating a lazily registered one; nullptr when T is unknown.
    template <typename T> static T *find() { return static_cast<T *>(instanceOrCreate(typeid(T))); }

    // The created instance, never creating one.
    template <typename T> static T *existing() { return static_cast<T *>(createdInstance(typeid(T))); }

    // True for created and lazily registered types; never creates.
    template <typename T> static bool isRegistered() { return contains(typeid(T)); }

    // Runs onClose and deletes the instance (or drops the factory). False when T is unknown.
    template <typename T> static bool remove() { return removeType(typeid(T)); }

    static bool removeType(std::type_index type);
    // Removes type only while it still holds this instance (a newer registration is kept).
    static bool removeInstance(std::type_index type, const Controller *instance);
    // Removes everything, last registered first (at application exit and between tests).
    static void reset();

private:
    struct Entry {
        std::unique_ptr<Controller> instance;
        Factory factory;
        quint64 order = 0;
    };

    template <typename T, typename R> static T *toRaw(R &&made) {
        if constexpr (std::is_pointer_v<std::decay_t<R>>)
            return made;
        else
            return made.release();
    }

    static Controller *registerInstance(std::type_index type, std::unique_ptr<Controller> instance);
    static bool registerFactory(std::type_index type, Factory factory);
    static Controller *instanceOrCreate(std::type_index type);
    static Controller *createdInstance(std::type_index type);
    static bool contains(std::type_index type);
    static void start(Controller *instance);
    static std::unordered_map<std::type_index, Entry> &entries();
};
