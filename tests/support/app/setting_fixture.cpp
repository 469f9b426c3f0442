#include "setting_fixture.h"

SettingFixture::SettingFixture(const TestCa &ca, bool realUi) : api(ca, realUi) {
    api.server->enableSeededData(seed);
}

SettingFixture::~SettingFixture() {
    Get::reset();
}

bool SettingFixture::signIn(bool withTab) {
    if (!api.signIn(seed) || !api.settle())
        return false;
    if (!withTab)
        return true;
    tab();
    return api.server->waitForRequests(int(api.server->requests().size()) + 1) && api.settle();
}

SoftphoneController *SettingFixture::addEngine() {
    SoftphoneServices services;
    auto agentDouble = std::make_unique<ScriptedUserAgent>();
    // services takes the double over, so this plain pointer must not be used once the engine has
    // freed it.
    agent = agentDouble.get();
    services.agent = std::move(agentDouble);
    services.server = std::make_unique<RecordingServer>();
    services.players = players.factory();
    services.neighbours = std::make_unique<RecordingNeighbours>(&neighbourLog);
    return Get::put<SoftphoneController>(std::make_unique<SoftphoneController>(std::move(services)));
}

bool SettingFixture::load(bool reRegister) {
    // When the wait ends, exactly one more settings request must be there: 2 before needs 3 after,
    // so two counted by then give false.
    const qsizetype before = api.server->requestsTo(QStringLiteral("/call/setting")).size();
    tab()->loadData(reRegister);
    return api.server->waitForRequests(int(api.server->requests().size()) + 1) &&
           api.server->requestsTo(QStringLiteral("/call/setting")).size() == before + 1 && api.settle();
}

QVariant SettingFixture::stored(const QString &key) const {
    QSettings raw(api.dir.filePath(QStringLiteral("Marvik.ini")), QSettings::IniFormat);
    return raw.value(key);
}
