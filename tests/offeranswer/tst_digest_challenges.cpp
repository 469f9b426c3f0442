/*
 * Checks SIP digest authentication at three levels: picking a challenge and computing the response
 * from fixed inputs, the stateful authenticator that counts nonces and limits retries, and a user
 * agent registering with a scripted peer. The table-driven tests take their rows from the function
 * of the same name ending in _data, and the columns are streamed in the order they are declared.
 * Authorization values are parsed back into name and value pairs, so the tests do not depend on
 * parameter order or on quoting. The authenticator tests depend on call order: a challenge must
 * come before a request is authorised, and reporting an acceptance changes how the next challenge
 * is judged.
 */
#include "scripted_peer.h"
#include "sip/message/authenticator.h"
#include "sip/message/digest.h"
#include "sip/message/sip_message.h"
#include "sip/user_agent.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace marvik::sip;

namespace {

// The parameters of an Authorization value, unquoted, as a registrar reads them.
QMap<QString, QString> params(const QString &authorization) {
    // Names are kept in the case in which they were sent, and a name sent twice keeps its last
    // value.
    QMap<QString, QString> out;
    // Group 1 is the name, group 2 a quoted value and group 3 a bare token. A quoted value is
    // consumed whole, so the comma inside qop="auth, auth-int" does not start a new parameter.
    // Escaped quotes inside a value are not handled.
    static const QRegularExpression re(
        QStringLiteral(R"re((?:^Digest\s+|,\s*)([\w-]+)=(?:"([^"]*)"|([^,\s]*)))re"));
    for (auto it = re.globalMatch(authorization); it.hasNext();) {
        const auto m = it.next();
        // The start of group 2 is -1 when the value was a bare token. Testing the position rather
        // than the text keeps a quoted empty value, as in opaque="", on the quoted branch.
        out.insert(m.captured(1), m.capturedStart(2) >= 0 ? m.captured(2) : m.captured(3));
    }
    return out;
}

// Status 407 selects the proxy header and phrase, and any other status gets the WWW-Authenticate
// form. An empty list gives a response with no challenge header at all.
SipMessage challengeResponse(int status, const QStringList &challenges) {
    SipMessage r =
        SipMessage::response(status, status == 407 ? QStringLiteral("Proxy Authentication Required")
                                                   : QStringLiteral("Unauthorized"));
    // One header per challenge, in list order, so the first entry is the topmost one, which
    // matters for the choice between several.
    for (const QString &c : challenges)
        r.addHeader(status == 407 ? QStringLiteral("Proxy-Authenticate") : QStringLiteral("WWW-Authenticate"),
                    c);
    return r;
}

// Both algorithms share the realm, nonce and opaque, so rows built from this differ only in the
// algorithm they offer.
QString rfc7616(const QString &algorithm) {
    // RFC 7616 §3.9.1, on one line
    return QStringLiteral("Digest realm=\"http-auth@example.org\", qop=\"auth, auth-int\", algorithm=%1, "
                          "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", "
                          "opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"")
        .arg(algorithm);
}

// The rest is appended as it stands, so it has to bring its own leading comma, as in ", qop=auth".
QString sipChallenge(const QString &rest) {
    return QStringLiteral("Digest realm=\"sip.example.org\", nonce=\"4f6e6365\"") + rest;
}

} // namespace

// Digest answers to the challenges real servers send: the RFCs' examples and what Kamailio 5.6's
// auth module sends (captured from a running one), every expected response worked out apart from
// this code; the nonce count across requests; challenges we cannot answer fail with their reason
// and nothing goes out with a wrong answer.
class TstDigestChallenges : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Expected responses are literals, so a mistake in the hashing code cannot also creep into the
    // expectation. To add a column, extend the row helpers, the rows written out by hand and the
    // fetches in answers() together.
    void answers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("challenges"); // topmost first
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("cnonce");
        QTest::addColumn<int>("nc");
        QTest::addColumn<QString>("algorithm"); // as echoed
        QTest::addColumn<QString>("opaque");    // as echoed; null: none sent
        QTest::addColumn<bool>("qop");          // answered with qop=auth, nc and cnonce
        QTest::addColumn<QByteArray>("response");

        const QString mufasa = QStringLiteral("Mufasa");
        const QString dir = QStringLiteral("/dir/index.html");
        const QString get = QStringLiteral("GET");
        const QString cnonce7616 = QStringLiteral("f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ");
        const QString opaque7616 = QStringLiteral("FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS");
        const QByteArray md5of7616("8ca523f5e9506fed4657c9700eebdbec");
        const QByteArray sha256of7616("753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1");
        // Fills in what the RFC 7616 rows have in common: status 401, nonce count 1, qop answered
        // and the opaque echoed. A row then varies only in its challenges, the algorithm expected
        // to be chosen and the response.
        const auto rfc = [&](const char *name, const QStringList &challenges, const QString &algorithm,
                             const QByteArray &response) {
            QTest::newRow(name) << 401 << challenges << mufasa << QStringLiteral("Circle of Life") << get
                                << dir << cnonce7616 << 1 << algorithm << opaque7616 << true << response;
        };
        rfc("RFC 7616 MD5", {rfc7616(QStringLiteral("MD5"))}, QStringLiteral("MD5"), md5of7616);
        rfc("RFC 7616 SHA-256", {rfc7616(QStringLiteral("SHA-256"))}, QStringLiteral("SHA-256"),
            sha256of7616);
        // The server's order decides: with both algorithms on offer the topmost one is answered,
        // here with the 64-digit SHA-256 value and not the 32-digit MD5 one.
        rfc("RFC 7616 SHA-256 topmost, MD5 below",
            {rfc7616(QStringLiteral("SHA-256")), rfc7616(QStringLiteral("MD5"))}, QStringLiteral("SHA-256"),
            sha256of7616);
        // An algorithm that cannot be computed is passed over instead of failing the whole
        // response, so the MD5 challenge below it is answered.
        rfc("RFC 8760 SHA-512-256 topmost: the next one",
            {rfc7616(QStringLiteral("SHA-512-256")), rfc7616(QStringLiteral("MD5"))}, QStringLiteral("MD5"),
            md5of7616);
        // A challenge of another scheme is skipped in the same way, even though it stands first.
        rfc("Basic topmost: the Digest one",
            {QStringLiteral("Basic realm=\"http-auth@example.org\""), rfc7616(QStringLiteral("MD5"))},
            QStringLiteral("MD5"), md5of7616);
        // RFC 2617 §3.5 (its password is "Circle Of Life")
        QTest::newRow("RFC 2617") << 401
                                  << QStringList{QStringLiteral(
                                         "Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
                                         "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", "
                                         "opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"")}
                                  << mufasa << QStringLiteral("Circle Of Life") << get << dir
                                  << QStringLiteral("0a4f113b") << 1 << QStringLiteral("MD5")
                                  << QStringLiteral("5ccc069c403ebaf9f0171e9517f40e41") << true
                                  << QByteArray("6629fae49393a05397450978507c4ef1");

        // Unlike the RFC rows, these leave the opaque null unless it is given, which means that
        // the answer must carry no opaque parameter. The user, password, method, URI and cnonce
        // are fixed, so the response changes only with the nonce count, the algorithm and the
        // presence of qop.
        const auto sip = [](const char *name, const QString &rest, int nc, const QString &algorithm, bool qop,
                            const QByteArray &response, const QString &opaque = QString()) {
            QTest::newRow(name) << 401 << QStringList{sipChallenge(rest)} << QStringLiteral("1001")
                                << QStringLiteral("s3cret") << QStringLiteral("REGISTER")
                                << QStringLiteral("sip:sip.example.org") << QStringLiteral("c0ffee42") << nc
                                << algorithm << opaque << qop << response;
        };
        const QString md5 = QStringLiteral("MD5");
        // Shared by the rows that differ only in how the challenge is written. The hash takes in
        // the values and not their spelling, so MD5 with qop=auth and count 1 must give this
        // result whatever the blanks, quotes, capitals or extra parameters.
        const QByteArray nc1("b158e01684a5df414af434b63defd419");
        // The list has to be split at commas and trimmed: auth is found behind the blank and
        // chosen over auth-int. No algorithm is named here, yet the answer is expected to say MD5,
        // the default.
        sip("qop auth-int, auth: a blank before auth", QStringLiteral(", qop=\"auth-int, auth\""), 1, md5,
            true, nc1);
        sip("qop auth-int,auth: auth second", QStringLiteral(", qop=\"auth-int,auth\""), 1, md5, true, nc1);
        sip("qop with blanks around", QStringLiteral(", qop=\" auth \""), 1, md5, true, nc1);
        sip("qop as a token", QStringLiteral(", qop=auth"), 1, md5, true, nc1);
        // The value is matched without regard to case, but both the hash and the echoed parameter
        // use the lower-case auth. Hashing AUTH as received would give another response.
        sip("qop in capitals", QStringLiteral(", qop=\"AUTH\""), 1, md5, true, nc1);
        // Only the count differs from the rows before, 00000002 in place of 00000001, and the
        // count is part of the hashed text, so the response changes completely.
        sip("nonce used a second time: nc 2", QStringLiteral(", qop=\"auth\""), 2, md5, true,
            "22251d73718f49390704da768d2d8fe2");
        // 26 is 16 + 10, hence 1a padded to eight digits. Decimal formatting would send 00000026,
        // which a server reads as 38, and the counts up to 9 in the other rows would not show the
        // mistake.
        sip("nc in hex: 26 is 0000001a", QStringLiteral(", qop=\"auth\""), 26, md5, true,
            "883070654ebde0abe6912cb5c303c6a4");
        // The session variants hash the nonce and cnonce into the first part of the digest as
        // well, so the same user, password and count give a different result from plain MD5.
        sip("MD5-sess", QStringLiteral(", qop=\"auth\", algorithm=MD5-sess"), 1, QStringLiteral("MD5-sess"),
            true, "f5fdce174bca6c61466258c4f230188c");
        sip("MD5-sess, nc 2", QStringLiteral(", qop=\"auth\", algorithm=MD5-sess"), 2,
            QStringLiteral("MD5-sess"), true, "904eb941ca1e30bf937f94dee5383624");
        sip("SHA-256-sess", QStringLiteral(", qop=\"auth\", algorithm=SHA-256-sess"), 1,
            QStringLiteral("SHA-256-sess"), true,
            "8e73dc7dd11a39a9447411acdf2b8b242751526c58c6a2d44d36f25e597c57a7");
        sip("SHA-256, nc 3", QStringLiteral(", qop=\"auth\", algorithm=SHA-256"), 3,
            QStringLiteral("SHA-256"), true,
            "9be392e6a3bc913b093c82b72b6f783ffffb98e83bb50913fc322f6e2558cc90");
        // Without qop the response is made from the credentials hash, the nonce and the request
        // hash alone. The row still supplies a count and a cnonce, and answers() checks that
        // neither is sent.
        sip("no qop: the RFC 2069 form", QStringLiteral(", algorithm=MD5"), 1, md5, false,
            "90030d4dbd309cfe000623b649b6a7ef");
        // The algorithm name is accepted quoted and in any case, but echoed in its standard
        // spelling, MD5.
        sip("algorithm quoted, in lower case", QStringLiteral(", qop=\"auth\", algorithm=\"md5\""), 1, md5,
            true, nc1);
        sip("empty opaque echoed", QStringLiteral(", qop=\"auth\", opaque=\"\""), 1, md5, true, nc1,
            QStringLiteral(""));
        // The additional parameters must neither make the challenge fail nor change the hash.
        sip("unknown parameters left aside",
            QStringLiteral(", qop=\"auth\", domain=\"sip:sip.example.org\", charset=UTF-8, userhash=false"),
            1, md5, true, nc1);
        // The scheme and the parameter names are case-insensitive, so this one must give the same
        // response as the ordinary spelling.
        QTest::newRow("parameter names in capitals")
            << 401
            << QStringList{QStringLiteral(
                   "digest REALM=\"sip.example.org\", NONCE=\"4f6e6365\", QOP=\"auth\"")}
            << QStringLiteral("1001") << QStringLiteral("s3cret") << QStringLiteral("REGISTER")
            << QStringLiteral("sip:sip.example.org") << QStringLiteral("c0ffee42") << 1 << md5 << QString()
            << true << nc1;

        // Kamailio 5.6: auth_challenge / proxy_challenge with flags 1 (qop=auth), 17 (and stale), 0
        // (no qop), with and without modparam("auth", "algorithm", "SHA-256").
        const auto kamailio = [](const char *name, int status, const QString &challenge,
                                 const QString &method, const QString &uri, const QString &algorithm,
                                 bool qop, const QByteArray &response) {
            QTest::newRow(name) << status << QStringList{challenge} << QStringLiteral("1001")
                                << QStringLiteral("secret") << method << uri << QStringLiteral("6b8b4567")
                                << 1 << algorithm << QString() << qop << response;
        };
        const QString reg = QStringLiteral("REGISTER");
        const QString domain = QStringLiteral("sip:sip.marvik.test");
        kamailio("Kamailio qop=auth", 401,
                 QStringLiteral("Digest realm=\"sip.marvik.test\", "
                                "nonce=\"ayR4EGskduQon67mIYESDJ4RXcXRELo/KBZczIA=\", qop=\"auth\""),
                 reg, domain, md5, true, "f8c92b03d64d8800bd5df73f6ecb8b8f");
        kamailio("Kamailio qop=auth, SHA-256", 401,
                 QStringLiteral(
                     "Digest realm=\"sip.marvik.test\", nonce=\"ayR4K2skdv+yKrI62tcWeOOK8Wzyp2rVWJuRC4A=\", "
                     "qop=\"auth\", algorithm=SHA-256"),
                 reg, domain, QStringLiteral("SHA-256"), true,
                 "38d4b9d1deb6d675a12dd447f7b78a80c4b7cb5589358f24632c8ada08a555a4");
        // The stale mark is not part of the hash. This response differs from the first Kamailio
        // row because the nonce does, and choosing a challenge pays no heed to the mark: it
        // matters to the authenticator's retry rule.
        kamailio(
            "Kamailio stale", 401,
            QStringLiteral("Digest realm=\"sip.marvik.test\", "
                           "nonce=\"ayR4EGskduRJiA4ZGT4bfp5Zp+pTvZSGKBZg0IA=\", qop=\"auth\", stale=true"),
            reg, domain, md5, true, "d1dc9d4e674586dd240e45df3adf5e4b");
        kamailio("Kamailio stale, SHA-256", 401,
                 QStringLiteral(
                     "Digest realm=\"sip.marvik.test\", nonce=\"ayR4K2skdv+A+ee73i5zOLdT6W0i61FLWJuTDYA=\", "
                     "qop=\"auth\", stale=true, algorithm=SHA-256"),
                 reg, domain, QStringLiteral("SHA-256"), true,
                 "cc557615285540e046c3145f7da8d43696fdc3f479cfaf0ab336016e803a5b65");
        kamailio("Kamailio without qop", 401,
                 QStringLiteral(
                     "Digest realm=\"sip.marvik.test\", nonce=\"ayR4EGskduRG83YDrEc6wBExPBqXHCgSKBZby4A=\""),
                 reg, domain, md5, false, "ca78f356b5e75796b1d88e02528ab15a");
        // The realm and nonce are those of the first Kamailio row, but the method and URI are
        // hashed too, so the response is another one. The 407 also makes answers() look for the
        // proxy header.
        kamailio("Kamailio proxy challenge of an INVITE", 407,
                 QStringLiteral("Digest realm=\"sip.marvik.test\", "
                                "nonce=\"ayR4EGskduQon67mIYESDJ4RXcXRELo/KBZczIA=\", qop=\"auth\""),
                 QStringLiteral("INVITE"), QStringLiteral("sip:1002@sip.marvik.test"), md5, true,
                 "3565c295af9893b9fb8c02c0b5552668");
    }

    // Takes a row through three paths: the bare response, the complete header value built with the
    // row's cnonce and count, and an authenticator that supplies its own. The first two are
    // compared with literals, and the third builds on them.
    void answers() {
        QFETCH(int, status);
        QFETCH(QStringList, challenges);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, method);
        QFETCH(QString, uri);
        QFETCH(QString, cnonce);
        QFETCH(int, nc);
        QFETCH(QString, algorithm);
        QFETCH(QString, opaque);
        QFETCH(bool, qop);
        QFETCH(QByteArray, response);
        QString error;
        // The result is tested before it is dereferenced, and the error text becomes the failure
        // message when nothing could be chosen.
        const auto challenge = DigestChallenge::choose(challenges, &error);
        QVERIFY2(challenge, qPrintable(error));
        QCOMPARE(digestResponse(*challenge, {user, password}, method, uri, cnonce, quint32(nc)), response);

        const auto sent =
            params(digestAuthorization(*challenge, {user, password}, method, uri, cnonce, quint32(nc)));
        QCOMPARE(sent.value(QStringLiteral("username")), user);
        QCOMPARE(sent.value(QStringLiteral("realm")), challenge->realm);
        QCOMPARE(sent.value(QStringLiteral("uri")), uri);
        QCOMPARE(sent.value(QStringLiteral("response")).toLatin1(), response);
        QCOMPARE(sent.value(QStringLiteral("algorithm")), algorithm);
        // Presence is checked apart from the value, because a missing parameter and an empty one
        // compare equal as strings. A null opaque in the row demands that it be absent, and any
        // other demands that it be there.
        QCOMPARE(sent.contains(QStringLiteral("opaque")), !opaque.isNull());
        QCOMPARE(sent.value(QStringLiteral("opaque")), opaque.isNull() ? QString() : opaque);
        QCOMPARE(sent.value(QStringLiteral("qop")), qop ? QStringLiteral("auth") : QString());
        // Eight hexadecimal digits padded with zeros, so 2 becomes 00000002 and 26 becomes
        // 0000001a. Without qop neither this nor the cnonce may appear.
        QCOMPARE(sent.value(QStringLiteral("nc")),
                 qop ? QStringLiteral("%1").arg(nc, 8, 16, QChar(u'0')) : QString());
        QCOMPARE(sent.value(QStringLiteral("cnonce")), qop ? cnonce : QString());

        // The same challenge through the authenticator of a request: its own cnonce, nc 1.
        Authenticator auth({user, password});
        QVERIFY2(auth.onChallenge(challengeResponse(status, challenges), &error), qPrintable(error));
        SipMessage request = SipMessage::request(method, uri);
        auth.authorize(request);
        // The answer goes into the header that pairs with the challenge's status: a 407 is
        // answered in Proxy-Authorization, a 401 in Authorization.
        const QString header =
            status == 407 ? QStringLiteral("Proxy-Authorization") : QStringLiteral("Authorization");
        const auto answered = params(request.header(header));
        QCOMPARE(answered.value(QStringLiteral("nonce")), challenge->nonce);
        QCOMPARE(answered.value(QStringLiteral("algorithm")), algorithm);
        QCOMPARE(answered.value(QStringLiteral("opaque")), sent.value(QStringLiteral("opaque")));
        // This authenticator has answered nothing before, so the count is 1 even in rows whose own
        // count is 2, 3 or 26.
        QCOMPARE(answered.value(QStringLiteral("nc")), qop ? QStringLiteral("00000001") : QString());
        // The authenticator's cnonce is not known beforehand, so the expected value is recomputed
        // from the cnonce it sent, with the function already checked against a literal above.
        // Without qop no cnonce is sent, and the empty one passed here does not enter the hash.
        QCOMPARE(answered.value(QStringLiteral("response")).toLatin1(),
                 digestResponse(*challenge, {user, password}, method, uri,
                                answered.value(QStringLiteral("cnonce")), 1));
    }

    // The reason is matched as a substring, so a row need not repeat the full wording of the
    // error.
    void unanswerable_data() {
        QTest::addColumn<QStringList>("challenges");
        QTest::addColumn<QString>("reason"); // part of the error

        const auto row = [](const char *name, const QStringList &challenges, const char *reason) {
            QTest::newRow(name) << challenges << QString::fromLatin1(reason);
        };
        row("SHA-512-256 only", {rfc7616(QStringLiteral("SHA-512-256"))},
            "unsupported digest algorithm SHA-512-256");
        // The unsupported algorithm is reported under the name the server gave.
        row("an unknown algorithm", {sipChallenge(QStringLiteral(", qop=\"auth\", algorithm=AKAv1-MD5"))},
            "unsupported digest algorithm AKAv1-MD5");
        row("Kamailio qop=auth-int (flags 2 or 3)",
            {QStringLiteral("Digest realm=\"sip.marvik.test\", "
                            "nonce=\"ayR4EGskduQLIWmbdbQY+8ML6z1io2hZKBZdzYA=\", qop=\"auth-int\"")},
            "unsupported quality of protection \"auth-int\"");
        row("Kamailio qop=auth-int, SHA-256",
            {QStringLiteral(
                "Digest realm=\"sip.marvik.test\", nonce=\"ayR4K2skdv8LNe5WuEQE2yNUzjAEaN9iWJuSDIA=\", "
                "qop=\"auth-int\", algorithm=SHA-256")},
            "unsupported quality of protection \"auth-int\"");
        // An empty list is not the same as no qop parameter. It is refused, whereas a challenge
        // without the parameter is answered in the older form without count and cnonce.
        row("an empty qop list", {sipChallenge(QStringLiteral(", qop=\"\""))},
            "unsupported quality of protection");
        row("qop auth-conf only", {sipChallenge(QStringLiteral(", qop=\"auth-conf\""))},
            "unsupported quality of protection \"auth-conf\"");
        // The session key needs a cnonce, but a cnonce is sent only along with qop, so the server
        // could not work out the same key.
        row("MD5-sess without qop", {sipChallenge(QStringLiteral(", algorithm=MD5-sess"))},
            "MD5-sess challenge without qop");
        row("no nonce", {QStringLiteral("Digest realm=\"sip.example.org\", qop=\"auth\"")},
            "without a nonce");
        // An empty nonce is reported just like a missing one.
        row("an empty nonce", {QStringLiteral("Digest realm=\"sip.example.org\", nonce=\"\"")},
            "without a nonce");
        row("Basic only", {QStringLiteral("Basic realm=\"sip.example.org\"")}, "not a Digest challenge");
        row("Digest without parameters", {QStringLiteral("Digest")}, "not a Digest challenge");
        row("a quoted nonce never closed", {QStringLiteral("Digest realm=\"sip.example.org\", nonce=\"4f6e")},
            "");
        row("text after a quoted nonce",
            {QStringLiteral("Digest realm=\"sip.example.org\", nonce=\"4f6e\"6365")},
            "bad challenge parameter nonce");
        row("a parameter without a value", {QStringLiteral("Digest realm=\"sip.example.org\", nonce")},
            "bad challenge parameter");
        // A repeated parameter is an error in itself. Taking either the first or the last value
        // would mean guessing which nonce the server checks.
        row("nonce given twice", {sipChallenge(QStringLiteral(", nonce=\"other\""))},
            "challenge parameter nonce given twice");
        // When nothing can be answered, the reason reported is that of the topmost challenge, not
        // of the last one tried.
        row("two challenges, neither answerable",
            {rfc7616(QStringLiteral("SHA-512-256")), sipChallenge(QStringLiteral(", qop=\"auth-int\""))},
            "unsupported digest algorithm SHA-512-256");
        row("no challenge at all", {}, "no challenge");
    }

    // The reason comes back, and the request that follows carries no answer, not even the one to
    // the challenge before.
    void unanswerable() {
        QFETCH(QStringList, challenges);
        QFETCH(QString, reason);
        QString error;
        // First the choice on its own, whose error text then serves as the reference for the
        // authenticator below.
        QVERIFY(!DigestChallenge::choose(challenges, &error));
        QVERIFY2(!error.isEmpty() && error.contains(reason), qPrintable(error));

        Authenticator auth({QStringLiteral("1001"), QStringLiteral("s3cret")});
        // An ordinary challenge comes first so that the authenticator holds a working answer.
        // Otherwise the missing header at the end would show only that it had never had one.
        QVERIFY(auth.onChallenge(challengeResponse(401, {sipChallenge(QStringLiteral(", qop=\"auth\""))}),
                                 &error));
        // Ends the first sequence. Without it the next challenge, not being stale, would count as
        // a refusal of the answer just given, and the reason could be "credentials refused"
        // instead of the one under test.
        auth.onAccepted();
        QString why;
        QVERIFY(!auth.onChallenge(challengeResponse(401, challenges), &why));
        // The authenticator has to pass the reason on unchanged, since it is what a caller can
        // show.
        QCOMPARE(why, error);
        SipMessage request =
            SipMessage::request(QStringLiteral("REGISTER"), QStringLiteral("sip:sip.example.org"));
        auth.authorize(request);
        // The earlier answer must be gone as well: sending it again would answer a challenge other
        // than the one the server has just made.
        QVERIFY(!request.hasHeader(QStringLiteral("Authorization")));
    }

    // Every request answered with one nonce counts up from 00000001; a new nonce starts at
    // 00000001 again; a challenge that repeats the nonce we use goes on counting (a count used
    // once is a replay to the server).
    void nonceCount() {
        Authenticator auth({QStringLiteral("1001"), QStringLiteral("s3cret")});
        QList<QPair<QString, QString>> sent; // nonce, nc
        // Authorises a fresh REGISTER and records the nonce and count it carries. A failed
        // comparison in here returns from the lambda alone, so the entry is then missing from the
        // list and the test continues to its last comparison.
        const auto request = [&] {
            SipMessage r =
                SipMessage::request(QStringLiteral("REGISTER"), QStringLiteral("sip:sip.example.org"));
            auth.authorize(r);
            const auto p = params(r.header(QStringLiteral("Authorization")));
            QCOMPARE(p.value(QStringLiteral("opaque")), QStringLiteral("op"));
            sent.append({p.value(QStringLiteral("nonce")), p.value(QStringLiteral("nc"))});
        };
        // Gives the authenticator a challenge with the chosen nonce and requires it to be
        // accepted, so the steps below must keep to the retry rule: a second challenge without an
        // acceptance in between has to be stale.
        const auto challenge = [&](const QString &nonce, bool stale) {
            QString error;
            const QString value =
                QStringLiteral("Digest realm=\"sip.example.org\", nonce=\"%1\", qop=\"auth\", "
                               "opaque=\"op\"%2")
                    .arg(nonce, stale ? QStringLiteral(", stale=true") : QString());
            QVERIFY2(auth.onChallenge(challengeResponse(401, {value}), &error), qPrintable(error));
        };
        // First use of n1, so the request after it carries 00000001.
        challenge(QStringLiteral("n1"), false);
        request();
        auth.onAccepted(); // the registration is up; its refreshes reuse the nonce
        // No new challenge has come, so these two go out with an answer straight away, counted
        // 00000002 and 00000003.
        request();
        request();
        // Allowed without the stale mark because the registration was accepted before. The nonce
        // is still n1, so the count goes on to 00000004 and does not restart.
        challenge(QStringLiteral("n1"), false); // a refresh challenged with the same nonce
        request();
        // No acceptance was reported since the last challenge, so this is answered only because it
        // is stale. The new nonce takes the count back to 00000001.
        challenge(QStringLiteral("n2"), true); // our nonce ran out
        request();
        // Closes the sequence again, which lets the challenge with n3 come without a stale mark.
        // The request in between is the second use of n2.
        auth.onAccepted();
        request();
        challenge(QStringLiteral("n3"), false);
        request();
        const auto at = [](const char *nonce, const char *nc) {
            return QPair<QString, QString>(QString::fromLatin1(nonce), QString::fromLatin1(nc));
        };
        // Nonce and count are compared as pairs and in order: four uses of n1, two of n2 and one
        // of n3. A count that ran on across nonces would show up as 00000005 at the first n2.
        QCOMPARE(sent, (QList<QPair<QString, QString>>{at("n1", "00000001"), at("n1", "00000002"),
                                                       at("n1", "00000003"), at("n1", "00000004"),
                                                       at("n2", "00000001"), at("n2", "00000002"),
                                                       at("n3", "00000001")}));
    }

    void retries_data() {
        QTest::addColumn<QString>("script");   // after our first answer: s stale, c not stale, a accepted
        QTest::addColumn<QString>("outcomes"); // per challenge: y answered again, n ended
        QTest::addColumn<QString>("reason");   // of the last n
        QTest::newRow("stale: one new try") << "s"
                                            << "y"
                                            << "";
        QTest::newRow("not stale: refused") << "c"
                                            << "n"
                                            << "credentials refused";
        // The stale challenge uses up the one extra try. The next one says that a fresh nonce did
        // not help, so the credentials themselves are taken to be wrong.
        QTest::newRow("stale, then not stale") << "sc"
                                               << "yn"
                                               << "credentials refused";
        // A server that calls each new nonce stale would otherwise keep the client answering for
        // ever, so the second one in a sequence ends it, with a reason of its own.
        QTest::newRow("stale twice") << "ss"
                                     << "yn"
                                     << "nonce stale again";
        // Three stale challenges in all, yet with an acceptance between them, so the limit of one
        // applies to each separately.
        QTest::newRow("accepted between: each sequence its own try") << "sasas"
                                                                     << "yyy"
                                                                     << "";
        // After an acceptance a challenge that is not stale opens a new sequence and is answered.
        // The same step without the acceptance, in the "not stale: refused" row, ends in a
        // refusal.
        QTest::newRow("accepted, then refused") << "aca"
                                                << "y"
                                                << "";
    }

    void retries() {
        QFETCH(QString, script);
        QFETCH(QString, outcomes);
        QFETCH(QString, reason);
        Authenticator auth({QStringLiteral("1001"), QStringLiteral("s3cret")});
        QString error;
        // The opening challenge that the script builds on. It is answered in each row and not
        // recorded in the outcomes.
        QVERIFY(auth.onChallenge(challengeResponse(401, {sipChallenge(QStringLiteral(", qop=\"auth\""))}),
                                 &error));
        QString seen;
        int nonce = 0;
        for (const QChar step : script) {
            // An acceptance adds nothing to the outcomes, so "sasas" has five steps but three
            // recorded results.
            if (step == u'a') {
                auth.onAccepted();
                continue;
            }
            // Each challenge gets a nonce of its own, m1, m2 and so on, so none of them repeats
            // the one in use.
            const QString value =
                QStringLiteral("Digest realm=\"sip.example.org\", nonce=\"m%1\", qop=\"auth\"%2")
                    .arg(++nonce)
                    .arg(step == u's' ? QStringLiteral(", stale=true") : QString());
            // Cleared before each challenge, so the text compared after the loop comes from the
            // last one and not from an earlier failure.
            error.clear();
            seen += auth.onChallenge(challengeResponse(401, {value}), &error) ? u'y' : u'n';
        }
        QCOMPARE(seen, outcomes);
        QCOMPARE(error, reason);
        SipMessage request =
            SipMessage::request(QStringLiteral("REGISTER"), QStringLiteral("sip:sip.example.org"));
        auth.authorize(request);
        // Ties the returned result to what is sent: a request carries an answer only if the last
        // challenge was answered. After "ss" the answer to m1 must not go out again.
        QCOMPARE(request.hasHeader(QStringLiteral("Authorization")), outcomes.endsWith(u'y'));
    }

    // The plumbing is the same for every reason: one of each kind.
    void registrationSendsNoWrongAnswer_data() {
        QTest::addColumn<QStringList>("challenges");
        QTest::addColumn<QString>("reason");
        QTest::newRow("an algorithm we do not do") << QStringList{rfc7616(QStringLiteral("SHA-512-256"))}
                                                   << "unsupported digest algorithm SHA-512-256";
        QTest::newRow("Kamailio qop=auth-int")
            << QStringList{QStringLiteral(
                   "Digest realm=\"sip.marvik.test\", "
                   "nonce=\"ayR4EGskduQLIWmbdbQY+8ML6z1io2hZKBZdzYA=\", qop=\"auth-int\"")}
            << "unsupported quality of protection \"auth-int\"";
        QTest::newRow("malformed") << QStringList{QStringLiteral(
                                          "Digest realm=\"sip.example.org\", nonce=\"4f6e\"6365")}
                                   << "bad challenge parameter nonce";
    }

    // Through the user agent: the registration fails on the first challenge with the reason,
    // and only the unauthorised REGISTER went out.
    void registrationSendsNoWrongAnswer() {
        // Runs the whole exchange over a real connection, where a wrong answer would appear as a
        // second REGISTER.
        QFETCH(QStringList, challenges);
        QFETCH(QString, reason);
        ScriptedPeer peer;
        QVERIFY(peer.listen());
        // Set before the agent starts, so the first REGISTER already finds it. It refers to local
        // variables, and the agent, declared later, is destroyed before the peer.
        peer.onMessage = [&](const SipMessage &m) {
            // The peer also receives the agent's reply to the OPTIONS request further down, which
            // must not be challenged.
            if (m.method() != u"REGISTER")
                return;
            // An authorised REGISTER would be met with the same 401, and the peer would still have
            // recorded it for the count at the end.
            SipMessage r = ScriptedPeer::reply(m, 401, QStringLiteral("Unauthorized"));
            for (const QString &c : challenges)
                r.addHeader(QStringLiteral("WWW-Authenticate"), c);
            peer.send(r);
        };
        UserAgentSettings s;
        s.webSocketUrl = peer.url();
        s.sipUri = QStringLiteral("1001@sip.example.org");
        s.password = QStringLiteral("s3cret");
        s.trustedCas = peer.trustedCas();
        s.reconnectMinMs = 60000; // no second attempt within the test
        UserAgent ua(nullptr);
        QSignalSpy failed(&ua, &UserAgent::registrationFailed);
        QVERIFY(ua.start(s));
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().at(0).toInt(), 401);
        const QString text = failed.first().at(1).toString();
        // The text starts with the server's own phrase and then gives the local reason, so a
        // reader can tell that the client could not answer from a plain refusal.
        QVERIFY2(text.startsWith(QStringLiteral("Unauthorized: ")) && text.contains(reason),
                 qPrintable(text));
        // A round trip on the same connection: anything sent after the 401 has arrived by now.
        peer.sendRaw("OPTIONS sip:1001@sip.example.org SIP/2.0\r\n"
                     "Via: SIP/2.0/WSS proxy.example;branch=z9hG4bKroundtrip\r\n"
                     "Max-Forwards: 70\r\nTo: <sip:1001@sip.example.org>\r\n"
                     "From: <sip:peer@sip.example.org>;tag=p1\r\nCall-ID: roundtrip\r\n"
                     "CSeq: 1 OPTIONS\r\nContent-Length: 0\r\n\r\n");
        // Matched by status and Call-ID, so no other message can end the wait early. The lookup is
        // repeated while the event loop runs, because the reply arrives asynchronously.
        QTRY_VERIFY(std::any_of(peer.received.cbegin(), peer.received.cend(), [](const SipMessage &m) {
            return m.statusCode() == 200 && m.callId() == u"roundtrip";
        }));
        const QList<SipMessage> registers = peer.requests(QStringLiteral("REGISTER"));
        // Counted only after the round trip. Checked right after the failure signal, a second
        // REGISTER still under way would be missed.
        QCOMPARE(registers.size(), 1);
        QVERIFY(!registers.first().hasHeader(QStringLiteral("Authorization")));
    }
};

// The tests need an event loop for the sockets but no windows, so a core application is enough and
// no display is required.
QTEST_GUILESS_MAIN(TstDigestChallenges)
#include "tst_digest_challenges.moc"
