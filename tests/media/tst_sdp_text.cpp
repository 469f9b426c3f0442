#include "media/sdp_text.h"

#include <QTest>

class TestSdpText : public QObject {
    Q_OBJECT
};

QTEST_GUILESS_MAIN(TestSdpText)
#include "tst_sdp_text.moc"
