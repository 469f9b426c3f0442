#include "gallery.h"

#include "controller/intro_controller.h"
#include "core/get.h"
#include "main.h"
#include "platform/window_control.h"
#include "ui/custom/custom_text.h"
#include "ui/dialog/common_popup.h"
#include "util/app_settings.h"
#include "util/preference.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

// The program's start-up, its real REST client and dialogs, with a service address nothing
// answers: the one failure shows as one popup, whether the stored sign-in reports it or, with
// nothing stored, the version check does.
class TstEdgesStart : public QObject {
    Q_OBJECT
private:
    static QStringList popupMessages(const QWidget &window) {
        QStringList messages;
        for (auto *popup : window.findChildren<CommonPopup *>())
            if (popup->isVisible())
                if (auto *text = popup->findChild<CustomText *>(QStringLiteral("popupMessage")))
                    messages << text->text();
        return messages;
    }

private Q_SLOTS:
    void onePopupWithoutAService_data() {
        QTest::addColumn<bool>("signInStored");
        QTest::newRow("stored sign-in") << true;
        QTest::newRow("nothing stored") << false;
    }
    void onePopupWithoutAService() {
        QFETCH(bool, signInStored);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A port nothing listens on: every request is refused at once.
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        AppSettings settings;
        settings.apiBaseUrl = QStringLiteral("https://127.0.0.1:%1").arg(port);
        AppSettings::setCurrent(settings);
        Preference prefs(dir.filePath(QStringLiteral("Marvik.ini")));
        Preference::setInstance(&prefs);
        if (signInStored) {
            prefs.setUserId(QStringLiteral("01012345678"));
            prefs.setUserPassword(QStringLiteral("sandbox1234"));
        }

        {
            QWidget window;
            marvik::platform::QtWindowControl control(&window);
            startApp(control, nullptr, {});
            QVERIFY(QTest::qWaitFor([] { return Get::existing<IntroController>() != nullptr; }, 10000));
            IntroController *intro = Get::existing<IntroController>();
            // The start has run its course: the version check, the buttons and, with a stored
            // sign-in, that sign-in and its failure.
            QVERIFY(QTest::qWaitFor(
                [&] {
                    return intro->showButtons() && !intro->signInUnderWay() &&
                           !popupMessages(window).isEmpty();
                },
                20000));
            for (int i = 0; i < 3; ++i)
                QCoreApplication::processEvents(); // posted popups show
            QCOMPARE(popupMessages(window), QStringList{QStringLiteral("내부 오류가 발생하였습니다.")});
            QVERIFY(gallery::save(&window, signInStored
                                               ? QStringLiteral("edges_start_without_service_signed_in")
                                               : QStringLiteral("edges_start_without_service")));
            Get::reset();
        }
        Preference::setInstance(nullptr);
        AppSettings::setCurrent(AppSettings());
    }
};

QTEST_MAIN(TstEdgesStart)
#include "tst_edges_start.moc"
