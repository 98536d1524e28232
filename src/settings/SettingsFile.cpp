#include "settings/SettingsFile.h"

#include "settings/SettingsError.h"
#include "settings/SystemError.h"
#include "settings/Translation.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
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

// UTF-16 files: told by their byte order mark, or by "<" as the first
// character (every XML file starts with it).
std::optional<QStringConverter::Encoding> utf16Encoding(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith(QByteArray("<\0", 2)))
        return QStringConverter::Utf16LE;
    if (bytes.startsWith("\xFE\xFF") || bytes.startsWith(QByteArray("\0<", 2)))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

// The depth of the deepest element, counted without recursion (a hostile
// file may nest far deeper than the stack allows).
int deepestElement(const pugi::xml_document &document)
{
    int depth = 0, deepest = 0;
    pugi::xml_node node = document.first_child();
    while (node) {
        deepest = std::max(deepest, depth);
        if (node.first_child()) {
            node = node.first_child();
            ++depth;
            continue;
        }
        while (node && !node.next_sibling()) {
            node = node.parent();
            --depth;
        }
        if (node)
            node = node.next_sibling();
    }
    return deepest;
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
    if (const std::optional<QStringConverter::Encoding> utf16 = utf16Encoding(bytes)) {
        QStringDecoder decode(*utf16, QStringDecoder::Flag::Stateless);
        return QString(decode(bytes)).toUtf8();
    }
    return bytes;
}

void TSettingsFile::Load(const QString &fileName)
{
    if (!fileName.isEmpty())
        m_fileName = fileName;
    m_document.reset();
    m_unreadable = Unreadable::No;
    if (m_fileName.isEmpty())
        return;
    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray utf8 = ToUtf8(file.readAll());
    file.close();
    if (utf8.trimmed().isEmpty())
        return; // nothing to lose
    // Tabs and line breaks inside attribute values are kept as they stand
    // (drop-down values hold "text<TAB>icon index"); comments survive a round trip.
    constexpr unsigned flags =
        (pugi::parse_default & ~pugi::parse_wconv_attribute) | pugi::parse_declaration | pugi::parse_comments;
    const pugi::xml_parse_result result = m_document.load_buffer(
        utf8.constData(), static_cast<size_t>(utf8.size()), flags, pugi::encoding_utf8);
    if (!result) {
        keepUnreadable(Unreadable::Malformed, QString::fromUtf8(result.description()),
                       QString::number(result.offset));
        return;
    }
    if (deepestElement(m_document) > kMaxDepth)
        keepUnreadable(Unreadable::TooDeep, QString::number(kMaxDepth));
}

void TSettingsFile::keepUnreadable(Unreadable why, const QString &detail, const QString &detail2)
{
    m_document.reset();
    m_unreadable = why;
    m_detail = detail;
    m_detail2 = detail2;
    const QString kept = m_fileName + QStringLiteral(".bad");
    QFile::remove(kept);
    m_keptCopy = QFile::copy(m_fileName, kept);
}

QString TSettingsFile::LoadProblem() const
{
    QString reason;
    switch (m_unreadable) {
    case Unreadable::No:
        return {};
    case Unreadable::Malformed:
        //: %1 is the XML parser's description of the fault, %2 the byte where it is
        reason = Tr("%1 at byte %2").arg(m_detail, m_detail2);
        break;
    case Unreadable::TooDeep:
        reason = Tr("its elements are nested more than %1 levels deep").arg(m_detail);
        break;
    case Unreadable::OtherRoot:
        //: %1 is the root element's name the file has, %2 the one expected
        reason = Tr("its root element is <%1>, not <%2>").arg(m_detail, m_detail2);
        break;
    }
    const QString kept = m_fileName + QStringLiteral(".bad");
    //: %1 is the file, %2 why it cannot be read, %3 the copy kept of it
    return m_keptCopy
        ? Tr("The file \"%1\" cannot be read: %2.\r\n\r\nIt is kept as \"%3\"; the program goes on "
             "with default values.")
              .arg(m_fileName, reason, kept)
        : Tr("The file \"%1\" cannot be read: %2.\r\n\r\nThe program goes on with default values and "
             "will write them over it.")
              .arg(m_fileName, reason);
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
        keepUnreadable(Unreadable::OtherRoot, QString::fromUtf8(root.name()), QString::fromLatin1(rootName));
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
