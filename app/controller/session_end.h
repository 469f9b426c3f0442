#pragma once

#include "core/get.h"

#include <typeindex>

// The one step that ends a signed-in teacher's session: late replies of the session are dropped
// and every controller holding her data leaves the locator, so the next sign-in starts empty.
// Controllers of teacher data say so once, where they are registered: SessionEnd::holdsTeacherData<T>().
class SessionEnd {
public:
    template <typename T> static void holdsTeacherData() {
        static_assert(std::is_base_of_v<Controller, T>);
        addType(typeid(T));
    }

    // Removes the registered teacher-data controllers (never creating one), ends the session of
    // the REST client and takes the unread dot off the home screen's bar.
    static void run();

private:
    static void addType(std::type_index type);
};
