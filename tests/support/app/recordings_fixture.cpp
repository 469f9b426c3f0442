/*
 * Signs in to the seeded server while the members are being built, then points the shared
 * recording players at the test CA and the downloads at a temporary folder. The destructor gives
 * the players up before the pages close. The helpers send mouse events straight to a seek bar and
 * build file addresses on the server.
 */
#include "recordings_fixture.h"

namespace {

// Runs from the constructor's initializer list, after api is built. A sign-in whose requests do
// not settle counts as failed, even when a user came back.
std::optional<marvik::data::ResultUser> signedIn(ApiFixture &api, const marvik::sandbox::SeedOptions &seed) {
    api.server->enableSeededData(seed);
    std::optional<marvik::data::ResultUser> user = api.signIn(seed);
    if (!api.settle())
        return std::nullopt;
    return user;
}

} // namespace

RecordingsFixture::RecordingsFixture(const TestCa &ca, marvik::sandbox::SeedOptions seed)
    : api(ca, true), user(signedIn(api, seed)) {
    // On failure QVERIFY returns from the constructor, so the lines below do not dereference a
    // missing user.
    QVERIFY(user && user->resultData && user->resultData->user);
    // A line without a number is stored as -1.
    api.preference->setCurrentUserSeq(user->resultData->user->userLineList->first().userLineSeq.value_or(-1));
    RecordingPlayers::instance().setFactory(marvik::platform::QtAudioPlayer::factory(testCaOnly(ca)));
    folders->downloadsPath = downloads.path();
}

RecordingsFixture::~RecordingsFixture() {
    RecordingPlayers::instance().releaseAll();
    RecordingPlayers::instance().setFactory({});
    navigator.popUntilFirst();
}

QSslConfiguration RecordingsFixture::testCaOnly(const TestCa &ca) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Replaces the default CA list rather than adding to it, so certificates from public CAs are
    // refused.
    tls.setCaCertificates(QSslCertificate::fromPath(ca.caCertPath()));
    return tls;
}

void RecordingsFixture::pressAndRelease(QSlider *bar, double fraction, std::optional<double> dragFrom,
                                        const std::function<void()> &whileHeld) {
    // On a bar 200 wide, a fraction of 0.25 is x 50, at half its height.
    const auto at = [bar](double f) { return QPointF(bar->width() * f, bar->height() / 2.0); };
    const auto send = [bar](QEvent::Type type, QPointF pos, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, bar->mapToGlobal(pos), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(bar, &event);
    };
    const QPointF end = at(fraction);
    send(QEvent::MouseButtonPress, dragFrom ? at(*dragFrom) : end, Qt::LeftButton);
    if (dragFrom) {
        // The halfway stop makes the drag more than one jump: from 0.2 to 0.8 on a bar 100 wide,
        // the press is at 20, the moves at 50 and 80, the release at 80.
        send(QEvent::MouseMove, (at(*dragFrom) + end) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, end, Qt::LeftButton);
    }
    // Runs with the button still down, so a test can look at the bar before the release takes
    // effect.
    if (whileHeld)
        whileHeld();
    send(QEvent::MouseButtonRelease, end, Qt::NoButton);
}

QUrl RecordingsFixture::fileUrl(const QString &name) const {
    // The leading slash replaces any path in the base address, keeping its host and port.
    return api.server->baseUrl().resolved(QUrl(QStringLiteral("/files/") + name));
}
