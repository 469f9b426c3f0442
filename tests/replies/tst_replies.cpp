#include "api_fixture.h"
#include "list_replies.h"
#include "process_memory.h"

#include "main.h"
#include "platform/bridge_channel.h"
#include "platform/method_channel.h"
#include "ui/softphone/network_image_cache.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <ctime>

using marvik::sandbox::Reply;

extern "C" int marvik_app_main(const marvik::platform::HostServices *host, int argc, const char *const *argv);

namespace {

const QString listPath = QStringLiteral("/message/list/101");
const QString versionPath = QStringLiteral("/app/version/windows");

QByteArray png(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Replies, pictures and start-up settings that the program does not control: reading costs
// time linear in the reply, every request ends by its deadline, pictures are capped while they
// arrive and their cache is bounded, and a settings file with plain-http service addresses is
// refused, on the console and in a window.
class TstReplies : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TestCa> ca;
    std::unique_ptr<ApiFixture> f;

    // Milliseconds of the process's CPU from the request to the success callback, which must see
    // records rows. CPU, not wall time: a loaded machine delays the reader without making it
    // costlier, and what is checked is the cost.
    qint64 readList(const QByteArray &body, int records) {
        f->server->script("GET", listPath, Reply::json(body));
        int rows = -1;
        bool failed = false;
        const std::clock_t start = std::clock();
        f->api->getMessageList(
            [&](const marvik::data::ResultMessage &page) {
                rows =
                    page.resultData && page.resultData->content ? int(page.resultData->content->size()) : 0;
            },
            1, QString(), 100, [&] { failed = true; });
        if (!QTest::qWaitFor([&] { return rows >= 0 || failed; }, 120000))
            return -1;
        const qint64 ms = qint64(std::clock() - start) * 1000 / CLOCKS_PER_SEC;
        return rows == records ? ms : -1;
    }

    // The least of three reads: other work only ever adds to a read's cost.
    qint64 leastRead(int records) {
        const QByteArray body = list_replies::messageList(records);
        QList<qint64> times;
        for (int i = 0; i < 3; ++i)
            times << readList(body, records);
        std::sort(times.begin(), times.end());
        return times.first();
    }

    void setDeadline(int ms) {
        AppSettings settings = AppSettings::current();
        settings.requestDeadlineMs = ms;
        AppSettings::setCurrent(settings);
    }

    // Loads url through the picture cache; true once done ran, picture set to what it gave.
    bool loadPicture(const QUrl &url, QPixmap *picture, int timeoutMs = 30000) {
        bool done = false;
        QObject context;
        NetworkImageCache::instance().load(url, &context, [&](const QPixmap &p) {
            *picture = p;
            done = true;
        });
        return QTest::qWaitFor([&] { return done; }, timeoutMs);
    }

private Q_SLOTS:
    void initTestCase() {
        ca = TestCa::create();
        QVERIFY(ca);
    }
    void init() {
        f = std::make_unique<ApiFixture>(*ca);
        NetworkImageCache::instance().clear();
        // The cost of reading is measured on replies of far more values than a real one may hold.
        AppSettings settings = AppSettings::current();
        settings.replyMaxValues = 1000000;
        AppSettings::setCurrent(settings);
    }
    void cleanup() {
        NetworkImageCache::instance().clear();
        f.reset();
    }

    // Four times the records cost about four times the time; a reader quadratic in the records
    // would need sixteen. Both sizes of a row lie past 40k records, where the records stop fitting
    // in a core's caches: across that point a linear reader's cost per record rises by half again,
    // and more when other processes share the memory (10k and 40k once came out 11 and 326 ms).
    void readingGrowsLinearly_data() {
        QTest::addColumn<int>("records");
        QTest::newRow("40k and 160k") << 40000;
        QTest::newRow("50k and 200k") << 50000;
    }
    void readingGrowsLinearly() {
        QFETCH(int, records);
        const qint64 small = leastRead(records);
        const qint64 large = leastRead(4 * records);
        QVERIFY2(small >= 0 && large >= 0, "a list reply was not read");
        QVERIFY2(large <= 6 * small + 250, qPrintable(QStringLiteral("%1 records: %2 ms, %3 records: %4 ms")
                                                          .arg(records)
                                                          .arg(small)
                                                          .arg(4 * records)
                                                          .arg(large)));
    }

    // 200,000 records (1.6 MB) in well under the half minute a quadratic reader spends on them.
    void twoHundredThousandRecordsAreReadPromptly() {
        const QByteArray body = list_replies::messageList(200000);
        QVERIFY(body.size() > 1500000);
        const qint64 ms = readList(body, 200000);
        QVERIFY2(ms >= 0, "the reply was not read");
        QVERIFY2(ms < 10000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    }

    // Headers at once, then a byte a second: the request ends at its deadline like a time-out,
    // whatever its method, and its busy indicator closes.
    void tricklingBodyEndsAtTheDeadline_data() {
        QTest::addColumn<QByteArray>("method");
        QTest::newRow("GET") << QByteArray("GET");
        QTest::newRow("POST") << QByteArray("POST");
        QTest::newRow("DELETE") << QByteArray("DELETE");
    }
    void tricklingBodyEndsAtTheDeadline() {
        QFETCH(QByteArray, method);
        constexpr int deadlineMs = 1500;
        setDeadline(deadlineMs);
        Reply trickle = Reply::envelope(QStringLiteral("000"), QStringLiteral("성공"));
        trickle.pieces = int(trickle.body.size());
        trickle.pieceInterval = std::chrono::seconds(1);
        std::optional<ApiReply> failure;
        bool succeeded = false;
        QElapsedTimer timer;
        timer.start();
        if (method == "GET") {
            f->server->script("GET", versionPath, trickle);
            f->api->getVersion([&](const auto &) { succeeded = true; },
                               [&](const ApiReply &reply) { failure = reply; });
        } else if (method == "POST") {
            f->server->script("POST", QStringLiteral("/user/check-password"), trickle);
            f->api->cpost(
                QStringLiteral("/user/check-password"), QString(), true,
                [&](const ApiReply &) { succeeded = true; },
                RequestOptions{{}, true, [&](const ApiReply &reply) { failure = reply; }, {}});
        } else {
            f->server->script("DELETE", QStringLiteral("/contact/delete"), trickle);
            f->api->cdelete2(QStringLiteral("/contact/delete"), QStringLiteral("{}"), {},
                             [&](const ApiReply &) { succeeded = true; });
        }
        QCOMPARE(f->ui.openBusy.size(), 1);
        QVERIFY(f->settle(30000));
        // A coarse timer may fire up to 5 % early, and both clocks count whole milliseconds: one more
        // may go. Never later than the body's end.
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed >= deadlineMs * 95 / 100 - 1, QByteArray::number(elapsed).constData());
        QVERIFY(!succeeded);
        QVERIFY(f->ui.openBusy.isEmpty());
        QCOMPARE(f->ui.log(), QStringList{QStringLiteral("internal")});
        if (method != "DELETE") {
            QVERIFY(failure);
            QVERIFY(failure->isSubstitute());
            QCOMPARE(failure->object()->value("resultCode", std::string()), std::string("9999"));
        }
    }

    // A picture is refused as soon as it is known to be over 8 MiB, announced or not; the
    // program never holds much more than the cap of it.
    void hugePictureIsRefusedWhileItArrives_data() {
        QTest::addColumn<bool>("announced");
        QTest::newRow("announced length") << true;
        QTest::newRow("no length, read to the close") << false;
    }
    void hugePictureIsRefusedWhileItArrives() {
        QFETCH(bool, announced);
        Reply huge = Reply::text(png(16), "image/png");
        huge.fillerBytes = 300 * 1000 * 1000;
        huge.sendContentLength = announced;
        f->server->script("GET", QStringLiteral("/img/huge.png"), huge);
        QVERIFY2(process_memory::resetPeak(), "the peak of resident memory cannot be reset here");
        const qint64 before = process_memory::statusKiB("VmRSS");
        QPixmap picture(1, 1);
        QVERIFY(loadPicture(f->server->baseUrl().resolved(QUrl(QStringLiteral("/img/huge.png"))), &picture,
                            120000));
        const qint64 peak = process_memory::statusKiB("VmHWM");
        QVERIFY(picture.isNull());
#ifdef __SANITIZE_ADDRESS__
        // AddressSanitizer keeps freed blocks in quarantine: resident memory counts every byte
        // that ever arrived, so only the refusal is checked there.
        Q_UNUSED(peak);
        Q_UNUSED(before);
#else
        // Three times the cap: what it holds besides the cap (its buffers and Qt's) depends on
        // what the heap kept from earlier cases, and 16 to 21 MiB in all were seen. A body held
        // whole would be 300 MB.
        QVERIFY2(peak - before <= 3 * 8 * 1024,
                 qPrintable(QStringLiteral("resident memory grew by %1 KiB").arg(peak - before)));
#endif
    }

    // A small file that announces more pixels than the cap is never decoded whole: a picture whose
    // decoder scales while it reads is read smaller, any other over the cap is refused.
    void pictureOverThePixelCapIsNeverDecodedWhole_data() {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("png at the cap") << QByteArray("PNG") << QSize(4096, 4096) << QSize(4096, 4096);
        QTest::newRow("colour png one row over")
            << QByteArray("RGB PNG") << QSize(4096, 4097) << QSize(4095, 4096);
        // Black and white: its decoder builds it whole in colour before it scales.
        QTest::newRow("png of 100 megapixels") << QByteArray("PNG") << QSize(4096, 25000) << QSize();
        QTest::newRow("jpeg photo of 20 megapixels")
            << QByteArray("JPEG") << QSize(5000, 4000) << QSize(4096, 3276);
        // Its decoder builds it whole: over 16 megapixels it is not read.
        QTest::newRow("bmp of 17 megapixels") << QByteArray("BMP") << QSize(4100, 4100) << QSize();
    }
    void pictureOverThePixelCapIsNeverDecodedWhole() {
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QFETCH(QSize, shown);
        const QImage::Format kind = format == "JPEG"      ? QImage::Format_Grayscale8
                                    : format == "RGB PNG" ? QImage::Format_RGB32
                                                          : QImage::Format_Mono;
        if (format == "RGB PNG")
            format = "PNG";
        QImage image(size, kind);
        image.fill(1);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&buffer, format.constData()));
        image = QImage();
        QVERIFY(bytes.size() < NetworkImageCache::maxPictureBytes);
        f->server->script("GET", QStringLiteral("/img/tall"),
                          Reply::text(bytes, "image/" + format.toLower()));
        QPixmap picture(1, 1);
        QVERIFY(loadPicture(f->server->baseUrl().resolved(QUrl(QStringLiteral("/img/tall"))), &picture));
        QCOMPARE(picture.isNull(), shown.isEmpty());
        if (!shown.isEmpty())
            QCOMPARE(picture.size(), shown);
    }

    // Sixteen decoded pictures of 4 MiB fill the 64 MiB cache; a seventeenth drops the one used
    // least recently, and only that one is fetched again.
    void pictureCacheDropsTheLeastRecentlyUsed() {
        const QByteArray bytes = png(1024);
        auto url = [this](int i) {
            return f->server->baseUrl().resolved(QUrl(QStringLiteral("/img/%1.png").arg(i)));
        };
        for (int i = 0; i <= 16; ++i)
            f->server->script("GET", QStringLiteral("/img/%1.png").arg(i), Reply::text(bytes, "image/png"));
        QPixmap picture;
        for (int i = 0; i < 16; ++i) {
            QVERIFY(loadPicture(url(i), &picture));
            QCOMPARE(picture.size(), QSize(1024, 1024));
        }
        QVERIFY(NetworkImageCache::instance().cachedBytes() <= NetworkImageCache::maxCachedBytes);
        QVERIFY(loadPicture(url(0), &picture)); // now the most recently used
        QVERIFY(loadPicture(url(16), &picture));
        QVERIFY(NetworkImageCache::instance().cachedBytes() <= NetworkImageCache::maxCachedBytes);
        f->server->clearRequests();
        QVERIFY(loadPicture(url(0), &picture));
        QVERIFY(loadPicture(url(16), &picture));
        QVERIFY(loadPicture(url(2), &picture));
        QCOMPARE(f->server->requests().size(), 0);
        QVERIFY(loadPicture(url(1), &picture));
        QCOMPARE(f->server->requests().size(), 1);
        QCOMPARE(picture.size(), QSize(1024, 1024));
    }

    // The module does not start on service addresses that are not https, and says why.
    void plainHttpAddressesStopTheStart_data() {
        QTest::addColumn<QString>("api");
        QTest::addColumn<QString>("web");
        QTest::addColumn<QString>("named");
        QTest::newRow("api") << "http://api.marvik.test"
                             << "https://www.marvik.test/web"
                             << "apiBaseUrl";
        QTest::newRow("web") << "https://api.marvik.test"
                             << "http://www.marvik.test/web"
                             << "webBaseUrl";
        QTest::newRow("no scheme") << "api.marvik.test"
                                   << "https://www.marvik.test/web"
                                   << "apiBaseUrl";
    }
    void plainHttpAddressesStopTheStart() {
        QFETCH(QString, api);
        QFETCH(QString, web);
        QFETCH(QString, named);
        AppSettings settings;
        settings.apiBaseUrl = api;
        settings.webBaseUrl = web;
        AppSettings::setCurrent(settings);
        QWidget window;
        auto [hostEnd, appEnd] =
            marvik::platform::MethodChannel::createPair(marvik::platform::bridgeChannelName);
        const marvik::platform::HostServices services{&window, appEnd.get()};
        QTest::ignoreMessage(QtCriticalMsg,
                             QRegularExpression(QStringLiteral("^marvik: cannot start with the settings file "
                                                               ".* - \"%1\" .* https")
                                                    .arg(named)));
        QCOMPARE(marvik_app_main(&services, 0, nullptr), 0);
        QVERIFY(!rootScreen());
        QVERIFY(window.isHidden());
        // Said in a window of its own as well, whose closing would end the program.
        QMessageBox *box = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("settingsRefused"))
                box = qobject_cast<QMessageBox *>(w);
        QVERIFY(box && box->isVisible());
        QVERIFY2(box->text().contains(QLatin1Char('"') + named + QLatin1Char('"')), qPrintable(box->text()));
        QObject::disconnect(box, &QObject::destroyed, nullptr, nullptr);
        delete box;
    }
};

QTEST_MAIN(TstReplies)
#include "tst_replies.moc"
