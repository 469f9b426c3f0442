/*
 * Checks SodiumSecretBox together with the key file it keeps on disk. Sealing makes or replaces
 * the key file when needed, while opening only reads it, so the tests seal first and then open, at
 * times through a second box on the same path. Failure to open shows as an empty optional. The
 * file's size and mode are checked after these steps.
 */
#include "platform/secret_box.h"

#include <QtTest>

#include <sys/stat.h>

namespace {

// Returns 0 when the file is missing, which cannot be mistaken for the expected 0600.
mode_t modeOf(const QString &path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : mode_t(0);
}

} // namespace

using marvik::platform::SodiumSecretBox;

class TestSecretBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void sealOpensBackAndHidesThePlainText();
    void openingMakesNoKey();
    void damagedSealedFormsDoNotOpen_data();
    void damagedSealedFormsDoNotOpen();
    void keyFileRulesAreKept();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The nested folder does not exist at first, so sealing must create it along with the key.
    QString keyPath() const { return m_dir->filePath(QStringLiteral("nested/Marvik.key")); }
};

void TestSecretBox::init() {
    m_dir = std::make_unique<QTemporaryDir>();
}

void TestSecretBox::sealOpensBackAndHidesThePlainText() {
    SodiumSecretBox box(keyPath());
    const QByteArray plain = QByteArrayLiteral("pass word,{}\"");
    const auto a = box.seal(plain);
    const auto b = box.seal(plain);
    QVERIFY(a && b);
    QVERIFY(*a != *b); // a fresh nonce each time
    QVERIFY(!a->contains(plain));
    QCOMPARE(box.open(*a), std::optional<QByteArray>(plain));
    // A second box has only the key file in common with the first, so the key must have been
    // saved.
    QCOMPARE(SodiumSecretBox(keyPath()).open(*b), std::optional<QByteArray>(plain));
    // Sealed empty text opens as an optional that holds empty bytes, which differs from the empty
    // optional of a failure.
    QCOMPARE(box.open(*box.seal(QByteArray())), std::optional<QByteArray>(QByteArray()));
    QCOMPARE(modeOf(keyPath()), mode_t(0600));
}

void TestSecretBox::openingMakesNoKey() {
    SodiumSecretBox box(keyPath());
    QVERIFY(!box.open(QByteArray(64, '\1')));
    // A failed open leaves no file behind: a key made at that point could not fit anything sealed
    // earlier.
    QVERIFY(!QFile::exists(keyPath()));
}

void TestSecretBox::damagedSealedFormsDoNotOpen_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("empty") << "empty";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("other version") << "version";
    QTest::newRow("bit flipped") << "flip";
    QTest::newRow("other key") << "otherkey";
}

void TestSecretBox::damagedSealedFormsDoNotOpen() {
    QFETCH(QString, damage);
    SodiumSecretBox box(keyPath());
    QByteArray sealed = *box.seal(QByteArrayLiteral("secret"));
    // Byte 0 holds the version. The flip uses XOR, so byte 30 always changes while the length
    // stays the same; the sealed form must therefore be longer than 30 bytes.
    if (damage == QLatin1String("empty"))
        sealed.clear();
    else if (damage == QLatin1String("truncated"))
        sealed.chop(1);
    else if (damage == QLatin1String("version"))
        sealed[0] = 2;
    else if (damage == QLatin1String("flip"))
        sealed[30] = char(sealed.at(30) ^ 0x40);
    if (damage == QLatin1String("otherkey"))
        QVERIFY(!SodiumSecretBox(m_dir->filePath(QStringLiteral("other.key"))).open(sealed));
    else
        QVERIFY(!box.open(sealed));
}

void TestSecretBox::keyFileRulesAreKept() {
    // A damaged key file is replaced by a fresh key of the right size and mode.
    QDir().mkpath(QFileInfo(keyPath()).absolutePath());
    {
        // The block closes the file, so its five bytes and the widened mode are on disk before the
        // box looks at them.
        QFile f(keyPath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("short");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }
    SodiumSecretBox box(keyPath());
    QVERIFY(box.seal(QByteArrayLiteral("x")));
    QCOMPARE(QFileInfo(keyPath()).size(), 32);
    QCOMPARE(modeOf(keyPath()), mode_t(0600));

    // A good key file whose mode was widened is narrowed again when it is read.
    QVERIFY(QFile::setPermissions(keyPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                 QFile::ReadOther));
    const QByteArray sealed = *box.seal(QByteArrayLiteral("y"));
    // A new box has no key in memory and must read the file, which is the moment the mode is
    // narrowed.
    SodiumSecretBox again(keyPath());
    QCOMPARE(again.open(sealed), std::optional<QByteArray>(QByteArrayLiteral("y")));
    QCOMPARE(modeOf(keyPath()), mode_t(0600));
}

QTEST_GUILESS_MAIN(TestSecretBox)
#include "tst_secret_box.moc"
