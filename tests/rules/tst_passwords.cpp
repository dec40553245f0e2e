/*
 * Tests the two stored password forms. The legacy encoding is always 101 characters, each at most
 * 255, decodes to at most ten characters, and differs from one call to the next for the same
 * password. The hashes are salted argon2id. verifyPassword accepts either stored form, uses the
 * optional flag to say that a matched legacy value should be rehashed, and never lets an empty
 * password or empty stored text match.
 */
#include "rules/Passwords.h"

#include <QtTest>

class tst_Passwords : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void oneCharacterLayout();
    void encodingsDiffer();
    void shortStoredText_data();
    void shortStoredText();
    void hashAndVerify();
    void legacyValueSignsIn();
    void emptyNeverMatches();
};

void tst_Passwords::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("decoded");
    const auto same = [](const char *name, const QString &password) {
        QTest::newRow(name) << password << password;
    };
    same("empty", QString());
    same("one character", QStringLiteral("x"));
    same("ten characters", QStringLiteral("aB3$%zq9~."));
    same("arabic letters", QStringLiteral("كلمةسرپ9ـ"));
    same("trailing zeros", QStringLiteral("100"));
    // Characters outside the code page come back as '?', and only the first ten characters
    // survive.
    QTest::newRow("outside the code page") << QStringLiteral("a١b") << QStringLiteral("a?b");
    QTest::newRow("longer than ten") << QStringLiteral("abcdefghijkl") << QStringLiteral("abcdefghij");
}

void tst_Passwords::roundTrip()
{
    QFETCH(QString, password);
    QFETCH(QString, decoded);
    // Encoding differs per call, so it is repeated to catch a zero character or a bad decode that
    // only some encodings would show.
    for (int i = 0; i < 20; ++i) {
        const QString stored = legacyEncode(password);
        QCOMPARE(stored.size(), 101);
        if (!password.isEmpty())
            QVERIFY(!stored.contains(QChar(0)));   // text columns refuse it
        for (QChar c : stored)
            QVERIFY(c.unicode() <= 255);
        QCOMPARE(legacyDecode(stored), decoded);
    }
}

void tst_Passwords::oneCharacterLayout()
{
    const QString password = QStringLiteral("ق");   // 0xDE in code page 1256
    const uint code = 0xDE;
    const QString stored = legacyEncode(password);
    // Stored character i carries one bit of the payload at position i % 8. For 0xDE, bits 0 to 7
    // are 0,1,1,1,1,0,1,1.
    const auto bitOf = [&](int i) { return (stored[i].unicode() >> (i % 8)) & 1u; };

    for (int k = 0; k < 8; ++k)
        QCOMPARE(bitOf(k), (code >> k) & 1u);
    // Characters 8 to 79 hold nine padding characters of eight bits each.
    for (int c = 1; c < 10; ++c) {
        for (int k = 0; k < 8; ++k) {
            const uint expected = (k == 4 || k == 5) ? 1u : 0u;   // "0" is 48
            QVERIFY2(bitOf(8 * c + k) == expected, qPrintable(QString::number(8 * c + k)));
        }
    }
    // The last character holds the password length, 1 here.
    QCOMPARE(int(stored[100].unicode()), 1);
}

void tst_Passwords::encodingsDiffer()
{
    const QString a = legacyEncode(QStringLiteral("secret"));
    const QString b = legacyEncode(QStringLiteral("secret"));
    QVERIFY(a != b);
    QCOMPARE(legacyDecode(a), QStringLiteral("secret"));
    QCOMPARE(legacyDecode(b), QStringLiteral("secret"));
}

void tst_Passwords::shortStoredText_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<QString>("expected");
    // Fewer than eight characters give nothing; 20 give two whole characters (bits 0 to 15), so
    // "ab" without padding.
    QTest::newRow("empty") << 0 << QString();
    QTest::newRow("seven") << 7 << QString();
    QTest::newRow("two whole characters") << 20 << QStringLiteral("ab");
    // Without the length character all ten decoded characters stay.
    QTest::newRow("no length") << 100 << QStringLiteral("ab00000000");
}

void tst_Passwords::shortStoredText()
{
    QFETCH(int, keep);
    QFETCH(QString, expected);
    QCOMPARE(legacyDecode(legacyEncode(QStringLiteral("ab")).left(keep)), expected);
}

void tst_Passwords::hashAndVerify()
{
    const QString hash = hashPassword(QStringLiteral("سر123"));
    QVERIFY(hash.startsWith(QLatin1String("$argon2id$")));
    QVERIFY(hash != hashPassword(QStringLiteral("سر123")));   // salted

    bool rehash = true;
    QVERIFY(verifyPassword(QStringLiteral("سر123"), hash, &rehash));
    // An argon2id match needs no rehash, and a wrong or shorter password fails.
    QVERIFY(!rehash);
    QVERIFY(!verifyPassword(QStringLiteral("سر124"), hash, &rehash));
    QVERIFY(!verifyPassword(QStringLiteral("سر12"), hash, &rehash));
    QVERIFY(!rehash);
}

void tst_Passwords::legacyValueSignsIn()
{
    const QString stored = legacyEncode(QStringLiteral("Abc"));
    bool rehash = false;
    QVERIFY(verifyPassword(QStringLiteral("Abc"), stored, &rehash));
    // A legacy match asks for a rehash; the failed check after it sets the flag back to false.
    QVERIFY(rehash);
    // Exact comparison: case and padding count.
    QVERIFY(!verifyPassword(QStringLiteral("abc"), stored, &rehash));
    QVERIFY(!rehash);
    // The flag pointer is optional.
    QVERIFY(!verifyPassword(QStringLiteral("Abc0"), stored));
}

void tst_Passwords::emptyNeverMatches()
{
    // A missing password (NULL column, empty text) or a broken stored text
    // that decodes to nothing must not let an empty password in.
    QVERIFY(!verifyPassword(QString(), QString()));
    QVERIFY(!verifyPassword(QString(), QStringLiteral("abc")));
    QVERIFY(!verifyPassword(QString(), legacyEncode(QString())));
    QVERIFY(!verifyPassword(QStringLiteral("x"), QString()));
}

QTEST_GUILESS_MAIN(tst_Passwords)
#include "tst_passwords.moc"
