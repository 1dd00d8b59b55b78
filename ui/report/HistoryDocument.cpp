#include "ui/report/HistoryDocument.h"

#include "core/model/costs/CostExport.h"
#include "core/records/RecordWriter.h"

#include "ui/forms/LocaleText.h"
#include "ui/forms/MoneyText.h"
#include "ui/forms/PartText.h"
#include "ui/forms/StoredText.h"
#include "ui/platform/Text.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDate>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtPdf/QPdfDocument>

#include <cmath>
#include <memory>

namespace moltrax {

namespace {

// Sizes in the document's units: 1/96 inch, scaled to the device by Qt's layout.
constexpr qreal bodyPoints = 10;
constexpr qreal smallPoints = 8;
constexpr qreal labelWidth = 120;
constexpr qreal coverPictureWidth = 220;
constexpr qreal coverPictureHeight = 165;
constexpr double pageMarginMillimetres = 16;

const QColor ink(0x20, 0x20, 0x20);
const QColor quiet(0x60, 0x60, 0x60);
const QColor rule(0xa0, 0xa0, 0xa0);
const QColor headingShade(0xe4, 0xe4, 0xe4);
constexpr qreal tableBorder = 0.75;
constexpr qreal cellPadding = 4;
constexpr qreal tableBottomMargin = 8;

QFont reportFont(qreal points, bool bold = false)
{
    QFont font;
    // Liberation Sans reads well in print; DejaVu Sans covers the characters it lacks.
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QTextCharFormat textFormat(qreal points = bodyPoints, bool bold = false, const QColor &colour = ink)
{
    QTextCharFormat format;
    format.setFont(reportFont(points, bold));
    format.setForeground(colour);
    return format;
}

// A reading with a tenth of a mile where it has one.
QString mileage(double miles)
{
    if (miles == std::floor(miles))
        return wholeText(miles);
    return decimalText(miles, 1);
}

QString workDone(const ServiceRecord &record)
{
    QStringList done;
    for (const ServiceWork work : allServiceWork)
        if (didWork(record, work))
            done << toQ(std::string(serviceWorkName(work)));
    return done.isEmpty() ? QStringLiteral("none ticked") : done.join(QStringLiteral(", "));
}

QString serviceHeading(const HistoryService &service, std::size_t number, std::size_t count)
{
    QStringList parts{QStringLiteral("Service %1 of %2").arg(wholeText(number), wholeText(count))};
    parts << (service.date ? dayText(*service.date) : QStringLiteral("date not given"));
    if (service.odometer)
        parts << QStringLiteral("Odometer ") + mileage(*service.odometer);
    else if (!fromStored(service.record.odometer).trimmed().isEmpty())
        parts << QStringLiteral("Odometer ") + fromStored(service.record.odometer).trimmed();
    return parts.join(QStringLiteral("  \u00b7  "));
}

void insertParagraph(QTextCursor &cursor, const QString &text, const QTextCharFormat &format,
                     const QTextBlockFormat &block = {})
{
    // The empty block at the start and after each table takes the paragraph, so no blank line is left.
    if (cursor.block().text().isEmpty())
        cursor.setBlockFormat(block);
    else
        cursor.insertBlock(block, format);
    cursor.insertText(text, format);
}

// Unlike frames and tabs, blocks take their margins in the device's own pixels, not in the document's units.
qreal blockScale(const QTextDocument &document)
{
    const QPaintDevice *device = document.documentLayout()->paintDevice();
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

QTextBlockFormat spaced(const QTextDocument &document, qreal above, qreal below)
{
    QTextBlockFormat block;
    block.setTopMargin(above * blockScale(document));
    block.setBottomMargin(below * blockScale(document));
    return block;
}

QTextTableFormat tableFormat(int headerRows)
{
    QTextTableFormat format;
    format.setHeaderRowCount(headerRows);
    format.setBorder(tableBorder);
    format.setBorderBrush(rule);
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    // Single rules between the cells, drawn by each cell's own border.
    format.setBorderCollapse(true);
    format.setCellPadding(cellPadding);
    format.setCellSpacing(0);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setTopMargin(10);
    format.setBottomMargin(tableBottomMargin);
    return format;
}

void setCell(QTextTable *table, int row, int column, const QString &text, const QTextCharFormat &format,
             const QBrush &shade = Qt::NoBrush)
{
    QTextTableCell cell = table->cellAt(row, column);
    QTextTableCellFormat look;
    look.setBorder(table->format().border());
    look.setBorderBrush(rule);
    look.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    look.setBackground(shade);
    cell.setFormat(look);
    cell.firstCursorPosition().insertText(text, format);
}

// Label and value rows; rows whose value is empty are left out.
void insertRows(QTextCursor &cursor, QTextTableFormat format, const QList<std::pair<QString, QString>> &rows)
{
    QList<std::pair<QString, QString>> shown;
    for (const auto &row : rows)
        if (!row.second.trimmed().isEmpty())
            shown << row;
    format.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 22), QTextLength(QTextLength::PercentageLength, 78)});
    QTextTable *table = cursor.insertTable(static_cast<int>(shown.size()), 2, format);
    for (int row = 0; row < shown.size(); ++row) {
        setCell(table, row, 0, shown[row].first, textFormat(bodyPoints, true, quiet));
        setCell(table, row, 1, shown[row].second, textFormat());
    }
    cursor.movePosition(QTextCursor::End);
}

// Where the services go on to another page, and the tables that hold them.
struct ServicePages {
    // For each service in the order of the report: the offsets into the text of its body where a page starts.
    std::vector<QList<int>> breaks;
    // Filled in while building: each service's first table.
    std::vector<QTextTable *> tables;
};

// A table of a service: the heading row, and one cell below it for its details; gives that cell's cursor.
QTextCursor insertServiceTable(QTextCursor &cursor, const QString &heading, bool newPage, QTextTable **made = nullptr)
{
    // A table that still runs on past its page, a line too long for one, gets its heading again there.
    const QTextTableFormat format = tableFormat(1);
    if (newPage) {
        // Qt keeps an empty line between two tables: it takes no room, and starts the page. (A table that starts
        // the page itself would go to the page after when that line is pushed on to the next.)
        QTextBlockFormat gap = cursor.blockFormat();
        gap.setLineHeight(0, QTextBlockFormat::FixedHeight);
        gap.setTopMargin(0);
        gap.setBottomMargin(0);
        gap.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        cursor.setBlockFormat(gap);
    }
    QTextTable *table = cursor.insertTable(2, 1, format);
    setCell(table, 0, 0, heading, textFormat(bodyPoints + 1, true), headingShade);
    setCell(table, 1, 0, QString(), textFormat());
    cursor.movePosition(QTextCursor::End);
    if (made)
        *made = table;
    return table->cellAt(1, 0).firstCursorPosition();
}

// A service's cost lines, one a line, and their total.
QString serviceCostText(const std::vector<ServiceCostLine> &lines)
{
    QStringList shown;
    for (const ServiceCostLine &line : lines) {
        const QString what = toQ(std::string(kindName(line.kind))) +
                             (line.description.empty() ? QString() : QStringLiteral(", ") + toQ(line.description));
        shown << what + QStringLiteral(": ") + moneyText(line.amount.minor, line.amount.currency);
    }
    QStringList totals;
    for (const Money &total : totalsByCurrency(lines))
        totals << moneyText(total.minor, total.currency);
    if (lines.size() > 1)
        shown << QStringLiteral("Total: ") + totals.join(QStringLiteral(" + "));
    return shown.join(QLatin1Char('\n'));
}

void insertService(QTextCursor &cursor, const HistoryService &service, std::size_t number, std::size_t count,
                   ServicePages &pages, const HistoryCosts *costs)
{
    const ServiceRecord &r = service.record;
    QString costText;
    if (costs)
        if (const auto lines = costs->serviceLines.find(service.fileName); lines != costs->serviceLines.end())
            costText = serviceCostText(lines->second);
    const QString typedDate = fromStored(r.date).trimmed();
    QList<std::pair<QString, QString>> rows{
        {QStringLiteral("Shop"), fromStored(r.dealership)},
        {QStringLiteral("Address"), fromStored(r.dealerAddress)},
        {QStringLiteral("Phone"), fromStored(r.phone)},
        {QStringLiteral("Fax"), fromStored(r.fax)},
        // What the user typed stays visible when it is no date the report can place.
        {QStringLiteral("Date as typed"), service.date ? QString() : typedDate},
        {QStringLiteral("Work done"), workDone(r)},
        {QStringLiteral("Notes"),
         fromStored(r.notes).trimmed().isEmpty() ? QStringLiteral("no notes") : fromStored(r.notes)},
        {QStringLiteral("Cost"), costText},
    };
    rows.removeIf([](const auto &row) { return row.second.trimmed().isEmpty(); });
    // Line breaks typed at the end would only add empty lines.
    for (auto &row : rows)
        while (row.second.endsWith(QLatin1Char('\n')))
            row.second.chop(1);

    // The details share one cell, each label hanging in front of its value, which lays out many times faster
    // than a cell each. A service that goes on to another page goes on in a table of its own that starts the
    // page with the heading again: Qt can repeat a table's heading row itself, but it then draws the heading of
    // every page the table reaches each time it draws one page.
    const QString heading = serviceHeading(service, number, count);
    const std::size_t index = pages.tables.size();
    QList<int> breaks = index < pages.breaks.size() ? pages.breaks[index] : QList<int>();
    // A heading left alone at the foot of a page goes to the next with its service.
    const bool headingAlone = !breaks.isEmpty() && breaks.front() == 0;
    if (headingAlone)
        breaks.removeFirst();
    QTextTable *table = nullptr;
    QTextCursor body = insertServiceTable(cursor, heading, headingAlone, &table);
    pages.tables.push_back(table);

    const qreal scale = blockScale(*cursor.document());
    const qreal label = labelWidth * scale;
    QTextBlockFormat first;
    first.setLeftMargin(label);
    first.setTextIndent(-label);
    first.setTabPositions({QTextOption::Tab(labelWidth, QTextOption::LeftTab)});
    QTextBlockFormat next = first;
    next.setTextIndent(0);
    const QTextCharFormat labelFormat = textFormat(bodyPoints, true, quiet);
    const QTextCharFormat valueFormat = textFormat();
    int offset = 0; // into the text of the details, as one cell holds it
    bool start = true;
    // Puts text at the end of the details, going on in a new table where a page starts.
    const auto put = [&](QString text, const QTextCharFormat &format, QTextBlockFormat block) {
        while (!breaks.isEmpty() && breaks.front() < offset + text.size()) {
            const int at = std::max(0, breaks.takeFirst() - offset);
            body.insertText(text.left(at), format);
            offset += at;
            text.remove(0, at);
            body = insertServiceTable(cursor, heading, true);
            block.setTextIndent(0);
            body.setBlockFormat(block);
        }
        body.insertText(text, format);
        offset += text.size();
    };
    for (const auto &[name, value] : rows) {
        // A block a line: see splitBlocksAcrossPages.
        const QStringList lines = value.split(QLatin1Char('\n'));
        for (qsizetype line = 0; line < lines.size(); ++line) {
            QTextBlockFormat format = line == 0 ? first : next;
            if (line == lines.size() - 1)
                format.setBottomMargin(3 * scale); // a little air between the rows
            if (start) {
                body.setBlockFormat(format);
            } else if (!breaks.isEmpty() && breaks.front() == offset + 1) {
                // The line starts the page: it goes there whole, without an empty line left behind.
                breaks.removeFirst();
                ++offset;
                body = insertServiceTable(cursor, heading, true);
                body.setBlockFormat(format);
            } else {
                body.insertBlock(format);
                ++offset;
            }
            start = false;
            if (line == 0) {
                put(name, labelFormat, format);
                put(QStringLiteral("\t"), valueFormat, format);
            }
            put(lines[line], valueFormat, format);
        }
    }
    cursor.movePosition(QTextCursor::End);
}

// Where each service's details go on to another page, read off the document laid out with Qt's own breaks. Qt
// repeats a table's heading on each page it reaches; a service in tables of a page each has the same room below
// the heading, but each table needs room below its last line too, so each page holds a little less and the
// breaks are worked out again from the lines' heights.
std::vector<QList<int>> servicePageBreaks(const QTextDocument &document, const std::vector<QTextTable *> &tables)
{
    const qreal pageHeight = document.pageSize().height();
    const QAbstractTextDocumentLayout *layout = document.documentLayout();
    const auto pageOf = [&](qreal y) { return static_cast<int>(std::floor(y / pageHeight)); };
    struct Line {
        int offset; // into the details' text
        qreal top;  // as Qt laid it out
        qreal height;
        qreal above; // from the line before, when on one page: block margins and leading
    };
    std::vector<QList<int>> breaks(tables.size());
    for (std::size_t index = 0; index < tables.size(); ++index) {
        const QTextTableCell cell = tables[index]->cellAt(1, 0);
        const int start = cell.firstPosition();
        std::vector<Line> lines;
        qreal lastBottomMargin = 0;
        for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() <= cell.lastPosition();
             block = block.next()) {
            const QTextLayout *text = block.layout();
            const qreal top = layout->blockBoundingRect(block).top();
            for (int n = 0; text && n < text->lineCount(); ++n) {
                const QTextLine line = text->lineAt(n);
                const qreal above = n == 0 ? lastBottomMargin + block.blockFormat().topMargin() : 0;
                lines.push_back({block.position() - start + line.textStart(), top + line.y(), line.height(), above});
            }
            lastBottomMargin = block.blockFormat().bottomMargin();
        }
        const QTextBlock headingBlock = document.findBlock(tables[index]->cellAt(0, 0).firstPosition());
        const int headingPage = pageOf(layout->blockBoundingRect(headingBlock).top());
        if (lines.empty() || pageOf(lines.back().top) == headingPage)
            continue;
        // Where Qt put the first line below a repeated heading: the same in a table that starts the page.
        qreal belowHeading = 0;
        for (std::size_t n = 0; n < lines.size(); ++n)
            if (pageOf(lines[n].top) != (n == 0 ? headingPage : pageOf(lines[n - 1].top))) {
                belowHeading = lines[n].top - pageOf(lines[n].top) * pageHeight;
                break;
            }
        const qreal foot = (cellPadding + tableBorder + tableBottomMargin) * blockScale(document) + lines[0].height;
        int page = headingPage;
        qreal y = lines.front().top;
        // A heading whose first line does not fit below it goes to the next page with its service.
        if (pageOf(y) > page || y + lines.front().height + foot > (page + 1) * pageHeight) {
            breaks[index] << 0;
            ++page;
            y = page * pageHeight + belowHeading;
        }
        for (std::size_t n = 1; n < lines.size(); ++n) {
            const Line &line = lines[n];
            const Line &before = lines[n - 1];
            const bool together = pageOf(line.top) == pageOf(before.top);
            y += together ? line.top - before.top : before.height + line.above;
            if (y + line.height + foot > (page + 1) * pageHeight) {
                breaks[index] << line.offset;
                ++page;
                y = page * pageHeight + belowHeading;
            }
        }
    }
    return breaks;
}

void insertSummary(QTextCursor &cursor, const MotorcycleHistory &bike)
{
    const HistorySummary &s = bike.summary;
    const QString none = QStringLiteral("not known");
    const QList<std::pair<QString, QString>> figures{
        {QStringLiteral("Services"), wholeText(s.services)},
        {QStringLiteral("First service"), s.firstDate ? dayText(*s.firstDate) : none},
        {QStringLiteral("Last service"), s.lastDate ? dayText(*s.lastDate) : none},
        {QStringLiteral("Mileage covered"), s.mileageCovered ? mileage(*s.mileageCovered) : none},
    };
    const int rows = static_cast<int>(std::max<std::size_t>(figures.size(), allServiceWork.size()));
    QTextTableFormat format = tableFormat(0);
    format.setColumnWidthConstraints(
        {QTextLength(QTextLength::PercentageLength, 22), QTextLength(QTextLength::PercentageLength, 28),
         QTextLength(QTextLength::PercentageLength, 22), QTextLength(QTextLength::PercentageLength, 28)});
    QTextTable *table = cursor.insertTable(rows, 4, format);
    for (int row = 0; row < rows; ++row) {
        const bool figure = row < figures.size();
        setCell(table, row, 0, figure ? figures[row].first : QString(), textFormat(bodyPoints, true, quiet));
        setCell(table, row, 1, figure ? figures[row].second : QString(), textFormat());
    }
    for (int row = 0; row < static_cast<int>(allServiceWork.size()); ++row) {
        setCell(table, row, 2, toQ(std::string(serviceWorkName(allServiceWork[row]))),
                textFormat(bodyPoints, true, quiet));
        setCell(table, row, 3, wholeText(s.workCounts[row]), textFormat());
    }
    cursor.movePosition(QTextCursor::End);
}

void insertCover(QTextCursor &cursor, QTextDocument &document, const HistoryCover &cover, std::size_t motorcycle)
{
    QTextTableFormat format;
    format.setBorder(0);
    format.setCellPadding(0);
    format.setCellSpacing(0);
    format.setTopMargin(12);
    format.setBottomMargin(6);
    const bool picture = !cover.picture.isNull();
    QTextTable *table = cursor.insertTable(1, picture ? 2 : 1, format);
    int column = 0;
    if (picture) {
        const QUrl name(QStringLiteral("moltrax-report://project-picture/%1").arg(motorcycle));
        document.addResource(QTextDocument::ImageResource, name, cover.picture);
        QSizeF size = cover.picture.size();
        size.scale(coverPictureWidth, coverPictureHeight, Qt::KeepAspectRatio);
        QTextImageFormat image;
        image.setName(name.toString());
        image.setWidth(size.width());
        image.setHeight(size.height());
        QTextCursor cell = table->cellAt(0, column++).firstCursorPosition();
        cell.insertImage(image);
        QTextTableCellFormat gap;
        gap.setRightPadding(14);
        table->cellAt(0, 0).setFormat(gap);
    }
    QTextCursor cell = table->cellAt(0, column).firstCursorPosition();
    for (int line = 0; line < cover.description.size(); ++line) {
        if (line > 0)
            cell.insertBlock();
        cell.insertText(cover.description[line], line == 0 ? textFormat(bodyPoints + 2, true) : textFormat());
    }
    cursor.movePosition(QTextCursor::End);
}

QString motorcycleDetails(const MotorcycleHistory &bike)
{
    QStringList parts;
    if (!bike.vin.empty())
        parts << QStringLiteral("VIN ") + toQ(bike.vin);
    if (!bike.licencePlate.empty())
        parts << QStringLiteral("Licence plate ") + toQ(bike.licencePlate);
    return parts.join(QStringLiteral("    "));
}

QString historyTitle(const ServiceHistory &history)
{
    if (history.motorcycles.size() == 1)
        return QStringLiteral("Service history of ") + toQ(history.motorcycles.front().name());
    return QStringLiteral("Service history");
}

// Qt draws each block that runs on from the page before with one line more than the page shows: the last line
// of that page, clipped away above the top. A reader cannot see it, but a PDF search finds it there, and text
// copied from the page starts with it. A block a line leaves nothing of the kind, so blocks of wrapped lines
// that cross a page's edge are split where their lines break.
void splitBlocksAcrossPages(QTextDocument &document)
{
    const qreal pageHeight = document.pageSize().height();
    if (pageHeight <= 0)
        return;
    struct Split {
        int block;             // the block's first position
        QList<int> lineStarts; // past the first line, in the block
    };
    QList<Split> splits;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lines = block.layout();
        if (!lines || lines->lineCount() < 2)
            continue;
        const qreal top = document.documentLayout()->blockBoundingRect(block).top();
        const qreal lastTop = top + lines->lineAt(lines->lineCount() - 1).y() - lines->lineAt(0).y();
        if (std::floor(top / pageHeight) == std::floor(lastTop / pageHeight))
            continue;
        Split split{block.position(), {}};
        for (int line = 1; line < lines->lineCount(); ++line)
            split.lineStarts << lines->lineAt(line).textStart();
        splits << split;
    }
    if (splits.isEmpty())
        return;
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    // From the end, so that the positions still to come stay where they were.
    for (auto split = splits.crbegin(); split != splits.crend(); ++split) {
        cursor.setPosition(split->block);
        QTextBlockFormat rest = cursor.blockFormat();
        const qreal below = rest.bottomMargin();
        rest.setTextIndent(0);
        rest.setTopMargin(0);
        for (qsizetype line = split->lineStarts.size() - 1; line >= 0; --line) {
            cursor.setPosition(split->block + split->lineStarts[line]);
            QTextBlockFormat part = rest;
            part.setBottomMargin(line == split->lineStarts.size() - 1 ? below : 0);
            cursor.insertBlock(part);
        }
        cursor.setPosition(split->block);
        QTextBlockFormat head = cursor.blockFormat();
        head.setBottomMargin(0);
        cursor.setBlockFormat(head);
    }
    cursor.endEditBlock();
}

} // namespace

namespace {

// A motorcycle's costs on a page of their own: by year, by category, and a mile.
void insertCosts(QTextCursor &cursor, QTextDocument &document, const HistoryBikeCosts &bike,
                 const std::string &currency)
{
    if (bike.allTime.items == 0)
        return;
    QTextBlockFormat heading = spaced(document, 0, 2);
    heading.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    insertParagraph(cursor, QStringLiteral("Costs"), textFormat(12, true), heading);
    insertParagraph(cursor, QStringLiteral("Services, expenses and fuel as recorded, in %1.").arg(toQ(currency)),
                    textFormat(bodyPoints, false, quiet), spaced(document, 2, 4));
    QList<std::pair<QString, QString>> years;
    for (const auto &[year, minor] : bike.byYear)
        years.append({QString::number(year), moneyText(minor, currency)});
    years.append({QStringLiteral("In all"), moneyText(bike.allTime.total, currency)});
    insertParagraph(cursor, QStringLiteral("By year"), textFormat(bodyPoints, true), spaced(document, 8, 2));
    insertRows(cursor, tableFormat(0), years);
    QList<std::pair<QString, QString>> categories;
    for (const CategoryTotal &total : bike.allTime.byCategory)
        categories.append({toQ(categoryTitle(total.source, total.category)), moneyText(total.minor, currency)});
    insertParagraph(cursor, QStringLiteral("By category"), textFormat(bodyPoints, true), spaced(document, 8, 2));
    insertRows(cursor, tableFormat(0), categories);
    if (const CostFigures &f = bike.allTime; f.perDistance)
        insertParagraph(cursor,
                        QStringLiteral("A %1: %2, without fuel %3, over %4 %5.")
                            .arg(f.unit == DistanceUnit::Miles ? QStringLiteral("mile") : QStringLiteral("km"),
                                 moneyText(std::llround(*f.perDistance), currency),
                                 moneyText(std::llround(*f.perDistanceWithoutFuel), currency), wholeText(*f.distance),
                                 toQ(std::string(unitSymbol(f.unit)))),
                        textFormat(), spaced(document, 8, 0));
}

// A table with a shaded heading row.
void insertGrid(QTextCursor &cursor, const QStringList &headings, const QList<QStringList> &rows)
{
    // The first column names the part and takes what its name needs; the figures share the rest.
    QTextTableFormat format = tableFormat(1);
    QList<QTextLength> widths{QTextLength(QTextLength::PercentageLength, 30)};
    for (qsizetype column = 1; column < headings.size(); ++column)
        widths << QTextLength(QTextLength::PercentageLength, 70.0 / double(headings.size() - 1));
    format.setColumnWidthConstraints(widths);
    QTextTable *table =
        cursor.insertTable(static_cast<int>(rows.size()) + 1, static_cast<int>(headings.size()), format);
    for (int column = 0; column < headings.size(); ++column)
        setCell(table, 0, column, headings[column], textFormat(bodyPoints, true), headingShade);
    for (int row = 0; row < rows.size(); ++row)
        for (int column = 0; column < headings.size() && column < rows[row].size(); ++column)
            setCell(table, row + 1, column, rows[row][column], textFormat());
    cursor.movePosition(QTextCursor::End);
}

// A motorcycle's tyres and other parts on a page of their own: those on it now, then what each taken off did.
void insertParts(QTextCursor &cursor, QTextDocument &document, const BikeParts &bike)
{
    if (bike.parts.empty())
        return;
    QTextBlockFormat heading = spaced(document, 0, 2);
    heading.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    insertParagraph(cursor, QStringLiteral("Tyres and parts"), textFormat(12, true), heading);
    insertParagraph(cursor,
                    QStringLiteral("Distances from the motorcycle's odometer readings, over the time each "
                                   "part was on it."),
                    textFormat(bodyPoints, false, quiet), spaced(document, 2, 4));
    const auto figuresOf = [&](const Part &part) -> const PartFigures * {
        for (const PartFigures &f : bike.figures)
            if (f.part == part.id)
                return &f;
        return nullptr;
    };
    QList<QStringList> fitted;
    for (const Part &part : bike.parts)
        if (const PartFigures *f = figuresOf(part); f && part.fitted())
            fitted.append({toQ(part.title()), dayText(part.fitments.back().on.date),
                           partDistanceText(f->distance, bike.unit), ageText(f->ageDays), lifeUsedText(*f),
                           f->estimatedDate ? dayText(*f->estimatedDate) : QString(),
                           f->lifeUsed ? toQ(std::string(dueStateName(f->state))) : QString()});
    insertParagraph(cursor, QStringLiteral("Fitted now"), textFormat(bodyPoints, true), spaced(document, 8, 2));
    if (fitted.isEmpty())
        insertParagraph(cursor, QStringLiteral("None."), textFormat(), spaced(document, 2, 0));
    else
        insertGrid(cursor,
                   {QStringLiteral("Part"), QStringLiteral("Fitted"), QStringLiteral("Distance"), QStringLiteral("Age"),
                    QStringLiteral("Life used"), QStringLiteral("Estimate"), QStringLiteral("State")},
                   fitted);

    // Each kind's best first, the kinds in their usual order and the rider's own after.
    std::vector<const Part *> own;
    for (const Part &part : bike.parts)
        own.push_back(&part);
    std::vector<std::string> kinds;
    for (const PartKindInfo &kind : partKinds)
        kinds.emplace_back(kind.symbol);
    for (const Part &part : bike.parts)
        if (std::none_of(kinds.begin(), kinds.end(), [&](const std::string &k) { return samePartKind(k, part.kind); }))
            kinds.push_back(part.kind);
    QList<QStringList> removed;
    for (const std::string &kind : kinds)
        for (const PartFigures *f : removedBestFirst(own, bike.figures, kind))
            for (const Part &part : bike.parts)
                if (part.id == f->part && !part.fitments.empty()) {
                    const Fitment &last = part.fitments.back();
                    removed.append({toQ(part.title()), dayText(part.fitments.front().on.date),
                                    last.off ? dayText(last.off->date) : QString(),
                                    partDistanceText(f->distance, bike.unit), ageText(f->ageDays),
                                    removalReasonText(last.why)});
                }
    if (!removed.isEmpty()) {
        insertParagraph(cursor, QStringLiteral("Taken off, best first"), textFormat(bodyPoints, true),
                        spaced(document, 8, 2));
        insertGrid(cursor,
                   {QStringLiteral("Part"), QStringLiteral("Fitted"), QStringLiteral("Taken off"),
                    QStringLiteral("Distance"), QStringLiteral("Age"), QStringLiteral("Why")},
                   removed);
    }
}

void buildDocument(QTextDocument &document, const ServiceHistory &history, const HistoryCovers &covers,
                   const QDate &madeOn, ServicePages &pages, const HistoryCosts *costs, const HistoryParts *parts)
{
    document.clear();
    document.setDefaultFont(reportFont(bodyPoints));
    document.setDocumentMargin(0);
    QTextCursor cursor(&document);
    // One edit: the layout runs once at the end, not after every insertion.
    cursor.beginEditBlock();

    insertParagraph(cursor, QStringLiteral("Service history"), textFormat(20, true), spaced(document, 0, 2));
    QString subject;
    if (history.motorcycles.size() == 1)
        subject = toQ(history.motorcycles.front().name());
    else if (history.motorcycles.size() > 1)
        subject = QStringLiteral("%1 motorcycles").arg(wholeText(history.motorcycles.size()));
    if (!subject.isEmpty())
        insertParagraph(cursor, subject, textFormat(13, true, quiet), spaced(document, 0, 2));
    insertParagraph(cursor, QStringLiteral("Kept with Moltrax; made on ") + longDayText(madeOn),
                    textFormat(smallPoints, false, quiet), spaced(document, 0, 6));

    if (history.motorcycles.empty())
        insertParagraph(cursor, QStringLiteral("There are no saved services to report."), textFormat(),
                        spaced(document, 16, 0));
    for (std::size_t i = 0; i < history.motorcycles.size(); ++i) {
        const MotorcycleHistory &bike = history.motorcycles[i];
        QTextBlockFormat heading = spaced(document, 16, 2);
        // Each motorcycle after the first starts a page of its own.
        if (i > 0)
            heading.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        insertParagraph(cursor, toQ(bike.name()), textFormat(15, true), heading);
        if (const QString details = motorcycleDetails(bike); !details.isEmpty())
            insertParagraph(cursor, details, textFormat(bodyPoints, false, quiet), spaced(document, 0, 0));
        if (i < covers.size() && covers[i])
            insertCover(cursor, document, *covers[i], i);
        insertSummary(cursor, bike);
        insertParagraph(cursor, QStringLiteral("Services, oldest first"), textFormat(12, true),
                        spaced(document, 20, 0));
        for (std::size_t n = 0; n < bike.services.size(); ++n)
            insertService(cursor, bike.services[n], n + 1, bike.services.size(), pages, costs);
        if (costs && i < costs->motorcycles.size())
            insertCosts(cursor, document, costs->motorcycles[i], costs->currency);
        if (parts && i < parts->motorcycles.size() && parts->motorcycles[i])
            insertParts(cursor, document, *parts->motorcycles[i]);
    }

    if (!history.unread.empty()) {
        insertParagraph(cursor, QStringLiteral("Could not be read"), textFormat(12, true), spaced(document, 30, 0));
        insertParagraph(cursor,
                        QStringLiteral("These service files in the Moltrax folder are not in the report above."),
                        textFormat(bodyPoints, false, quiet), spaced(document, 2, 0));
        QList<std::pair<QString, QString>> rows;
        for (const UnreadServiceFile &file : history.unread)
            rows.append({toQ(file.fileName), toQ(file.reason)});
        insertRows(cursor, tableFormat(0), rows);
    }
    cursor.endEditBlock();
}

// A receipt put after the history: a photo or scan is one page, a PDF each of its pages.
struct ReceiptPages {
    QString name;
    QImage image;                      // a photo or scan, turned as the camera held it
    std::unique_ptr<QPdfDocument> pdf; // or a PDF
    int count() const { return pdf ? pdf->pageCount() : image.isNull() ? 0 : 1; }
};

ReceiptPages receiptPages(const std::filesystem::path &file, const QString &name)
{
    ReceiptPages pages;
    pages.name = name;
    const QString path = toQ(file);
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
        auto pdf = std::make_unique<QPdfDocument>();
        // A receipt that cannot be read is left out: the history itself must still be had.
        if (pdf->load(path) == QPdfDocument::Error::None)
            pages.pdf = std::move(pdf);
        return pages;
    }
    QImageReader reader(path);
    reader.setAutoTransform(true);
    pages.image = reader.read();
    return pages;
}

// One page of a receipt, fitted to the page body under a line that names it.
void drawReceiptPage(QPainter &painter, const ReceiptPages &receipt, int page, const QSizeF &body, const QFont &font)
{
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    painter.setPen(quiet);
    const QString caption = receipt.pdf && receipt.count() > 1
                                ? QStringLiteral("Receipt: %1, page %2 of %3")
                                      .arg(receipt.name, wholeText(page + 1), wholeText(receipt.count()))
                                : QStringLiteral("Receipt: ") + receipt.name;
    painter.drawText(QRectF(0, 0, body.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter, caption);
    const QRectF room(0, metrics.height() * 1.5, body.width(), body.height() - metrics.height() * 1.5);
    QImage image = receipt.image;
    if (receipt.pdf) {
        // At the device's own resolution, so that a scanned invoice stays sharp on paper.
        const QSizeF points = receipt.pdf->pagePointSize(page);
        const qreal scale = std::min(room.width() / points.width(), room.height() / points.height());
        image = receipt.pdf->render(page, (points * scale).toSize());
    }
    if (image.isNull())
        return;
    const QSizeF fitted = QSizeF(image.size()).scaled(room.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(room.topLeft(), fitted), image);
}

} // namespace

void buildHistoryDocument(QTextDocument &document, const ServiceHistory &history, const HistoryCovers &covers,
                          const QDate &madeOn, const HistoryCosts *costs, const HistoryParts *parts)
{
    ServicePages pages;
    buildDocument(document, history, covers, madeOn, pages, costs, parts);
    // Laid out once to see where the services run on to another page, then made again with those pages.
    if (document.pageSize().height() > 0) {
        std::vector<QList<int>> breaks = servicePageBreaks(document, pages.tables);
        if (std::any_of(breaks.begin(), breaks.end(), [](const QList<int> &b) { return !b.isEmpty(); })) {
            pages = ServicePages{std::move(breaks), {}};
            buildDocument(document, history, covers, madeOn, pages, costs, parts);
        }
    }
    splitBlocksAcrossPages(document);
}

bool renderHistory(QPagedPaintDevice &device, const ServiceHistory &history, const HistoryCovers &covers,
                   const QDate &madeOn, const std::atomic<bool> *cancelled, const HistoryCosts *costs,
                   const HistoryParts *parts)
{
    device.setPageMargins(
        QMarginsF(pageMarginMillimetres, pageMarginMillimetres, pageMarginMillimetres, pageMarginMillimetres),
        QPageLayout::Millimeter);
    const QFont footFont = reportFont(smallPoints);
    const QFontMetricsF foot(footFont, &device);
    const QSizeF page(device.width(), device.height());
    const QSizeF body(page.width(), page.height() - foot.height() * 2.5);

    QTextDocument document;
    // Laid out at the device's own resolution and page size before anything goes in, so the layout runs once
    // and what is measured is what is drawn.
    document.documentLayout()->setPaintDevice(&device);
    document.setPageSize(body);
    buildHistoryDocument(document, history, covers, madeOn, costs, parts);
    const int historyPages = document.pageCount();
    // Each receipt after the history, a page each, a PDF's every page: counted first for the page numbers.
    std::vector<ReceiptPages> receipts;
    if (costs)
        for (const auto &[file, name] : costs->receipts)
            receipts.push_back(receiptPages(file, name));
    int pages = historyPages;
    for (const ReceiptPages &receipt : receipts)
        pages += receipt.count();

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    const QString title = historyTitle(history);

    std::size_t receipt = 0;
    int receiptPage = 0;
    for (int index = 0; index < pages; ++index) {
        if (cancelled && *cancelled) {
            painter.end();
            return false;
        }
        if (index > 0 && !device.newPage()) {
            painter.end();
            return false;
        }
        painter.save();
        if (index < historyPages) {
            const QRectF visible(0, index * body.height(), body.width(), body.height());
            painter.translate(0, -visible.top());
            painter.setClipRect(visible);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = visible;
            context.palette.setColor(QPalette::Text, ink);
            document.documentLayout()->draw(&painter, context);
        } else {
            while (receiptPage >= receipts[receipt].count()) {
                ++receipt;
                receiptPage = 0;
            }
            drawReceiptPage(painter, receipts[receipt], receiptPage++, body, footFont);
        }
        painter.restore();

        const QRectF footLine(0, page.height() - foot.height(), page.width(), foot.height());
        painter.setFont(footFont);
        painter.setPen(quiet);
        painter.drawText(footLine, Qt::AlignLeft | Qt::AlignVCenter, title);
        painter.drawText(footLine, Qt::AlignRight | Qt::AlignVCenter,
                         QStringLiteral("Page %1 of %2").arg(wholeText(index + 1), wholeText(pages)));
    }
    return painter.end();
}

std::optional<QByteArray> historyPdf(const ServiceHistory &history, const HistoryCovers &covers, const QDate &madeOn,
                                     const std::atomic<bool> *cancelled, const HistoryCosts *costs,
                                     const HistoryParts *parts)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(localePageSize());
        writer.setResolution(300);
        writer.setTitle(historyTitle(history));
        writer.setCreator(QStringLiteral("Moltrax"));
        drawn = renderHistory(writer, history, covers, madeOn, cancelled, costs, parts);
    }
    if (!drawn)
        return std::nullopt;
    return bytes;
}

std::expected<void, FileError> writeHistoryPdf(const std::filesystem::path &path, const ServiceHistory &history,
                                               const HistoryCovers &covers, const QDate &madeOn,
                                               const std::atomic<bool> *cancelled, const HistoryCosts *costs,
                                               const HistoryParts *parts)
{
    const std::optional<QByteArray> pdf = historyPdf(history, covers, madeOn, cancelled, costs, parts);
    if (!pdf)
        return std::unexpected(FileError{path, "the pages could not be drawn"});
    return replaceFileBytes(path, std::string_view(pdf->constData(), static_cast<std::size_t>(pdf->size())));
}

std::expected<void, FileError> writeHistoryCsv(const std::filesystem::path &path, const ServiceHistory &history)
{
    return replaceFileBytes(path, serviceHistoryCsv(history));
}

QString historyFileName(const ServiceHistory &history)
{
    QString name = QStringLiteral("Service history");
    if (history.motorcycles.size() == 1) {
        const MotorcycleHistory &bike = history.motorcycles.front();
        for (const std::string *part : {&bike.make, &bike.model})
            if (!part->empty())
                name += QLatin1Char(' ') + toQ(*part);
    }
    // A make such as "AC/DC" must not name a folder.
    for (QChar &c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('-');
    return name + QStringLiteral(".pdf");
}

} // namespace moltrax
