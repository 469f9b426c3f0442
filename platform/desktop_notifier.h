#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

namespace marvik::platform {

struct DesktopNotice {
    QString id; // a later notice with the same id replaces the earlier one
    QString title;
    QString text;        // shown as plain text
    QString imagePath;   // an absolute local image path, or empty
    QVariantMap payload; // handed to the click handler
    QString launchArgument;
};

// Desktop notices whose click reaches the application with the notice's payload.
class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(const QVariantMap &payload)>;

    explicit DesktopNotifier(QString appId, QObject *parent = nullptr);

    // The application id the desktop files the notices under.
    QString appId() const { return m_appId; }

    // False when no way to show a notice exists here.
    virtual bool show(const DesktopNotice &notice) = 0;

    // Replaces any earlier handler; it never runs once context is gone (a null
    // context removes the handler).
    void setClickHandler(QObject *context, ClickHandler handler);

Q_SIGNALS:
    void clicked(const QVariantMap &payload);

protected:
    // Called by implementations when the user clicks a notice.
    void deliverClick(const QVariantMap &payload);

private:
    QString m_appId;
    QPointer<QObject> m_context;
    ClickHandler m_handler;
};

} // namespace marvik::platform
