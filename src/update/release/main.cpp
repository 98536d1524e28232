/*
 * A command-line release tool with two modes. keygen makes an Ed25519 key pair and writes both
 * halves as hex text files. list builds the files list of a release folder with MakeReleaseList,
 * signs it with the secret key, and writes the list and its hex signature into the output folder.
 * These are the files.txt and files.txt.sig that the Updater fetches and checks with the matching
 * public key.
 */
#include "update/ReleaseList.h"
#include "update/Signature.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// orvik-make-release keygen <prefix>
//     writes <prefix>.pub.hex and <prefix>.secret.hex (keep the secret one off
//     the build and update machines)
// orvik-make-release list <folder> <base https address> <secret key file> <output folder>
//     writes files.txt and files.txt.sig for the files of <folder>, which are
//     published under <base address>
namespace {

int fail(const QString &text)
{
    QTextStream(stderr) << "orvik-make-release: " << text << '\n';
    // Every error exits with code 2 after printing a prefixed message on stderr.
    return 2;
}

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // Fails when the file cannot be opened, or when not every byte is written and flushed.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size() &&
        file.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("keygen")) {
        QByteArray pub, secret;
        if (!UpdateSignature::MakeKeyPair(&pub, &secret))
            return fail(QStringLiteral("no key pair could be made"));
        if (!writeFile(args[1] + QLatin1String(".pub.hex"), pub.toHex() + '\n') ||
            !writeFile(args[1] + QLatin1String(".secret.hex"), secret.toHex() + '\n'))
            return fail(QStringLiteral("the key files could not be written"));
        // The secret key file is limited to the owner's read and write access after it is written.
        QFile::setPermissions(args[1] + QLatin1String(".secret.hex"), QFile::ReadOwner | QFile::WriteOwner);
        QTextStream(stdout) << "public key (ORVIK_UPDATE_PUBLIC_KEY): " << pub.toHex() << '\n';
        return 0;
    }
    if (args.size() != 5 || args[0] != QLatin1String("list"))
        return fail(
            QStringLiteral("usage: orvik-make-release keygen <prefix> | list <folder> <base https address> "
                           "<secret key file> <output folder>"));
    QFile keyFile(args[3]);
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(args[3], keyFile.errorString()));
    // The key file holds hex text, possibly with a trailing line break that trimmed removes before
    // decoding; a wrong decoded length means it holds no secret key.
    const QByteArray secret = QByteArray::fromHex(keyFile.readAll().trimmed());
    if (secret.size() != UpdateSignature::kSecretKeyBytes)
        return fail(QStringLiteral("%1 holds no secret key").arg(args[3]));
    QString error;
    const QByteArray list =
        MakeReleaseList(args[1], QUrl(args[2]), QStringLiteral("OrvikMovieCatalog"), &error);
    if (list.isEmpty())
        return fail(error.isEmpty() ? QStringLiteral("the folder is empty") : error);
    // The signature is taken over exactly the bytes written to files.txt.
    const QByteArray signature = UpdateSignature::Sign(list, secret).toHex() + '\n';
    if (!writeFile(args[4] + QLatin1String("/files.txt"), list) ||
        !writeFile(args[4] + QLatin1String("/files.txt.sig"), signature))
        return fail(QStringLiteral("files.txt could not be written to %1").arg(args[4]));
    return 0;
}
