/*
 * Wraps libsodium's detached Ed25519 signatures and Qt's SHA-256 for the update code. Every
 * libsodium call first goes through ready(), which initialises the library once. Key and signature
 * sizes are checked against the constants before any pointer is handed to libsodium. Text forms
 * are parsed with strict hex patterns, so malformed input yields an empty array or false.
 */
#include "update/Signature.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <sodium.h>

namespace UpdateSignature {

namespace {
bool ready()
{
    // Thanks to the static, sodium_init runs only once. A negative result makes this and every
    // later call fail.
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

QByteArray BuiltInPublicKey()
{
#ifdef ORVIK_UPDATE_PUBLIC_KEY
    // The key comes from a build macro as hex text; an invalid value gives an empty key, the same
    // as no macro.
    return PublicKeyFromHex(QStringLiteral(ORVIK_UPDATE_PUBLIC_KEY));
#else
    return {};
#endif
}

QByteArray PublicKeyFromHex(const QString &hex)
{
    // Surrounding whitespace is ignored, and exactly 64 hex digits in either case give 32 bytes.
    const QString text = hex.trimmed();
    static const QRegularExpression form(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (!form.match(text).hasMatch())
        return {};
    return QByteArray::fromHex(text.toLatin1());
}

QByteArray SignatureFromFile(const QByteArray &content)
{
    // Exactly 64 bytes are taken raw before any trimming, so raw bytes that happen to be
    // whitespace are not cut off.
    if (content.size() == kSignatureBytes)
        return content;
    // Otherwise surrounding whitespace, such as a final newline, is ignored, and exactly 128 hex
    // digits are required.
    const QByteArray text = content.trimmed();
    static const QRegularExpression form(QStringLiteral("^[0-9a-fA-F]{128}$"));
    if (!form.match(QString::fromLatin1(text)).hasMatch())
        return {};
    return QByteArray::fromHex(text);
}

bool Verify(const QByteArray &data, const QByteArray &signature, const QByteArray &publicKey)
{
    // libsodium reads fixed lengths from these pointers, so wrong sizes are refused here first.
    if (!ready() || signature.size() != kSignatureBytes || publicKey.size() != kPublicKeyBytes)
        return false;
    // crypto_sign_verify_detached returns 0 only for a valid signature.
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char *>(signature.constData()),
                                       reinterpret_cast<const unsigned char *>(data.constData()),
                                       static_cast<unsigned long long>(data.size()),
                                       reinterpret_cast<const unsigned char *>(publicKey.constData())) == 0;
}

bool MakeKeyPair(QByteArray *publicKey, QByteArray *secretKey)
{
    if (!ready())
        return false;
    publicKey->resize(kPublicKeyBytes);
    secretKey->resize(kSecretKeyBytes);
    return crypto_sign_keypair(reinterpret_cast<unsigned char *>(publicKey->data()),
                               reinterpret_cast<unsigned char *>(secretKey->data())) == 0;
}

QByteArray Sign(const QByteArray &data, const QByteArray &secretKey)
{
    if (!ready() || secretKey.size() != kSecretKeyBytes)
        return {};
    QByteArray signature(kSignatureBytes, '\0');
    // The length output is not needed, because a detached signature always fills kSignatureBytes.
    crypto_sign_detached(reinterpret_cast<unsigned char *>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char *>(data.constData()),
                         static_cast<unsigned long long>(data.size()),
                         reinterpret_cast<const unsigned char *>(secretKey.constData()));
    return signature;
}

QByteArray Sha256Hex(const QByteArray &data)
{
    // toHex yields lower-case digits, the form ParseFilesList requires for COPYFILE digests.
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

} // namespace UpdateSignature
