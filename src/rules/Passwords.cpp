/*
 * Stores and checks user passwords in two forms. The newer form is an Argon2 hash made by
 * libsodium. The older form is a reversible encoding that hides each password bit among random
 * bits of 100 characters, with the text first turned into Windows code page 1256 through a table
 * built once from ICU. verifyPassword accepts either form, and through needsRehash it reports when
 * a matching password should be stored again as a new hash.
 */
#include "rules/Passwords.h"

#include <QByteArray>
#include <QHash>
#include <QRandomGenerator>

#include <sodium.h>
#include <unicode/ucnv.h>

#include <array>

namespace {

constexpr int kEncodedChars = 100;             // plus the length character
constexpr int kPasswordBits = 8 * MaxPasswordLength;

// Code page 1256 as a table, read once from ICU: every byte has a character.
struct CodePage1256 {
    std::array<char16_t, 256> toUnicode{};
    QHash<char32_t, uchar> fromUnicode;

    CodePage1256()
    {
        UErrorCode status = U_ZERO_ERROR;
        UConverter *conv = ucnv_open("windows-1256", &status);
        for (int b = 0; b < 256; ++b) {
            // A byte ICU cannot convert, or every byte when the converter fails to open, maps to
            // the character of the same number.
            char16_t u = char16_t(b);
            if (conv) {
                const char in = char(b);
                UChar out[2];
                status = U_ZERO_ERROR;
                if (ucnv_toUChars(conv, out, 2, &in, 1, &status) == 1 && U_SUCCESS(status))
                    u = out[0];
            }
            toUnicode[b] = u;
            // When two bytes yield one character, the later byte wins in the reverse table.
            fromUnicode.insert(u, uchar(b));
        }
        if (conv)
            ucnv_close(conv);
    }
};

const CodePage1256 &codePage()
{
    static const CodePage1256 table;
    return table;
}

QByteArray toCodePage(const QString &text)
{
    QByteArray bytes;
    for (char32_t cp : text.toUcs4())
        bytes.append(char(codePage().fromUnicode.value(cp, uchar('?'))));
    return bytes;
}

bool sodiumReady()
{
    // sodium_init runs only once; if it fails, hashing returns empty and hash checks fail.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The password as UTF-8 in a buffer that is wiped when it goes.
class SecretUtf8 {
public:
    explicit SecretUtf8(const QString &text) : m_bytes(text.toUtf8()) {}
    ~SecretUtf8() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretUtf8(const SecretUtf8 &) = delete;
    SecretUtf8 &operator=(const SecretUtf8 &) = delete;
    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

} // namespace

QString legacyEncode(const QString &password)
{
    // Longer passwords are cut to MaxPasswordLength bytes, and shorter ones are padded with '0'
    // bytes; the real length is kept in the last character.
    QByteArray padded = toCodePage(password).left(MaxPasswordLength);
    const int length = int(padded.size());
    padded = padded.leftJustified(MaxPasswordLength, '0');

    QRandomGenerator *random = QRandomGenerator::system();
    QString stored(kEncodedChars + 1, QChar(0));
    for (int i = 0; i < kEncodedChars; ++i) {
        // Character i carries password bit i at its own bit (i mod 8); the
        // other bits are random, drawn again while the whole code would be 0.
        const int k = i % 8;
        const bool carries = i < kPasswordBits;
        // For example, when i is 10, k is 2 and the bit is bit 2 of padded byte 1.
        const uint bit = carries ? (uchar(padded[i / 8]) >> k) & 1u : 0u;
        uint code = 0;
        do {
            code = random->generate() & 0xFFu;
            if (carries)
                code = (code & ~(1u << k)) | (bit << k);
        } while (code == 0);
        stored[i] = QChar(char16_t(code));
    }
    // An empty password stores length 0 here, the only character that may be 0.
    stored[kEncodedChars] = QChar(char16_t(length));
    return stored;
}

QString legacyDecode(const QString &stored)
{
    QString decoded;
    for (int c = 0; c < MaxPasswordLength; ++c) {
        // A stored text too short for a full character ends the decoding with what has been read
        // so far.
        if (stored.size() < 8 * (c + 1))
            return decoded;
        uint code = 0;
        for (int k = 0; k < 8; ++k)
            code |= ((stored[8 * c + k].unicode() >> k) & 1u) << k;
        decoded.append(QChar(codePage().toUnicode[code]));
    }
    // Without the length character, every decoded character is returned, padding included.
    if (stored.size() <= kEncodedChars)
        return decoded;
    const int length = stored[kEncodedChars].unicode();
    if (decoded.size() > length)
        decoded.truncate(length);
    return decoded;
}

QString hashPassword(const QString &password)
{
    if (!sodiumReady())
        return QString();
    const SecretUtf8 secret(password);
    char hash[crypto_pwhash_STRBYTES];
    // A failed hash gives an empty string, as does a library that failed to start.
    if (crypto_pwhash_str(hash, secret.data(), secret.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return QString();
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString &typed, const QString &stored, bool *needsRehash)
{
    if (needsRehash)
        *needsRehash = false;
    // An empty typed or stored password is refused before either form is checked.
    if (typed.isEmpty() || stored.isEmpty())
        return false;

    bool matches = false;
    bool outdated = false;
    if (isHash(stored)) {
        if (!sodiumReady())
            return false;
        const QByteArray hash = stored.toLatin1();
        const SecretUtf8 secret(typed);
        matches = crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
        // Only a matching hash made with other than the interactive limits is reported as needing
        // a rehash.
        outdated = matches
                   && crypto_pwhash_str_needs_rehash(hash.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                                     crypto_pwhash_MEMLIMIT_INTERACTIVE)
                          != 0;
    } else {
        matches = legacyDecode(stored) == typed;
        // Every matching legacy password is reported for rehashing.
        outdated = matches;
    }
    if (needsRehash)
        *needsRehash = outdated;
    return matches;
}
