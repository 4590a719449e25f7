/*
 * Turns one sheet of an .xlsx or .ods file, both zip containers of XML, into records of plain
 * text. readWorkbook opens the bytes as an Archive, tells the format by a part the container
 * holds, and calls readExcel or readOpenDocument. The Excel path goes from sheet name to
 * relationship to part, and loads shared strings and styles before the cells that refer to them by
 * index; the OpenDocument path streams through a single part. A PartReader only moves forward and
 * is shared with the cell and row helpers, so each must leave it at the end tag of the element it
 * was given.
 */
#include "builder/read/workbook.h"

#include "builder/read/text_file.h"

#include <QDate>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <zip.h>

#include <cmath>
#include <memory>
#include <set>

namespace builder {
namespace {

// A part of a workbook larger than this is refused unread: far beyond any event's sheet, and
// a small file that claims more is a zip bomb.
constexpr zip_uint64_t kLargestPart = zip_uint64_t{256} << 20;
// Repeated empty rows and cells are only counted; repeated ones that hold something are
// spelled out up to these, as no event's sheet repeats a filled row further.
constexpr int kLargestRepeat = 1000;

struct ArchiveCloser {
    // The archive is only read, so it is discarded rather than closed: zip_close would be the call
    // that writes changes back.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

// The workbook's zip container, read from the bytes already in memory.
class Archive {
public:
    // Gives nullopt when libzip cannot open the bytes as a zip. The bytes are kept in the object
    // first, because libzip gets a pointer into them and not a copy.
    static std::optional<Archive> open(const QByteArray& bytes)
    {
        Archive archive;
        archive.m_bytes = bytes;
        zip_error_t error;
        zip_error_init(&error);
        // The 0 tells libzip not to free the buffer: it belongs to m_bytes.
        zip_source_t* source = zip_source_buffer_create(archive.m_bytes.constData(),
                                                        static_cast<zip_uint64_t>(archive.m_bytes.size()), 0, &error);
        if (source)
            archive.m_zip.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
        // zip_open_from_source takes the source over only when it succeeds. After a failure it is
        // still ours and must be freed here; freeing it after a success would release it twice.
        if (source && !archive.m_zip)
            zip_source_free(source);
        zip_error_fini(&error);
        if (!archive.m_zip)
            return std::nullopt;
        // Moving the object out hands on the same heap block of m_bytes, so the pointer libzip
        // holds stays valid.
        return archive;
    }

    // The result is an index, and 0 is a valid one, hence the comparison with >= 0.
    bool has(const char* name) const { return zip_name_locate(m_zip.get(), name, 0) >= 0; }

    // nullopt when the part is missing, damaged or larger than kLargestPart.
    std::optional<QByteArray> part(const QString& name) const
    {
        const QByteArray utf8 = name.toUtf8();
        zip_stat_t stat;
        zip_stat_init(&stat);
        // A stat can succeed without knowing the size; the limit and the buffer below both depend
        // on it, so such a part counts as unreadable.
        if (zip_stat(m_zip.get(), utf8.constData(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE))
            return std::nullopt;
        // The claimed size is checked before anything is allocated or decompressed. The limit is
        // 256 << 20, that is 268435456 bytes, and a part of exactly that size still passes.
        if (stat.size > kLargestPart) {
            if (!m_tooLarge)
                m_tooLarge = name;
            return std::nullopt;
        }
        std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen(m_zip.get(), utf8.constData(), 0));
        if (!entry)
            return std::nullopt;
        // Read one byte past the size the directory claims, so that a part that lies is caught.
        QByteArray content(static_cast<qsizetype>(stat.size) + 1, Qt::Uninitialized);
        qsizetype filled = 0;
        // zip_fread may give less than was asked for, so reading goes on until the buffer is full
        // or the entry ends.
        while (filled < content.size()) {
            const zip_int64_t read = zip_fread(entry.get(), content.data() + filled,
                                               static_cast<zip_uint64_t>(content.size() - filled));
            if (read < 0)
                return std::nullopt;
            if (read == 0)
                break;
            filled += static_cast<qsizetype>(read);
        }
        // Catches a wrong claim either way. With 100 bytes claimed the buffer holds 101: a part of
        // 140 fills all 101 and one of 90 stops at 90, and neither equals 100.
        if (filled != static_cast<qsizetype>(stat.size))
            return std::nullopt;
        content.truncate(filled);
        return content;
    }

    // The first part refused for its size, so that the message can say why.
    const std::optional<QString>& tooLargePart() const noexcept { return m_tooLarge; }

private:
    Archive() = default;

    QByteArray m_bytes; // libzip reads from it for the archive's whole life
    // Declared after m_bytes so that it is destroyed before it: members go in reverse order, and
    // libzip must let go of the buffer while it still exists.
    std::unique_ptr<zip_t, ArchiveCloser> m_zip;
    // Mutable because part() is const and still has to note the refusal; later refusals leave the
    // first name in place.
    mutable std::optional<QString> m_tooLarge;
};

// A workbook's XML part; a document type (and so any entity of one) is never read.
class PartReader : public QXmlStreamReader {
public:
    explicit PartReader(const QByteArray& xml) : QXmlStreamReader(xml) {}

    // Moves to the next start tag at whatever depth, so a caller that does not consume an element
    // will meet its children next. False means the end or an error, which hasError() tells apart.
    bool nextStart()
    {
        while (!atEnd()) {
            readNext();
            if (tokenType() == DTD) {
                // Raising an error makes atEnd() true, so loops stop by themselves and callers
                // that check hasError() drop the part.
                raiseError(QStringLiteral("DTD"));
                return false;
            }
            if (isStartElement())
                return true;
        }
        return false;
    }

    // The text inside the current element, that of nested elements included, read one level at a
    // time: Qt's own reading goes one call deeper a level, down the stack, and a sheet can nest
    // without end. Deeper than any sheet nests is an error.
    QString allText()
    {
        constexpr int deepest = 64;
        QString content;
        for (int depth = 0; !atEnd();) {
            switch (readNext()) {
            case StartElement:
                // The error ends the loop at its next atEnd() check; what was gathered is
                // returned, and the caller learns of the failure from hasError().
                if (++depth > deepest)
                    raiseError(QStringLiteral("aninhamento fundo demais"));
                break;
            case EndElement:
                // Depth counts the open elements below the current one. For an "is" holding r
                // holding t it goes 1, 2, 1, 0, and the end tag met at 0 is that of "is" itself,
                // where the reader is left.
                if (depth-- == 0)
                    return content;
                break;
            case Characters:
                content += text();
                break;
            default:
                break;
            }
        }
        return content;
    }
};

// Whether a sheet's name is the one wanted ("Trabalhos" for trabalhos.xlsx, "Authors" for author).
bool sameName(const QString& sheet, const QString& wanted)
{
    // The "s" is added to the wanted key alone: a sheet in the plural answers to a singular name,
    // but a singular sheet does not answer to a plural one.
    const QString key = columnKey(sheet), wantedKey = columnKey(wanted);
    return key == wantedKey || key == wantedKey + QLatin1Char('s');
}

// Readers have three outcomes: nullopt for a file that cannot be read, found = false for a
// readable one without the required sheet, and otherwise the rows. readWorkbook words its error by
// which it gets.
struct Sheet {
    QString name;
    std::vector<TableRecord> rows;
    bool found = true; // false: the workbook is sound but has no sheet of the name required
};

// Whole numbers are written without point or exponent, so 12.0 gives "12". The 1e15 bound keeps
// the cast within long long and the value within what a double holds exactly. Others get 15
// significant digits, which hides binary noise: 0.1 + 0.2 gives "0.3".
QString integerOrNumber(double value)
{
    if (std::floor(value) == value && std::fabs(value) < 1e15)
        return QString::number(static_cast<long long>(value));
    return QString::number(value, 'g', 15);
}

// Hours are not wrapped at 24, which durations rely on: 870 gives "14:30" and 1590 gives "26:30".
// A caller that wants a time of day must reduce the minutes first.
QString clockOf(long long minutes)
{
    return QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// A date, and its time of day when it has one, as the CSV readers expect them.
QString dateAndClock(const QDate& date, long long minutes)
{
    const QString day = date.toString(Qt::ISODate);
    // Zero minutes stands for no time at all, so a date at exactly midnight comes out as the day
    // alone.
    return minutes == 0 ? day : day + QLatin1Char(' ') + clockOf(minutes);
}

// ---- Excel -------------------------------------------------------------------------------

enum class NumberKind { Plain, Date, Time, ElapsedTime, DateTime };

// Tells from a number format whether a cell's number is a date, a time or just a number, as the
// cell itself does not say. Built-in ids are settled first, since files need not spell out their
// codes; only other ids are judged by their code.
NumberKind kindOfFormat(int id, const QString& code)
{
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return NumberKind::Date;
    if (id == 22)
        return NumberKind::DateTime;
    if ((id >= 18 && id <= 21) || id == 45 || id == 47)
        return NumberKind::Time;
    if (id == 46)
        return NumberKind::ElapsedTime;
    if (code.isEmpty())
        return NumberKind::Plain;
    // Quoted literals, escaped characters and bracketed colours or locales say nothing of the
    // kind; an elapsed hour "[h]" says it is a duration that may pass 24 hours.
    QString bare = code.toLower();
    // Must be looked for before the next step, which strips every bracketed piece, "[h]" included.
    const bool elapsed = bare.contains(QRegularExpression(QStringLiteral("\\[h+\\]")));
    bare.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]")));
    // Sections after a semicolon format negative, zero or text values; the first one is enough to
    // tell the kind.
    bare = bare.section(QLatin1Char(';'), 0, 0);
    // The letter m is left out of both tests because it means month or minute by context.
    // "dd/mm/yyyy hh:mm" is a DateTime through its d, y and h, "mm:ss" a Time through its s, and
    // "[h]:mm" an ElapsedTime through the earlier match.
    const bool date = bare.contains(QLatin1Char('y')) || bare.contains(QLatin1Char('d'));
    const bool time = elapsed || bare.contains(QLatin1Char('h')) || bare.contains(QLatin1Char('s'));
    if (date && time)
        return NumberKind::DateTime;
    if (date)
        return NumberKind::Date;
    if (time)
        return elapsed ? NumberKind::ElapsedTime : NumberKind::Time;
    return NumberKind::Plain;
}

// What is needed to turn a cell's raw value into text. It only refers to the archive, which must
// outlive it, and it has to be filled in before the first cell is read.
struct ExcelBook {
    const Archive& archive;
    // Day 0 of the serial dates. It is two days before 1900-01-01 because Excel counts from 1 and
    // includes a 29 February 1900 that never was; serials from 61 (1900-03-01) on come out right.
    QDate epoch = QDate(1899, 12, 30);
    std::vector<QString> sharedStrings;
    std::vector<NumberKind> styles; // by cell format index
};

QString excelNumber(const ExcelBook& book, double value, NumberKind kind)
{
    const double days = std::floor(value);
    long long minutes = std::llround((value - days) * 24 * 60);
    switch (kind) {
    case NumberKind::Plain:
        return integerOrNumber(value);
    case NumberKind::Time:
        // Rounding can give 1440 just before midnight; the remainder turns that into "00:00"
        // rather than "24:00".
        return clockOf(minutes % (24 * 60));
    case NumberKind::ElapsedTime:
        // Uses the whole value, not just the fraction, so that full days count as hours: 1.5 gives
        // 2160 minutes, "36:00".
        return clockOf(std::llround(value * 24 * 60));
    case NumberKind::Date:
    case NumberKind::DateTime: {
        QDate date = book.epoch.addDays(static_cast<qint64>(days));
        // A fraction such as 0.9999 rounds up to 1440 minutes, which is midnight of the following
        // day, so the day has to move on with it.
        if (minutes == 24 * 60) {
            date = date.addDays(1);
            minutes = 0;
        }
        return dateAndClock(date, kind == NumberKind::Date ? 0 : minutes);
    }
    }
    return integerOrNumber(value);
}

// Cells refer to these strings by position, so every "si" adds one entry, even an empty one;
// leaving one out would shift all that follow. The part is optional, and without it the list is
// empty.
std::vector<QString> readSharedStrings(const Archive& archive)
{
    std::vector<QString> strings;
    const auto xml = archive.part(QStringLiteral("xl/sharedStrings.xml"));
    if (!xml)
        return strings;
    PartReader reader(*xml);
    while (reader.nextStart()) {
        if (reader.name() != QLatin1String("si"))
            continue;
        QString text;
        // Runs of formatted text each hold a piece; phonetic guides (rPh) are no part of it.
        while (reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("t"))
                text += reader.readElementText();
            else if (reader.name() == QLatin1String("r")) {
                while (reader.readNextStartElement())
                    if (reader.name() == QLatin1String("t"))
                        text += reader.readElementText();
                    else
                        reader.skipCurrentElement();
            } else
                reader.skipCurrentElement();
        }
        strings.push_back(text);
    }
    return strings;
}

// Gives one kind per "xf" of cellXfs, in file order, as a cell's style is an index into that list.
// It reads token by token rather than with nextStart(), because it must also see the end of
// cellXfs.
std::vector<NumberKind> readStyles(const Archive& archive)
{
    std::vector<NumberKind> styles;
    const auto xml = archive.part(QStringLiteral("xl/styles.xml"));
    if (!xml)
        return styles;
    // The format codes come before cellXfs in the part, so they are all known by the time an "xf"
    // looks one up.
    std::map<int, QString> codes;
    bool inCellFormats = false;
    PartReader reader(*xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.tokenType() == QXmlStreamReader::DTD)
            return {};
        if (reader.isEndElement() && reader.name() == QLatin1String("cellXfs"))
            inCellFormats = false;
        if (!reader.isStartElement())
            continue;
        const auto attributes = reader.attributes();
        if (reader.name() == QLatin1String("numFmt"))
            codes[attributes.value(QLatin1String("numFmtId")).toInt()] = attributes.value(QLatin1String("formatCode")).toString();
        else if (reader.name() == QLatin1String("cellXfs"))
            inCellFormats = true;
        else if (inCellFormats && reader.name() == QLatin1String("xf")) {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            const auto code = codes.find(id);
            styles.push_back(kindOfFormat(id, code == codes.end() ? QString() : code->second));
        }
    }
    return styles;
}

// "C12" -> column 2 (from 0); -1 when the reference is missing or unreadable.
int columnOfReference(QStringView reference)
{
    int column = 0;
    qsizetype i = 0;
    for (; i < reference.size() && reference.at(i).isLetter(); ++i) {
        // The letters are digits in base 26 from A = 1 to Z = 26, with no zero: "AB7" gives 1 * 26
        // + 2 = 28, so column 27 from 0.
        column = column * 26 + (reference.at(i).toUpper().unicode() - 'A' + 1);
        // 16384 is Excel's last column, XFD. Checking within the loop also keeps a long run of
        // letters from overflowing the int.
        if (column > 16384)
            return -1;
    }
    return i == 0 ? -1 : column - 1;
}

// Reads all the cell's children before looking at its type, so the reader ends at the cell's end
// tag whichever branch returns.
QString excelCell(const ExcelBook& book, PartReader& reader, QStringView type, int style)
{
    QString value, inlineText;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("v"))
            value = reader.readElementText();
        else if (reader.name() == QLatin1String("is"))
            inlineText = reader.allText();
        else
            reader.skipCurrentElement();
    }
    if (type == QLatin1String("inlineStr"))
        return inlineText;
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = value.toInt(&ok);
        // A shared string's value is its index in the list. One that is no number or is out of
        // range gives an empty cell, not a failure of the whole sheet.
        return ok && index >= 0 && static_cast<std::size_t>(index) < book.sharedStrings.size()
                   ? book.sharedStrings[static_cast<std::size_t>(index)]
                   : QString();
    }
    if (type == QLatin1String("b"))
        return value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    // Formula text and error codes are already the text to show; an empty value is returned here
    // so that it never reaches the number conversion.
    if (type == QLatin1String("str") || type == QLatin1String("e") || value.isEmpty())
        return value;
    if (type == QLatin1String("d")) // an ISO 8601 date, as strict workbooks write them
        return value.left(10);
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value;
    // A style outside the list, or a workbook without styles, leaves the number plain.
    const NumberKind kind = style >= 0 && static_cast<std::size_t>(style) < book.styles.size()
                                ? book.styles[static_cast<std::size_t>(style)]
                                : NumberKind::Plain;
    return excelNumber(book, number, kind);
}

std::optional<std::vector<TableRecord>> readExcelSheet(const ExcelBook& book, const QString& part)
{
    const auto xml = book.archive.part(part);
    if (!xml)
        return std::nullopt;
    std::vector<TableRecord> rows;
    PartReader reader(*xml);
    int rowNumber = 0;
    while (reader.nextStart()) {
        if (reader.name() != QLatin1String("row"))
            continue;
        const int numbered = reader.attributes().value(QLatin1String("r")).toInt();
        // Numbers only go up: a row whose number is missing or not above the last takes the next
        // one. Rows marked 1, 5 and unmarked become 1, 5 and 6.
        rowNumber = numbered > rowNumber ? numbered : rowNumber + 1;
        TableRecord row{rowNumber, {}};
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("c")) {
                reader.skipCurrentElement();
                continue;
            }
            const auto attributes = reader.attributes();
            const int column = columnOfReference(attributes.value(QLatin1String("r")));
            const QString type = attributes.value(QLatin1String("t")).toString();
            const int style = attributes.hasAttribute(QLatin1String("s")) ? attributes.value(QLatin1String("s")).toInt() : 0;
            const QString text = excelCell(book, reader, type, style);
            // Files leave empty cells out, so the reference decides the place and the gap is
            // filled with empty fields: a row whose first cell is C3 gets two empty ones before
            // it. A cell without a usable reference goes after the last.
            const qsizetype at = column >= 0 ? column : row.fields.size();
            while (row.fields.size() <= at)
                row.fields.append(QString());
            row.fields[at] = text;
        }
        rows.push_back(std::move(row));
    }
    // An error part way through drops the rows already read, so that a damaged sheet is not taken
    // for a shorter one.
    if (reader.hasError())
        return std::nullopt;
    return rows;
}

// The sheet's part name, through the workbook's list of sheets and their relationships.
std::optional<Sheet> readExcel(const Archive& archive, const QString& preferredSheet, SheetChoice choice)
{
    const auto workbook = archive.part(QStringLiteral("xl/workbook.xml"));
    const auto relations = archive.part(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !relations)
        return std::nullopt;
    ExcelBook book{archive, QDate(1899, 12, 30), {}, {}};
    std::vector<std::pair<QString, QString>> sheets; // name, relationship id
    // The sheets are gathered in the order of the workbook, which is what makes the first one the
    // fallback below.
    PartReader sheetList(*workbook);
    while (sheetList.nextStart()) {
        const auto attributes = sheetList.attributes();
        // Workbooks with this flag count their days from 1904-01-01 as day 0, so the same serial
        // number means a date about four years later.
        if (sheetList.name() == QLatin1String("workbookPr")
            && (attributes.value(QLatin1String("date1904")) == QLatin1String("1")
                || attributes.value(QLatin1String("date1904")) == QLatin1String("true")))
            book.epoch = QDate(1904, 1, 1);
        if (sheetList.name() != QLatin1String("sheet"))
            continue;
        QString relation;
        for (const QXmlStreamAttribute& attribute : attributes)
            if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                relation = attribute.value().toString();
        sheets.emplace_back(attributes.value(QLatin1String("name")).toString(), relation);
    }
    if (sheetList.hasError() || sheets.empty())
        return std::nullopt;
    auto chosen = std::find_if(sheets.begin(), sheets.end(),
                               [&](const auto& sheet) { return sameName(sheet.first, preferredSheet); });
    // Not nullopt: the workbook itself is fine, and the caller reports the missing sheet by name.
    if (chosen == sheets.end() && choice == SheetChoice::NamedOnly)
        return Sheet{{}, {}, false};
    if (chosen == sheets.end())
        chosen = sheets.begin();

    QString target;
    PartReader relationList(*relations);
    while (relationList.nextStart())
        if (relationList.name() == QLatin1String("Relationship")
            && relationList.attributes().value(QLatin1String("Id")) == chosen->second)
            target = relationList.attributes().value(QLatin1String("Target")).toString();
    if (target.isEmpty() || target.contains(QLatin1String("..")))
        return std::nullopt;
    // Targets are relative to xl/ unless they start with a slash: "worksheets/sheet1.xml" becomes
    // "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml" only loses its slash, as zip
    // names have none in front.
    const QString part = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;

    // Both lists must be in place before readExcelSheet, which resolves each cell's text as it
    // goes.
    book.sharedStrings = readSharedStrings(archive);
    book.styles = readStyles(archive);
    auto rows = readExcelSheet(book, part);
    if (!rows)
        return std::nullopt;
    return Sheet{chosen->first, std::move(*rows)};
}

// ---- OpenDocument ------------------------------------------------------------------------

const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// A missing, unreadable or zero count reads as 0 and becomes 1: the cell or row that carries it is
// there once.
int repeatOf(const QXmlStreamAttributes& attributes, const QString& name)
{
    const int repeat = attributes.value(kTable, name).toInt();
    return repeat > 1 ? repeat : 1;
}

// "PT14H30M00S" -> "14:30"; hours may pass 24.
QString odfDuration(QStringView text)
{
    static const QRegularExpression shape(QStringLiteral("^-?P(?:(\\d+)D)?T(?:(\\d+)H)?(?:(\\d+)M)?(?:[\\d.]+S)?$"));
    const auto match = shape.match(text.toString());
    // Anything of another shape is passed on as written, so that it stays visible to whoever reads
    // the table.
    if (!match.hasMatch())
        return text.toString();
    // Groups that did not take part are empty and convert to 0. "P1DT2H" gives 1440 + 120 = 1560
    // minutes, "26:00"; seconds are left out.
    return clockOf(match.captured(1).toLongLong() * 24 * 60 + match.captured(2).toLongLong() * 60
                   + match.captured(3).toLongLong());
}

// "2024-10-19" or "2024-10-19T14:30:00".
QString odfDate(QStringView text)
{
    const QDate date = QDate::fromString(text.left(10).toString(), Qt::ISODate);
    if (!date.isValid())
        return text.toString();
    // Position 10 holds the T between date and time, so the clock starts at 11; a bare date has no
    // more than 10 characters and gives 0 minutes.
    const QString time = text.size() > 11 ? text.sliced(11).toString() : QString();
    const QStringList parts = time.split(QLatin1Char(':'));
    const long long minutes = parts.size() >= 2 ? parts[0].toLongLong() * 60 + parts[1].toLongLong() : 0;
    return dateAndClock(date, minutes);
}

// The paragraphs of a cell, with the spaces, tabs and line breaks written as elements.
QString odfText(PartReader& reader)
{
    QString text;
    // The reader is already inside the cell, so depth starts at 1, and it reaches 0 at the cell's
    // own end tag. Elements outside the text namespace still count, or the loop would end too
    // early.
    int depth = 1;
    bool firstParagraph = true;
    while (depth > 0 && !reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            ++depth;
            const auto name = reader.name();
            if (reader.namespaceUri() != kText)
                continue;
            if (name == QLatin1String("p")) {
                // The break goes between paragraphs, not after each one. A flag is used rather
                // than a test for empty text, so that an empty first paragraph still keeps its
                // line.
                if (!firstParagraph)
                    text += QLatin1Char('\n');
                firstParagraph = false;
            } else if (name == QLatin1String("s"))
                text += QString(std::max(1, reader.attributes().value(kText, QStringLiteral("c")).toInt()), QLatin1Char(' '));
            else if (name == QLatin1String("tab"))
                text += QLatin1Char('\t');
            else if (name == QLatin1String("line-break"))
                text += QLatin1Char('\n');
        } else if (reader.isEndElement()) {
            --depth;
        } else if (reader.isCharacters()) {
            text += reader.text();
        }
    }
    return text;
}

QString odfCell(PartReader& reader)
{
    // The attributes must be copied now: odfText moves the reader to the cell's end, where they
    // are gone.
    const auto attributes = reader.attributes();
    const auto type = attributes.value(kOffice, QStringLiteral("value-type"));
    const QString text = odfText(reader);
    // The stored value is preferred to the displayed text, which follows the cell's format and
    // locale: a cell showing "1.234,50" gives "1234.5". The display serves only when the value
    // cannot be read.
    if (type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency")) {
        bool ok = false;
        const double value = attributes.value(kOffice, QStringLiteral("value")).toDouble(&ok);
        return ok ? integerOrNumber(value) : text;
    }
    if (type == QLatin1String("date"))
        return odfDate(attributes.value(kOffice, QStringLiteral("date-value")));
    if (type == QLatin1String("time"))
        return odfDuration(attributes.value(kOffice, QStringLiteral("time-value")));
    return text;
}

// Column counts every cell passed, while fields grows only when one holds text. A row of empty
// cells thus ends with no fields at all, which is how readOpenDocument knows it as empty.
std::optional<TableRecord> odfRow(PartReader& reader, int rowNumber)
{
    TableRecord row{rowNumber, {}};
    qsizetype column = 0;
    while (reader.readNextStartElement()) {
        const auto name = reader.name();
        // Covered cells lie under a merged one but still take up a column, so skipping them would
        // shift the rest of the row to the left.
        if (name != QLatin1String("table-cell") && name != QLatin1String("covered-table-cell")) {
            reader.skipCurrentElement();
            continue;
        }
        const int repeat = repeatOf(reader.attributes(), QStringLiteral("number-columns-repeated"));
        const QString text = odfCell(reader);
        if (!text.isEmpty()) {
            for (int i = 0; i < std::min(repeat, kLargestRepeat); ++i) {
                // Fills the empty cells passed so far. After "A" and an empty cell repeated twice,
                // column is 3 and fields holds 1; two empty fields are added and the next text
                // lands at index 3.
                while (row.fields.size() < column + i)
                    row.fields.append(QString());
                row.fields.append(text);
            }
        }
        // Advances by the full count even where the copies were capped, so that later cells keep
        // their true column.
        column += repeat;
    }
    return row;
}

std::optional<Sheet> readOpenDocument(const Archive& archive, const QString& preferredSheet, SheetChoice choice)
{
    const auto xml = archive.part(QStringLiteral("content.xml"));
    if (!xml)
        return std::nullopt;
    // The first sheet is kept as a fallback while the search goes on for the named one; once that
    // is found, the rest of the part is not read.
    std::optional<Sheet> first, named;
    PartReader reader(*xml);
    while (reader.nextStart() && !named) {
        if (reader.namespaceUri() != kTable || reader.name() != QLatin1String("table"))
            continue;
        Sheet sheet{reader.attributes().value(kTable, QStringLiteral("name")).toString(), {}};
        int rowNumber = 0;
        int depth = 1;
        while (depth > 0 && !reader.atEnd()) {
            reader.readNext();
            if (reader.isEndElement())
                --depth;
            if (!reader.isStartElement())
                continue;
            if (reader.namespaceUri() != kTable || reader.name() != QLatin1String("table-row")) {
                ++depth; // header rows and row groups hold rows too
                continue;
            }
            const int repeat = repeatOf(reader.attributes(), QStringLiteral("number-rows-repeated"));
            // odfRow consumes the row up to its end tag, so a row never adds to depth; only the
            // wrappers around rows do.
            const auto row = odfRow(reader, rowNumber + 1);
            const bool empty = !row || row->fields.isEmpty();
            // An empty row yields no record but still counts in rowNumber. After 3 filled rows and
            // an empty one repeated 10 times, the next row is numbered 14, as the spreadsheet
            // shows it.
            for (int i = 0; !empty && i < std::min(repeat, kLargestRepeat); ++i)
                sheet.rows.push_back({rowNumber + 1 + i, row->fields});
            rowNumber += repeat;
        }
        if (sameName(sheet.name, preferredSheet))
            named = std::move(sheet);
        else if (!first)
            first = std::move(sheet);
    }
    if (reader.hasError())
        return std::nullopt;
    if (!named && choice == SheetChoice::NamedOnly)
        return Sheet{{}, {}, false};
    // Both are empty when the document holds no table, and the caller then reports the file as
    // unreadable.
    return named ? named : first;
}

} // namespace

std::optional<Table> readWorkbook(const std::filesystem::path& path, const std::string& label, const QString& sheetName,
                                  SheetChoice choice, Diagnostics& diagnostics)
{
    // A failed read ends here without another error; the diagnostics were already passed to
    // readBytes.
    const auto bytes = readBytes(path, label, diagnostics);
    if (!bytes)
        return std::nullopt;
    const auto archive = Archive::open(*bytes);
    std::optional<Sheet> sheet;
    // Each format is known by a part it must contain, not by the file's extension. A zip with
    // neither leaves sheet empty and gets the general error.
    if (archive && archive->has("xl/workbook.xml"))
        sheet = readExcel(*archive, sheetName, choice);
    else if (archive && archive->has("content.xml"))
        sheet = readOpenDocument(*archive, sheetName, choice);
    if (!sheet) {
        // A refused part explains the failure better than the general message, so it is asked
        // about first.
        if (archive && archive->tooLargePart())
            diagnostics.error({label, 0}, "a parte \"" + archive->tooLargePart()->toStdString() + "\" tem mais de "
                                              + std::to_string(kLargestPart >> 20)
                                              + " MB descompactada: grande demais para uma planilha");
        else
            diagnostics.error({label, 0}, "não é uma planilha do Excel (.xlsx) nem do LibreOffice (.ods) legível");
        return std::nullopt;
    }
    if (!sheet->found) {
        diagnostics.error({label, 0}, "falta a planilha \"" + sheetName.toStdString() + "\"");
        return std::nullopt;
    }
    return Table::fromRecords(std::move(sheet->rows), label, sheet->name, diagnostics);
}

} // namespace builder
