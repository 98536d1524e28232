#include "settings/SettingsFile.h"

#include "settings/SettingsError.h"
#include "settings/SystemError.h"
#include "settings/Translation.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The characters 0x80..0x9F of Windows-1252 (0 where the code page has none).
constexpr char16_t kCp1252High[32] = { 0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178 };

QString fromCp1252(const QByteArray &bytes)
{
    QString s;
    s.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F && kCp1252High[b - 0x80] != 0)
            s.append(QChar(kCp1252High[b - 0x80]));
        else
            s.append(QChar(b));
    }
    return s;
}

QString declaredEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return QString();
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return QString();
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    const QRegularExpressionMatch m = re.match(QString::fromLatin1(bytes.left(end)));
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

struct ByteWriter : pugi::xml_writer
{
    QByteArray bytes;
    void write(const void *data, size_t size) override
    {
        bytes.append(static_cast<const char *>(data), static_cast<qsizetype>(size));
    }
};

} // namespace

TSettingsFile::TSettingsFile(const QString &fileName)
    : m_fileName(fileName)
{
}

QByteArray TSettingsFile::ToUtf8(const QByteArray &bytes)
{
    // Files of the Windows versions declare iso-8859-1 but hold Windows-1252
    // text (the euro sign, typographic quotes); the bytes 0x80..0x9F are read
    // as Windows-1252 for both, as web browsers do.
    static const QStringList singleByte = { QStringLiteral("iso-8859-1"),   QStringLiteral("iso8859-1"),
                                            QStringLiteral("latin1"),       QStringLiteral("latin-1"),
                                            QStringLiteral("windows-1252"), QStringLiteral("cp1252") };
    if (singleByte.contains(declaredEncoding(bytes)))
        return fromCp1252(bytes).toUtf8();
    return bytes;
}

void TSettingsFile::Load(const QString &fileName)
{
    if (!fileName.isEmpty())
        m_fileName = fileName;
    m_document.reset();
    if (m_fileName.isEmpty())
        return;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray utf8 = ToUtf8(file.readAll());
    // Tabs and line breaks inside attribute values are kept as they stand
    // (drop-down values hold "text<TAB>icon index"); comments survive a round trip.
    constexpr unsigned flags =
        (pugi::parse_default & ~pugi::parse_wconv_attribute) | pugi::parse_declaration | pugi::parse_comments;
    const pugi::xml_parse_result result = m_document.load_buffer(
        utf8.constData(), static_cast<size_t>(utf8.size()), flags, pugi::encoding_utf8);
    if (!result)
        m_document.reset();
}

void TSettingsFile::ensureDeclaration()
{
    pugi::xml_node decl = m_document.first_child();
    if (decl.type() != pugi::node_declaration)
        decl = m_document.prepend_child(pugi::node_declaration);
    if (!decl.attribute("version"))
        decl.prepend_attribute("version").set_value("1.0");
    pugi::xml_attribute encoding = decl.attribute("encoding");
    if (!encoding)
        encoding = decl.insert_attribute_after("encoding", decl.attribute("version"));
    // The text is always written as UTF-8, whatever the file declared before.
    encoding.set_value("UTF-8");
}

QByteArray TSettingsFile::ToBytes() const
{
    ByteWriter writer;
    m_document.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.bytes;
}

void TSettingsFile::Save(const QString &fileName)
{
    if (!fileName.isEmpty())
        m_fileName = fileName;
    ensureDeclaration();
    const QByteArray bytes = ToBytes();
    // Unbuffered, so a short write (a full disk, a size limit) shows at once;
    // QSaveFile's buffered flush in commit() can lose it.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw ESettingsError(
            Tr("Cannot write the settings file \"%1\": %2").arg(m_fileName, file.errorString()));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    bool written = done == bytes.size();
    int error = written ? 0 : errno;
    if (written && ::fsync(file.handle()) != 0) {
        written = false;
        error = errno;
    }
    if (!written || !file.commit()) {
        const QString reason = (written || error == 0) ? file.errorString() : SystemErrorText(error);
        file.cancelWriting();
        throw ESettingsError(Tr("Cannot write the settings file \"%1\": %2").arg(m_fileName, reason));
    }
}

void TSettingsFile::PrepareRoot(const char *rootName, const QString &version)
{
    pugi::xml_node root = m_document.document_element();
    if (root && std::strcmp(root.name(), rootName) != 0) {
        m_document.remove_child(root);
        root = pugi::xml_node();
    }
    if (!root)
        root = m_document.append_child(rootName);
    while (root.first_attribute())
        root.remove_attribute(root.first_attribute());
    root.append_attribute("Version").set_value(version.toUtf8().constData());
    const QString today = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    root.append_attribute("Date").set_value(today.toUtf8().constData());
}
