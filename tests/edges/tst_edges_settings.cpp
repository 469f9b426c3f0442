#include "gallery.h"
#include "test_paths.h"
#include "x_desktop.h"

#include "util/app_settings.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every service address the program needs, as a deployment gives them.
QByteArray completeFile(const QString &api = QStringLiteral("https://api.school.test")) {
    return QStringLiteral(R"({"apiBaseUrl": "%1", "webBaseUrl": "https://www.school.test/web",
                           "serviceWebUrl": "https://www.school.test", "softphoneServerHost": "sip.school.test"})")
        .arg(api)
        .toUtf8();
}

QByteArray without(const char *key) {
    QByteArray json = completeFile();
    json.replace(QByteArray("\"") + key + "\"", QByteArray("\"unused-") + key + "\"");
    return json;
}

} // namespace

// A settings file the program cannot work with (an address over plain http, a service address
// missing, a file that cannot be read) stops the start: the program says why on the console and
// in a window, starts nothing, and ends with 1 once that window is closed.
class TstEdgesSettings : public QObject {
    Q_OBJECT
private:
    QTemporaryDir home;
    XDesktop desktop;

    QString write(const QString &name, const QByteArray &json) {
        QFile file(home.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size())
            return {};
        return file.fileName();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(home.isValid()); }

    void whyTheFileCannotServe_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("named");
        QTest::newRow("complete") << completeFile() << QString();
        QTest::newRow("API over http")
            << completeFile(QStringLiteral("http://api.school.test")) << "apiBaseUrl";
        QTest::newRow("no API address") << without("apiBaseUrl") << "apiBaseUrl";
        QTest::newRow("no web address") << without("webBaseUrl") << "webBaseUrl";
        QTest::newRow("no sound and picture address") << without("serviceWebUrl") << "serviceWebUrl";
        QTest::newRow("no softphone server") << without("softphoneServerHost") << "softphoneServerHost";
        QTest::newRow("an address that is a number")
            << QByteArray(completeFile()).replace("\"https://api.school.test\"", "5") << "apiBaseUrl";
        QTest::newRow("a blank address")
            << QByteArray(completeFile()).replace("\"sip.school.test\"", "\"  \"") << "softphoneServerHost";
        QTest::newRow("not JSON") << QByteArray("{apiBaseUrl: ") << "JSON";
        QTest::newRow("empty") << QByteArray() << "JSON";
    }
    void whyTheFileCannotServe() {
        QFETCH(QByteArray, json);
        QFETCH(QString, named);
        const QString reason = AppSettings::fromJson(json).unusableReason();
        if (named.isEmpty())
            QCOMPARE(reason, QString());
        else
            QVERIFY2(reason.contains(named), qPrintable(reason));
    }

    void aFileThatCannotBeReadCannotServe() {
        const QString reason =
            AppSettings::fromFile(home.filePath(QStringLiteral("missing.json"))).unusableReason();
        QVERIFY2(reason.startsWith(QStringLiteral("cannot read ")), qPrintable(reason));
    }

    void theProgramSaysWhyAndStops_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("named");
        QTest::newRow("API over http")
            << completeFile(QStringLiteral("http://127.0.0.1:1")) << "\"apiBaseUrl\"";
        QTest::newRow("a service address missing") << without("webBaseUrl") << "\"webBaseUrl\"";
    }
    void theProgramSaysWhyAndStops() {
        QFETCH(QByteArray, json);
        QFETCH(QString, named);
        if (desktop.display().isEmpty()) {
            const QString up = desktop.start(home.path());
            QVERIFY2(up.isEmpty(), qPrintable(up));
        }
        const QString file = write(QStringLiteral("marvik.json"), json);
        QVERIFY(!file.isEmpty());
        QProcessEnvironment env = desktop.environment();
        env.insert(QStringLiteral("MARVIK_CONFIG"), file);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(marvik::test::binaryDir() + QStringLiteral("/marvik"));
        QVERIFY(program.waitForStarted(10000));

        std::optional<XDesktop::Window> box;
        QVERIFY2(
            QTest::qWaitFor([&] { return (box = desktop.shownWindow(QStringLiteral("Marvik"))).has_value(); },
                            30000),
            "no window says why");
        const QString console = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(console.contains(QStringLiteral("cannot start with the settings file ") + file) &&
                     console.contains(named),
                 qPrintable(console));
        QVERIFY(!desktop.shownWindow(QStringLiteral("marvik"), {324, 720})); // nothing of the program
        QDir().mkpath(gallery::directory());
        QVERIFY(desktop.shot(*box).save(gallery::directory() + QStringLiteral("/edges_settings_refused_") +
                                        QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') +
                                        QStringLiteral("_x.png")));

        desktop.keys(*box, {QStringLiteral("Return")});
        QVERIFY2(program.waitForFinished(20000), "the program did not end when its window closed");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
    }
};

QTEST_GUILESS_MAIN(TstEdgesSettings)
#include "tst_edges_settings.moc"
