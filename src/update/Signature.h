#pragma once

#include <QByteArray>
#include <QString>

// Detached Ed25519 signatures (libsodium) of the release's files list. The
// public key is a build setting; the secret key never comes near the program.
namespace UpdateSignature {

inline constexpr int kPublicKeyBytes = 32;
inline constexpr int kSecretKeyBytes = 64;
inline constexpr int kSignatureBytes = 64;

// The public key the program was built with (hex in ORVIK_UPDATE_PUBLIC_KEY);
// empty when the build has none, and then no update is ever applied.
QByteArray BuiltInPublicKey();

// 32 raw bytes from 64 hex digits; empty when the text is no key.
QByteArray PublicKeyFromHex(const QString &hex);

// A signature file holds the 64 bytes raw or as 128 hex digits.
QByteArray SignatureFromFile(const QByteArray &content);

// True only for a well-formed signature of data under publicKey.
bool Verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey);

// For the release tool and tests: a fresh key pair, and signing.
bool MakeKeyPair(QByteArray *publicKey, QByteArray *secretKey);
QByteArray Sign(const QByteArray &data, const QByteArray &secretKey);

// Lower-case hex SHA-256 of data.
QByteArray Sha256Hex(const QByteArray &data);

} // namespace UpdateSignature
