/*
 * Runs Preference against INI files in a temporary folder that is new for every test. The helpers
 * supply the data: setEveryKey fills a store, defaults lists what an unset key must return, and
 * formsOf spells a secret in several encodings to search for on disk. Tests that look at or edit
 * the file first end the store's scope, then open a second store on the same path, so values must
 * travel through the file. The key file beside the INI file is checked and damaged in the same
 * way.
 */
#include "platform/secret_box.h"
#include "util/preference.h"

#include <QtTest>

#include <sys/stat.h>

#include <functional>

namespace {

// The three secrets mix spaces, commas, braces, quotes and Base64 symbols, which INI escaping or
// an encoding step would alter if it did not undo them exactly. This one adds text outside ASCII.
const QString kPassword = QStringLiteral("p ass,{}\"word 비밀+/=");
const QString kToken = QStringLiteral("Bearer eyJhbGciOi.J9+/=tok en");
const QString kSipPassword = QStringLiteral("s ip,{}\" pw+/=");

// QJsonObject keeps its keys sorted, so every call yields the same text. The tests rely on that
// when they compare the stored value with a second call.
QString sipAccountJson() {
    QJsonObject o;
    o.insert(QStringLiteral("uuid"), QStringLiteral("uuid-1"));
    o.insert(QStringLiteral("softphone_number"), QStringLiteral("07012345678"));
    o.insert(QStringLiteral("softphone_password"), kSipPassword);
    o.insert(QStringLiteral("wss_url"), QStringLiteral("wss://sip.example.invalid:15568/ws"));
    o.insert(QStringLiteral("sip_uri"), QStringLiteral("sip.example.invalid"));
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Every way a secret could end up readable in the INI file.
QList<QByteArray> formsOf(const QString &secret, const QString &scratchDir) {
    const QByteArray utf8 = secret.toUtf8();
    // The URL form of Base64 writes "-" and "_" for "+" and "/", so it needs a search of its own.
    QList<QByteArray> forms{utf8, utf8.toBase64(), utf8.toBase64(QByteArray::Base64UrlEncoding),
                            QUrl::toPercentEncoding(secret), utf8.toHex()};
    // QSettings' own escaping of the clear value.
    const QString scratch = scratchDir + QStringLiteral("/scratch.ini");
    {
        // The inner block matters: QSettings writes its changes out when destroyed, so the file is
        // complete before it is read below.
        QSettings ini(scratch, QSettings::IniFormat);
        ini.setValue(QStringLiteral("v"), secret);
    }
    QFile file(scratch);
    file.open(QIODevice::ReadOnly);
    const QByteArray all = file.readAll();
    // The scratch file holds the single key "v"; what follows "v=" is the value as QSettings
    // escapes it, quotes included if it adds them.
    const qsizetype at = all.indexOf("v=");
    forms.append(all.mid(at + 2).trimmed());
    file.remove();
    return forms;
}

// A file that cannot be opened gives empty bytes, the same as an empty file, so a check that
// something is absent should be paired with one that something is present.
QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One expectation on an unset key. QVariant lets text, numbers and flags share a list, and key
// serves only as the message when a comparison fails.
struct Default {
    const char *key;
    std::function<QVariant(const Preference &)> get;
    QVariant expected;
};

// The font size of 14 holds only while no font scale is set. Keys that are written but not read
// back through a getter here, such as push_data, are left out; the clear test looks for their
// names in the file instead.
QList<Default> defaults() {
    return {
        {"user_id", [](const Preference &p) { return QVariant(p.getUserId()); }, QString()},
        {"user_password", [](const Preference &p) { return QVariant(p.getUserPassword()); }, QString()},
        {"auth_token", [](const Preference &p) { return QVariant(p.getAuthToken()); }, QString()},
        {"current_user_line", [](const Preference &p) { return QVariant(p.getCurrentUserLine()); },
         QString()},
        {"current_user_seq", [](const Preference &p) { return QVariant(p.getCurrentUserSeq()); }, qint64(-1)},
        {"expired_date", [](const Preference &p) { return QVariant(p.getExpiredDate()); }, QString()},
        {"class_info", [](const Preference &p) { return QVariant(p.getClassInfo()); }, QString()},
        {"display_number", [](const Preference &p) { return QVariant(p.getSendNumber()); }, QString()},
        {"softphone_data", [](const Preference &p) { return QVariant(p.getSoftPhoneData()); }, QString()},
        {"softphone_call", [](const Preference &p) { return QVariant(p.getSoftPhoneCall()); }, false},
        {"receive_sound", [](const Preference &p) { return QVariant(p.getReceiveSound()); }, true},
        {"fcm_token", [](const Preference &p) { return QVariant(p.getFcmToken()); }, QString()},
        {"group_name", [](const Preference &p) { return QVariant(p.getGroupName()); },
         QStringLiteral("전체")},
        {"group_seq", [](const Preference &p) { return QVariant(p.getGroupSeq()); }, qint64(0)},
        {"font_size", [](const Preference &p) { return QVariant(p.getFontSize()); }, 14.0},
    };
}

// Each value differs from its default, for instance 42 against -1 and 18.5 against 14, so a later
// return to the defaults shows that clear() did the work. softphone_call is not set here. A
// failing QVERIFY leaves only this helper: the calling test runs on, though it is marked as
// failed.
void setEveryKey(Preference &p) {
    QVERIFY(p.setUserId(QStringLiteral("01012345678")));
    QVERIFY(p.setUserPassword(kPassword));
    QVERIFY(p.setAuthToken(kToken));
    QVERIFY(p.setUserName(QStringLiteral("김선생")));
    QVERIFY(p.setCurrentUserLine(QStringLiteral("07011112222")));
    QVERIFY(p.setCurrentUserSeq(42));
    QVERIFY(p.setExpiredDate(QStringLiteral("2030-01-01")));
    QVERIFY(p.setClassInfo(QStringLiteral("3학년 2반")));
    QVERIFY(p.setSendNumber(QStringLiteral("0212345678")));
    QVERIFY(p.setSendNumbers({QStringLiteral("0212345678"), QStringLiteral("0311234567")}));
    QVERIFY(p.setCallType(QStringLiteral("F")));
    QVERIFY(p.setSoftPhoneData(sipAccountJson()));
    QVERIFY(p.setReceiveSound(false));
    QVERIFY(p.setPushData(QStringLiteral("{\"pushType\":\"board\"}")));
    QVERIFY(p.setCurrentRoomId(QStringLiteral("room-7")));
    QVERIFY(p.setGroupName(QStringLiteral("학부모")));
    QVERIFY(p.setGroupSeq(9));
    QVERIFY(p.setFontSize(18.5));
}

} // namespace

// init and cleanup run around every test function, and around each data row, so no test sees
// another's files.
class TestPreference : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void defaultsOnFreshStoreAndAfterClear();
    void defaultFontSizeFollowsWidthFactor();
    void secretsNeverReachTheFileInAnyForm();
    void valuesReadBackExactlyInANewStore();
    void sealedValueThatCannotBeOpenedReadsEmpty_data();
    void sealedValueThatCannotBeOpenedReadsEmpty();
    void junkInTheFileReadsAsDefault();
    void processWideStoreLivesInTheUserConfigFolder();
    void storesOnSeparateFilesAreIndependent();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // The Tarnwell subfolder is not made by the fixture; the first write has to cope with its
    // absence. The same relative path is expected of the process-wide store below.
    QString iniPath() const { return m_dir->filePath(QStringLiteral("Tarnwell/Marvik.ini")); }
};

void TestPreference::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPreference::cleanup() {
    // The font scale is static and would outlast the test that set it. Resetting it here also
    // covers a test that returned early on a failure.
    Preference::setFontScale(nullptr);
    m_dir.reset();
}

void TestPreference::defaultsOnFreshStoreAndAfterClear() {
    // The same list is checked twice, before anything is written and after filling and clearing,
    // so both states must look alike to every getter.
    Preference pref(iniPath());
    for (const Default &d : defaults())
        QVERIFY2(d.get(pref) == d.expected, d.key);

    setEveryKey(pref);
    // Shows that a value really had moved away from its default before clear() is called.
    QVERIFY(!pref.getReceiveSound());
    QVERIFY(pref.clear());
    for (const Default &d : defaults())
        QVERIFY2(d.get(pref) == d.expected, d.key);

    // Nothing is left behind, in memory or on disk, the write-only keys included.
    QSettings onDisk(iniPath(), QSettings::IniFormat);
    // Reads through a separate QSettings object, so the answer does not come from the getters' own
    // fallback to defaults.
    QCOMPARE(onDisk.allKeys(), QStringList());
    const QByteArray bytes = fileBytes(iniPath());
    for (const char *key : {"user_name", "display_numbers", "call_type", "push_data", "current_room_id"})
        QVERIFY2(!bytes.contains(key), key);
}

void TestPreference::defaultFontSizeFollowsWidthFactor() {
    Preference pref(iniPath());
    // Set after the store is built, so the factor must be applied when the size is read: 14 * 2.0
    // = 28. The stored 16 further down comes back as 16 and not 32, because the factor touches
    // only the default.
    Preference::setFontScale([] { return 2.0; });
    QCOMPARE(pref.getFontSize(), 28.0);
    QVERIFY(pref.setFontSize(16));
    QCOMPARE(pref.getFontSize(), 16.0);
}

void TestPreference::secretsNeverReachTheFileInAnyForm() {
    {
        // The block ends the store's life before the file is read, so pending writes are on disk.
        Preference pref(iniPath());
        setEveryKey(pref);
    }
    const QByteArray bytes = fileBytes(iniPath());
    // Proves that the file was written and could be read; without it, the searches below would
    // also pass on empty bytes.
    QVERIFY(bytes.contains("user_id=01012345678"));
    // mid(7) drops the seven characters of "Bearer ". The rest needs its own search because Base64
    // works in groups of three bytes, so text starting at offset 7 is encoded differently on its
    // own. The SIP password is likewise searched for apart from the JSON around it.
    const QStringList secrets{kPassword, kToken, kToken.mid(7), sipAccountJson(), kSipPassword};
    for (const QString &secret : secrets) {
        for (const QByteArray &form : formsOf(secret, m_dir->path()))
            QVERIFY2(!bytes.contains(form),
                     qPrintable(QStringLiteral("%1 as %2").arg(secret, QString::fromUtf8(form))));
    }

    // The key file takes the INI file's folder and base name, with the ending ".key".
    const QString keyFile = m_dir->filePath(QStringLiteral("Tarnwell/Marvik.key"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(keyFile).constData(), &st), 0);
    // The mask keeps the permission and special bits and drops the file type, which stat reports
    // in the same field.
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
    QCOMPARE(st.st_size, off_t(32));
}

void TestPreference::valuesReadBackExactlyInANewStore() {
    {
        Preference pref(iniPath());
        setEveryKey(pref);
    }
    // A second store on the same path: nothing held in memory by the first object can supply these
    // values.
    Preference pref(iniPath());
    QCOMPARE(pref.getUserPassword(), kPassword);
    QCOMPARE(pref.getAuthToken(), kToken);
    QCOMPARE(pref.getSoftPhoneData(), sipAccountJson());
    // The account map is read out of the stored JSON, with each field as a string.
    const QMap<QString, QString> account = pref.getSoftPhoneAccount();
    QCOMPARE(account.value(QStringLiteral("softphone_password")), kSipPassword);
    QCOMPARE(account.value(QStringLiteral("softphone_number")), QStringLiteral("07012345678"));
    QCOMPARE(account.value(QStringLiteral("wss_url")), QStringLiteral("wss://sip.example.invalid:15568/ws"));
    QCOMPARE(account.value(QStringLiteral("sip_uri")), QStringLiteral("sip.example.invalid"));
    QCOMPARE(account.value(QStringLiteral("uuid")), QStringLiteral("uuid-1"));
    QCOMPARE(pref.getCurrentUserSeq(), 42);
    QCOMPARE(pref.getGroupSeq(), 9);
    QCOMPARE(pref.getGroupName(), QStringLiteral("학부모"));
    QCOMPARE(pref.getClassInfo(), QStringLiteral("3학년 2반"));
    QCOMPARE(pref.getFontSize(), 18.5);
    QVERIFY(!pref.getReceiveSound());
    // An empty password is stored as empty, and -1 unchanged.
    QVERIFY(pref.setUserPassword(QString()));
    // -1 is also the default, but 42 was read from this store just above, so getting -1 now means
    // the old number was replaced.
    QVERIFY(pref.setCurrentUserSeq(-1));
    QCOMPARE(pref.getUserPassword(), QString());
    QCOMPARE(pref.getCurrentUserSeq(), -1);
}

// Each damage word picks one branch in the test below; "clear" is the one that falls through to
// the final else.
void TestPreference::sealedValueThatCannotBeOpenedReadsEmpty_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("key file replaced") << "newkey";
    QTest::newRow("key file removed") << "nokey";
    QTest::newRow("sealed value flipped") << "flip";
    QTest::newRow("not base64") << "junk";
    QTest::newRow("clear text from elsewhere") << "clear";
}

void TestPreference::sealedValueThatCannotBeOpenedReadsEmpty() {
    QFETCH(QString, damage);
    {
        // Both secrets are sealed first, so the key file and the sealed values exist before any of
        // them is damaged.
        Preference pref(iniPath());
        QVERIFY(pref.setUserPassword(kPassword));
        QVERIFY(pref.setSoftPhoneData(sipAccountJson()));
    }
    const QString keyFile = m_dir->filePath(QStringLiteral("Tarnwell/Marvik.key"));
    {
        // Opened only after the store is gone, and closed by this block before the next store
        // reads the file.
        QSettings ini(iniPath(), QSettings::IniFormat);
        if (damage == QLatin1String("newkey")) {
            QFile f(keyFile);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Has the full 32 bytes, so the key cannot be turned down for its length; the sealed
            // values simply do not match it.
            f.write(QByteArray(32, 'k'));
        } else if (damage == QLatin1String("nokey")) {
            QVERIFY(QFile::remove(keyFile));
        } else if (damage == QLatin1String("flip")) {
            for (const char *key : {"user_password", "softphone_data"}) {
                QByteArray sealed = QByteArray::fromBase64(ini.value(QLatin1String(key)).toByteArray());
                // XOR with 1 always changes the last byte while the length and the Base64 form
                // stay valid, so the damage shows only when the value is opened.
                sealed[sealed.size() - 1] = char(sealed.at(sealed.size() - 1) ^ 1);
                ini.setValue(QLatin1String(key), QString::fromLatin1(sealed.toBase64()));
            }
        } else if (damage == QLatin1String("junk")) {
            ini.setValue(QStringLiteral("user_password"), QStringLiteral("***not base64***"));
            ini.setValue(QStringLiteral("softphone_data"), QStringLiteral("{softphone_password: x}"));
        } else {
            // Both texts are well-formed Base64 that was never sealed, so decoding them succeeds
            // and the refusal has to come from opening.
            ini.setValue(QStringLiteral("user_password"), QStringLiteral("cGFzc3dvcmQ="));
            ini.setValue(QStringLiteral("softphone_data"), QStringLiteral("e30="));
        }
    }
    Preference pref(iniPath());
    QCOMPARE(pref.getUserPassword(), QString());
    QCOMPARE(pref.getSoftPhoneData(), QString());
    // With no JSON to read, the account is an empty map and not a map of empty fields.
    QVERIFY(pref.getSoftPhoneAccount().isEmpty());
    // The store keeps working: a new secret is sealed and opened again.
    QVERIFY(pref.setUserPassword(kPassword));
    // Read through yet another store, so the new secret must open with the key on disk. In the row
    // that removed the key file, this needs a key file to have been made again.
    QCOMPARE(Preference(iniPath()).getUserPassword(), kPassword);
}

void TestPreference::junkInTheFileReadsAsDefault() {
    {
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("current_user_seq"), QStringLiteral("abc"));
        // A number with trailing text counts as junk as a whole: the result is the default 0, not
        // 1.
        ini.setValue(QStringLiteral("group_seq"), QStringLiteral("1.5x"));
        ini.setValue(QStringLiteral("receive_sound"), QStringLiteral("maybe"));
        ini.setValue(QStringLiteral("font_size"), QStringLiteral("big"));
        // The one well-formed value among the junk. The default is false, so reading true shows
        // that the file was used and the text form accepted.
        ini.setValue(QStringLiteral("softphone_call"), QStringLiteral("true"));
    }
    Preference pref(iniPath());
    QCOMPARE(pref.getCurrentUserSeq(), -1);
    QCOMPARE(pref.getGroupSeq(), 0);
    QVERIFY(pref.getReceiveSound());
    QCOMPARE(pref.getFontSize(), 14.0);
    QVERIFY(pref.getSoftPhoneCall());
}

void TestPreference::processWideStoreLivesInTheUserConfigFolder() {
    // Must come before the first instance() call, because that store keeps its file name from then
    // on. QSettings puts the organisation folder and application file below this path.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir->path());
    Preference &pref = Preference::instance();
    QCOMPARE(&Preference::instance(), &pref);
    QCOMPARE(pref.fileName(), iniPath());
    QCOMPARE(pref.keyFilePath(), m_dir->filePath(QStringLiteral("Tarnwell/Marvik.key")));

    Preference other(m_dir->filePath(QStringLiteral("other.ini")));
    // The replacement is a local object, so it is taken out again before the function ends.
    // Passing nullptr brings back the earlier process-wide store, at the same address, instead of
    // building another.
    Preference::setInstance(&other);
    QCOMPARE(&Preference::instance(), &other);
    Preference::setInstance(nullptr);
    QCOMPARE(&Preference::instance(), &pref);
}

void TestPreference::storesOnSeparateFilesAreIndependent() {
    // Same file name in two folders: the key file goes by the full path, so each store gets a key
    // of its own.
    Preference a(m_dir->filePath(QStringLiteral("a/Marvik.ini")));
    Preference b(m_dir->filePath(QStringLiteral("b/Marvik.ini")));
    QVERIFY(a.setUserPassword(QStringLiteral("alpha")));
    QVERIFY(b.setUserPassword(QStringLiteral("beta")));
    QCOMPARE(a.getUserPassword(), QStringLiteral("alpha"));
    QCOMPARE(b.getUserPassword(), QStringLiteral("beta"));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("a/Marvik.key"))));
    QVERIFY(QFile::exists(m_dir->filePath(QStringLiteral("b/Marvik.key"))));
}

QTEST_GUILESS_MAIN(TestPreference)
#include "tst_preference.moc"
