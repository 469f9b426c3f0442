/*
 * Keeps a count of minutes without mouse use and reports it when the application asks over the
 * method channel. The timer adds to the count; the application-wide event filter and the optional
 * idle source set it back to zero. In the other direction, text goes out as a call after being cut
 * to the byte limit.
 */
#include "runner/bridge_host.h"

#include "runner/idle_source.h"
#include "runner/utf8_cut.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

using marvik::platform::MethodCall;
using marvik::platform::MethodResult;

BridgeHost::BridgeHost(QWidget *window, std::unique_ptr<marvik::platform::MethodChannel> channel, int tickMs,
                       QObject *parent)
    : QObject(parent), m_window(window), m_channel(std::move(channel)) {
    m_channel->setMethodCallHandler([this](const MethodCall &call, std::unique_ptr<MethodResult> result) {
        handleCall(call, std::move(result));
    });
    connect(&m_tick, &QTimer::timeout, this, &BridgeHost::addIdleMinute);
    m_tick.start(tickMs);
    QCoreApplication::instance()->installEventFilter(this);
}

BridgeHost::~BridgeHost() {
    // The application object may be destroyed first, so the filter is removed only while one
    // exists.
    if (auto *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // The handler captures this, so it is cleared before the members go.
    m_channel->setMethodCallHandler({});
}

bool BridgeHost::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::HoverMove:
        m_idleMinutes.storeRelaxed(0);
        break;
    default:
        break;
    }
    // The base returns false, so events are only observed and still reach their receivers.
    return QObject::eventFilter(watched, event);
}

void BridgeHost::handleCall(const MethodCall &call, std::unique_ptr<MethodResult> result) {
    if (call.method == QLatin1String("getStandbyCheck")) {
        result->success(QString::number(idleMinutes()));
        return;
    }
    if (call.method == QLatin1String("SetNewMsg"))
        bringToFront();
    // "SetNewMsg" and unknown methods are never answered: the result goes unanswered here, and
    // the application never waits for it.
}

void BridgeHost::invokeSetCalling(const QString &text) {
    // The copy-data text of the Windows host: at most 259 bytes, never half a character.
    const QByteArray bytes = text.toUtf8();
    // With 258 ASCII bytes and then a two-byte character, the byte at index 259 is a continuation
    // byte, so keep falls to 258.
    const auto keep = marvik::runner::utf8CutLength(bytes.constData(), std::size_t(bytes.size()),
                                                    marvik::runner::copyDataTextLimit);
    m_channel->invokeMethod(QStringLiteral("SetCalling"), QString::fromUtf8(bytes.left(qsizetype(keep))));
}

void BridgeHost::setIdleSource(std::unique_ptr<IdleSource> source) {
    m_idleSource = std::move(source);
    if (m_idleSource)
        connect(m_idleSource.get(), &IdleSource::mouseActivity, this,
                [this] { m_idleMinutes.storeRelaxed(0); });
}

void BridgeHost::bringToFront() {
    if (!m_window)
        return;
    // show() alone would leave a minimised window minimised.
    if (m_window->isMinimized())
        m_window->showNormal();
    else
        m_window->show();
    m_window->raise();
    m_window->activateWindow();
}
