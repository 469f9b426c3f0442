#pragma once

#include <QObject>

// State holder of a screen or a service; its life cycle is driven by Get.
class Controller : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // At registration.
    virtual void onInit() {}
    // One event-loop turn after registration, once the first frame is on screen.
    virtual void onReady() {}
    // At removal, before deletion.
    virtual void onClose() {}

    bool isClosed() const { return m_closed; }

private:
    friend class Get;
    bool m_closed = false;
};
