/*
 * Draws a bill onto an image and notes the text and box of each word as it is drawn, so that
 * picture and reading agree without any recognition. One x and y place both the ink and the box.
 * joesInvoice only supplies lines to printInvoice, which returns a document of a single page.
 */
#include "support/PrintedInvoice.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace moltrax::testing {

PrintedInvoice printInvoice(const std::vector<PrintedLine> &lines, QSize size)
{
    PrintedInvoice printed;
    printed.page = QImage(size, QImage::Format_RGB32);
    printed.page.fill(Qt::white);
    QPainter painter(&printed.page);
    painter.setPen(Qt::black);
    ReadPage page;
    page.size = size;
    const int margin = size.width() / 15;
    // Left edges of the quantity and amount columns: 768 and 992 on a page 1240 wide, whose margin
    // is 82.
    const int columns[] = {size.width() * 62 / 100, size.width() * 80 / 100};
    int y = margin;
    for (const PrintedLine &line : lines) {
        if (line.startsBlock && !page.words.empty())
            y += line.height;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(line.height);
        font.setBold(line.bold);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        int x = margin;
        int column = 0;
        bool first = true;
        for (const QString &word : line.words) {
            if (word == QLatin1String("|")) {
                // Each bar takes the next column, so two in a row, as in the Subtotal line, leave
                // the quantity empty; a third changes nothing.
                x = column < 2 ? columns[column++] : x;
                continue;
            }
            const int width = metrics.horizontalAdvance(word);
            painter.drawText(x, y + metrics.ascent(), word);
            // The first word on the page starts a block even when its line does not ask for one.
            page.words.push_back({word, QRect(x, y, width, metrics.ascent() + metrics.descent()), line.confidence,
                                  first, first && (line.startsBlock || page.words.empty())});
            first = false;
            x += width + metrics.horizontalAdvance(QLatin1Char(' '));
        }
        y += line.height * 8 / 5;
    }
    printed.document.pages.push_back(std::move(page));
    return printed;
}

PrintedInvoice joesInvoice()
{
    // Values left out are PrintedLine's defaults. The amounts add up: 12.50 + 39.96 + 45.00 =
    // 97.46, and 7.80 tax makes 105.26.
    return printInvoice({
        {{"Joe's", "Cycle", "Works"}, 48, 95, true, true},
        {{"12", "Main", "Street,", "Springfield,", "IL", "62701"}},
        {{"Phone:", "(555)", "123-4567"}, 24, 41},
        {{"Fax:", "(555)", "123-4568"}},
        {{"INVOICE"}, 32, 95, true, true},
        {{"Date:", "03/14/2026"}},
        {{"VIN:", "1HD1FRW19YY612345"}},
        {{"Plate:", "ABC123"}},
        {{"Year:", "2004"}},
        {{"Make:", "Harley-Davidson"}},
        {{"Model:", "Road", "King"}},
        {{"Mileage", "in:", "31240"}},
        {{"Description", "|", "Qty", "|", "Amount"}, 24, 94, true, true},
        {{"Oil", "filter", "|", "1", "|", "12.50"}},
        {{"Engine", "oil", "20W50", "|", "4", "|", "39.96"}},
        {{"Labour:", "oil", "change", "|", "1", "|", "45.00"}},
        {{"Subtotal", "|", "|", "97.46"}, 24, 94, true},
        {{"Tax", "|", "|", "7.80"}},
        {{"Total", "|", "|", "105.26"}, 24, 94, false, true},
    });
}

} // namespace moltrax::testing
