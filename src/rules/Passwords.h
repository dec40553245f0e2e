#pragma once
// Password storage.
//
// New and changed passwords are stored as a salted Argon2id hash. Accounts
// created before that hold the old reversible 101-character encoding; they
// still sign in (verifyPassword decodes them) and get a hash at that sign-in.
// Nothing here logs or returns a stored password in a readable place.

#include <QString>

// Passwords are at most this many characters long (the edits limit them).
constexpr int MaxPasswordLength = 10;

// The old reversible encoding: each password character is taken as its code
// in the Arabic Windows code page (1256; characters outside it become "?"),
// padded with "0" to ten characters and scattered, one bit per stored
// character, among random fill bits; the 101st character holds the length.
// A password longer than ten characters is cut to ten. Of a non-empty
// password the stored text never holds U+0000, which text columns refuse.
QString legacyEncode(const QString &password);
// Reads the old encoding back. A text too short to decode gives the
// characters decoded before it ran out (the empty text gives the empty text).
QString legacyDecode(const QString &stored);

// Argon2id hash of the password in the "$argon2id$..." string form (salt and
// parameters included). Empty when hashing failed (out of memory).
QString hashPassword(const QString &password);
// Whether `typed` is the password that `stored` holds. `stored` is either a
// hash from hashPassword or the old encoding. An empty stored value or an
// empty typed password never matches. On a match, *needsRehash tells the
// caller to store hashPassword(typed) in place of `stored` (old encoding, or
// a hash made with weaker settings); it is false otherwise.
bool verifyPassword(const QString &typed, const QString &stored, bool *needsRehash = nullptr);
