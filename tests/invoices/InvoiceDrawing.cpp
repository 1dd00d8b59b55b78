/*
 * Draws a made invoice in one of three layouts and records, while drawing, where each word and
 * each known value landed. drawInvoice sets up the painter, then hands a Writer to the function
 * for the layout; that function moves a y cursor down the page, and its text calls add words to
 * the shared Drawing while its keep calls add boxes under field keys. trueFields runs afterwards
 * with the same invoice and the Drawing that came back: it takes values from the invoice and looks
 * their boxes up by those keys. The key strings are thus a contract between the layouts and
 * trueFields.
 */
#include "tests/invoices/InvoiceDrawing.h"

#include <QFontMetrics>

namespace moltrax::invoiceset {

namespace {

// Kept as an integer because pageSize works out the page in whole pixels from it; the fixed x
// positions in the layouts are pixels at this resolution too.
constexpr int dpi = 300;

// Writes text and keeps its words, one block a call, as a reader of the PDF's text would give them.
class Writer {
public:
    // Holds references only, so the painter and the drawing must outlive the writer. The body
    // family is still empty here and has to be set before a layout asks for a font.
    Writer(QPainter &painter, Drawing &drawing) : painter(painter), drawing(drawing) {}

    // Kerning is off so that no pair adjustment shifts a glyph: text() measures a prefix and a
    // word separately, and their widths should add up to where the word stands in the string drawn
    // whole.
    QFont font(double points, bool bold = false, const QString &family = {}) const
    {
        QFont font(family.isEmpty() ? body : family);
        font.setPointSizeF(points);
        font.setBold(bold);
        font.setKerning(false);
        return font;
    }

    // Draws `text` with its top at y; x is its left edge, or its right edge when `right`, or its centre when
    // `centred`. Returns its box.
    QRect text(const QString &text, const QFont &font, int x, int y, Qt::Alignment align = Qt::AlignLeft)
    {
        // Measured against the painter's device, since the fonts are sized in points and only the
        // device's resolution turns those into the pixels that are drawn.
        const QFontMetrics metrics(font, painter.device());
        const int width = metrics.horizontalAdvance(text);
        // For right alignment x comes in as the right edge: text 200 wide asked for at 2400 starts
        // at 2200. After this step x is the left edge, which the word boxes below build on.
        if (align & Qt::AlignRight)
            x -= width;
        else if (align & Qt::AlignHCenter)
            x -= width / 2;
        painter.setFont(font);
        // drawText takes the baseline, not the top, so the ascent is added to y; the box keeps y
        // itself as its top.
        painter.drawText(QPoint(x, y + metrics.ascent()), text);
        const QRect box(x, y, width, metrics.height());
        // Counted once a call, even for empty text, so the first call is block 1 and a label drawn
        // by its own call gets a different block from its value.
        ++block;
        int index = 0;
        qsizetype from = 0;
        // Splits at spaces only. A run of spaces gives no empty words, and empty text adds no word
        // but still returns a box of zero width.
        while (from < text.size()) {
            while (from < text.size() && text[from] == QLatin1Char(' '))
                ++from;
            // Reached when the text ends in spaces: there is no further word to record.
            if (from >= text.size())
                break;
            qsizetype to = text.indexOf(QLatin1Char(' '), from);
            if (to < 0)
                to = text.size();
            // Measured from the start of the text, spaces included, rather than added up word by
            // word, so rounding does not pile up along a long line.
            const int left = x + metrics.horizontalAdvance(text.left(from));
            const QString word = text.mid(from, to - from);
            drawing.words.words.push_back({word.toStdString(),
                                           {left, y, metrics.horizontalAdvance(word), metrics.height()},
                                           100,
                                           block,
                                           0,
                                           index++});
            from = to;
        }
        // QRect::bottom() is the last row inside the box, so one more gives the first free row: y
        // 100 and height 40 make 140. Rules do not count towards this height, which the caller
        // uses to crop a receipt.
        drawing.height = std::max(drawing.height, box.bottom() + 1);
        return box;
    }

    int lineHeight(const QFont &font) const { return QFontMetrics(font, painter.device()).height(); }

    // A second call with the same key replaces the first box. The key must be spelled as
    // trueFields looks it up, or the field ends up without its box.
    void keep(const std::string &key, const QRect &box)
    {
        drawing.boxes[key] = {box.x(), box.y(), box.width(), box.height()};
    }

    // Puts the plain black pen back afterwards, as text is drawn with the painter's current pen. y
    // is the middle of the stroke, not its top.
    void rule(int x1, int y, int x2, int width = 3)
    {
        painter.setPen(QPen(Qt::black, width));
        painter.drawLine(x1, y, x2, y);
        painter.setPen(Qt::black);
    }

    // The family that font() falls back on when none is given; drawInvoice sets it from the
    // invoice before any layout runs.
    QString body;
    QPainter &painter;
    Drawing &drawing;
    int block = 0;
};

// The sign is optional because the layouts print it on some amounts only; money() gives the digits
// in both cases.
QString amountText(const MadeInvoice &invoice, std::int64_t cents, bool sign)
{
    return (sign ? invoice.currencySign : QString()) + money(cents);
}

QString lineDescription(const MadeLine &line)
{
    return line.description;
}

// Uses fixed positions on the 2550 pixel wide letter page, with 150 free on either side. Heights
// come from the font, so a larger invoice.size pushes the later rows down but does not move the
// columns.
void drawDealer(Writer &w, const MadeInvoice &invoice)
{
    const int left = 150;
    const int right = 2400;
    const double s = invoice.size;
    int y = 150;
    w.keep("shop", w.text(invoice.shop, w.font(s * 2.4, true), left, y));
    w.text(QStringLiteral("INVOICE"), w.font(s * 2.0, true), right, y, Qt::AlignRight);
    y += w.lineHeight(w.font(s * 2.4, true)) + 10;
    const QFont body = w.font(s);
    const int line = w.lineHeight(body) + 8;
    // The right column has its own cursor, so the number and date can go down without moving the
    // address block on the left.
    int rightY = y + 40;
    w.text(QStringLiteral("Invoice No: ") + invoice.invoiceNumber, body, 1750, rightY);
    rightY += line;
    const QRect dateLabel = w.text(QStringLiteral("Date:"), body, 1750, rightY);
    // The label is drawn by a separate call, so the kept box covers the value alone. The gap
    // starts from the label's measured right edge and so holds for any font.
    w.keep("date", w.text(invoice.dateText, body, dateLabel.right() + 30, rightY));
    if (!invoice.tagline.isEmpty()) {
        QFont italic = w.font(s);
        italic.setItalic(true);
        w.text(invoice.tagline, italic, left, y);
        y += line;
    }
    const QRect street = w.text(invoice.street, body, left, y);
    y += line;
    const QRect town = w.text(invoice.town, body, left, y);
    // The address is printed on two lines but is one field, so its box spans both.
    w.keep("address", street.united(town));
    y += line;
    const QRect phoneLabel = w.text(QStringLiteral("Phone:"), body, left, y);
    const QRect phone = w.text(invoice.phone, body, phoneLabel.right() + 25, y);
    w.keep("phone", phone);
    if (!invoice.fax.isEmpty()) {
        // Placed after the phone number as drawn, not at a fixed column, so a wide font cannot
        // make the two overlap.
        const QRect faxLabel = w.text(QStringLiteral("Fax:"), body, phone.right() + 120, y);
        w.keep("fax", w.text(invoice.fax, body, faxLabel.right() + 25, y));
    }
    y += line * 2;
    w.text(QStringLiteral("Bill To:"), w.font(s, true), left, y);
    y += line;
    w.text(invoice.customer, body, left, y);
    y += line;
    w.text(invoice.customerStreet, body, left, y);
    y += line;
    w.text(invoice.customerTown, body, left, y);
    y += line * 2;

    // The motorcycle, as a table of one row.
    const QFont head = w.font(s * 0.9, true);
    const QFont cell = w.font(s * 0.95);
    // These positions, the titles, the values and the keys below are read with the same index, so
    // a column added or moved must change in all four.
    const std::array<int, 7> xs = {left + 15, 320, 760, 1170, 1680, 1930, 2180};
    const std::array<QString, 7> titles = {QStringLiteral("Year"),
                                           QStringLiteral("Make"),
                                           QStringLiteral("Model"),
                                           QStringLiteral("VIN"),
                                           invoice.british ? QStringLiteral("Reg") : QStringLiteral("Plate"),
                                           QStringLiteral("Mileage In"),
                                           QStringLiteral("Mileage Out")};
    // y is the top of the coming text, so the negative offset puts the rule above the headings.
    w.rule(left, y - 12, right);
    for (std::size_t i = 0; i < xs.size(); ++i)
        w.text(titles[i], head, xs[i], y);
    y += w.lineHeight(head) + 14;
    w.rule(left, y - 8, right, 2);
    const std::array<QString, 7> values = {invoice.year,
                                           invoice.make,
                                           invoice.model,
                                           invoice.vin,
                                           invoice.plate,
                                           QString::number(invoice.odometerIn),
                                           QString::number(invoice.odometerOut)};
    // The empty key marks a value that is drawn but not kept: the field "odometer" stands for the
    // mileage in, and the mileage out gets no box.
    static const std::array<std::string, 7> keys = {"year", "make", "model", "vin", "plate", "odometer", ""};
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const QRect box = w.text(values[i], cell, xs[i], y);
        if (!keys[i].empty())
            w.keep(keys[i], box);
    }
    y += w.lineHeight(cell) + 14;
    w.rule(left, y, right);
    y += line * 2;

    // The lines, section by section.
    std::size_t index = 0;
    // Only parts and labour are summed. A line of the Other kind goes through the labour branch
    // below with 0, so its amount is in neither sum.
    std::int64_t partsTotal = 0;
    std::int64_t labourTotal = 0;
    for (ServiceCostKind kind : {ServiceCostKind::Parts, ServiceCostKind::Labour, ServiceCostKind::Other}) {
        // Positions into invoice.lines, collected first so that a section without lines prints no
        // heading and takes no space.
        std::vector<std::size_t> rows;
        for (std::size_t i = 0; i < invoice.lines.size(); ++i)
            if (invoice.lines[i].kind == kind)
                rows.push_back(i);
        if (rows.empty())
            continue;
        const bool parts = kind == ServiceCostKind::Parts;
        const bool labour = kind == ServiceCostKind::Labour;
        w.text(parts    ? QStringLiteral("PARTS")
               : labour ? QStringLiteral("LABOR")
                        : QStringLiteral("MISC"),
               w.font(s * 1.1, true), left, y);
        y += line;
        // Only parts have a number column, so their descriptions start at 560 to leave room for
        // it; the other sections start at 165.
        const int descriptionX = parts ? 560 : left + 15;
        if (parts)
            w.text(QStringLiteral("Part No"), head, left + 15, y);
        w.text(QStringLiteral("Description"), head, descriptionX, y);
        w.text(labour ? QStringLiteral("Hours") : QStringLiteral("Qty"), head, 1560, y);
        w.text(labour ? QStringLiteral("Rate") : QStringLiteral("Unit Price"), head, 1800, y);
        w.text(QStringLiteral("Amount"), head, right - 15, y, Qt::AlignRight);
        y += w.lineHeight(head) + 12;
        w.rule(left, y - 6, right, 2);
        for (std::size_t i : rows) {
            const MadeLine &made = invoice.lines[i];
            if (parts)
                w.text(made.partNumber, cell, left + 15, y);
            const QRect description = w.text(lineDescription(made), cell, descriptionX, y);
            w.text(made.quantity, cell, 1560, y);
            w.text(money(made.unitCents), cell, 1800, y);
            const QRect amount = w.text(money(made.cents), cell, right - 15, y, Qt::AlignRight);
            // The number runs on across the sections in the order drawn, while trueFields uses the
            // position in invoice.lines. They agree as long as the lines are stored as parts, then
            // labour, then other. The box reaches from the description to the amount, taking in
            // the quantity and price between them.
            w.keep("lines." + std::to_string(index++), description.united(amount));
            (parts ? partsTotal : labourTotal) += kind == ServiceCostKind::Other ? 0 : made.cents;
            y += w.lineHeight(cell) + 16;
        }
        y += line / 2;
    }
    w.rule(left, y, right);
    y += line;

    const int labelX = 1650;
    // Captures y by reference and moves it, so the rows stack in the order of the calls. Bold also
    // turns on the currency sign, and an empty key leaves the amount without a box.
    const auto totalRow = [&](const QString &label, std::int64_t cents, const std::string &key, bool bold = false) {
        w.text(label, w.font(s, bold), labelX, y);
        const QRect box = w.text(amountText(invoice, cents, bold), w.font(s, bold), right - 15, y, Qt::AlignRight);
        if (!key.empty())
            w.keep(key, box);
        y += line;
    };
    // A section total is left out when its sum is zero. The rows from Subtotal on print the
    // invoice's own amounts, not sums made here.
    if (partsTotal > 0)
        totalRow(QStringLiteral("Parts Total"), partsTotal, "");
    if (labourTotal > 0)
        totalRow(QStringLiteral("Labor Total"), labourTotal, "");
    totalRow(QStringLiteral("Subtotal"), invoice.subtotal, "");
    if (!invoice.taxLabel.isEmpty())
        totalRow(invoice.taxLabel, invoice.tax, "tax");
    totalRow(invoice.totalLabel, invoice.total, "total", true);
    y += line * 2;
    w.text(QStringLiteral("Thank you for your business!"), body, left, y);
}

// Centres its heading on 1275, half of the 2550 pixel page, and lists the lines in one table
// without sections. Labels and values are often one string here, so the label's width is cut off
// the box afterwards.
void drawBill(Writer &w, const MadeInvoice &invoice)
{
    const double s = invoice.size;
    const QFont body = w.font(s);
    const int line = w.lineHeight(body) + 10;
    const int left = 200;
    const int right = 2350;
    const int centre = 1275;
    int y = 200;
    w.keep("shop", w.text(invoice.shop, w.font(s * 1.8, true), centre, y, Qt::AlignHCenter));
    y += w.lineHeight(w.font(s * 1.8, true)) + 12;
    w.keep("address", w.text(invoice.street + QStringLiteral(", ") + invoice.town, body, centre, y, Qt::AlignHCenter));
    y += line;
    const QString phones = QStringLiteral("Phone: ") + invoice.phone;
    // Alone, the phone is centred. With a fax, it ends at 1175 and the fax starts at 1375, leaving
    // 200 pixels between them around the centre.
    const QRect phoneLine = w.text(phones, body, invoice.fax.isEmpty() ? centre : centre - 100, y,
                                   invoice.fax.isEmpty() ? Qt::AlignHCenter : Qt::AlignRight);
    // Must be the same font and device that text() measures with, otherwise the label widths taken
    // off below would not match the drawn line.
    const QFontMetrics metrics(body, w.painter.device());
    // Moves only the left edge, past the label and its space, so the box holds the number alone.
    w.keep("phone", phoneLine.adjusted(metrics.horizontalAdvance(QStringLiteral("Phone: ")), 0, 0, 0));
    if (!invoice.fax.isEmpty()) {
        const QRect faxLine = w.text(QStringLiteral("Fax: ") + invoice.fax, body, centre + 100, y);
        w.keep("fax", faxLine.adjusted(metrics.horizontalAdvance(QStringLiteral("Fax: ")), 0, 0, 0));
    }
    y += line * 2;
    w.text(QStringLiteral("INVOICE ") + invoice.invoiceNumber, w.font(s, true), left, y);
    const QRect dateLine = w.text(QStringLiteral("Date: ") + invoice.dateText, body, right, y, Qt::AlignRight);
    w.keep("date", dateLine.adjusted(metrics.horizontalAdvance(QStringLiteral("Date: ")), 0, 0, 0));
    y += line * 2;
    w.text(QStringLiteral("Customer: ") + invoice.customer, body, left, y);
    y += line;
    const QString vehicle =
        QStringLiteral("Vehicle: ") + invoice.year + QLatin1Char(' ') + invoice.make + QLatin1Char(' ') + invoice.model;
    const QRect vehicleLine = w.text(vehicle, body, left, y);
    // Year, make and model are printed as one string, so the three fields share the box of the
    // whole line, label included.
    w.keep("make", vehicleLine);
    w.keep("model", vehicleLine);
    w.keep("year", vehicleLine);
    const QString plateLabel = invoice.british ? QStringLiteral("Reg: ") : QStringLiteral("Plate: ");
    const QRect plate = w.text(plateLabel + invoice.plate, body, 1500, y);
    w.keep("plate", plate.adjusted(metrics.horizontalAdvance(plateLabel), 0, 0, 0));
    y += line;
    const QRect vin = w.text(QStringLiteral("VIN: ") + invoice.vin, body, left, y);
    w.keep("vin", vin.adjusted(metrics.horizontalAdvance(QStringLiteral("VIN: ")), 0, 0, 0));
    // Passes the miles to money() as cents and cuts the last three characters, which relies on
    // money() ending in a point and two digits. A change to that format would show up here.
    const QString odometer = invoice.british
                                 ? QStringLiteral("Mileage: %1").arg(money(invoice.odometerIn * 100).chopped(3))
                                 : QStringLiteral("Odometer: %1 mi").arg(money(invoice.odometerIn * 100).chopped(3));
    // Unlike the plate and VIN, this box keeps its label.
    w.keep("odometer", w.text(odometer, body, 1500, y));
    y += line * 2;
    w.rule(left, y, right);
    y += 20;
    const QFont head = w.font(s, true);
    w.text(QStringLiteral("Description"), head, left, y);
    w.text(QStringLiteral("Qty"), head, 1650, y, Qt::AlignRight);
    w.text(QStringLiteral("Amount"), head, right, y, Qt::AlignRight);
    y += line;
    for (std::size_t i = 0; i < invoice.lines.size(); ++i) {
        const MadeLine &made = invoice.lines[i];
        const QRect description = w.text(made.description, body, left, y);
        w.text(made.quantity, body, 1650, y, Qt::AlignRight);
        const QRect amount = w.text(money(made.cents), body, right, y, Qt::AlignRight);
        // The lines are drawn in stored order, so i is the same index trueFields looks up.
        w.keep("lines." + std::to_string(i), description.united(amount));
        y += line;
    }
    w.rule(left, y, right);
    y += 20;
    // As in the dealer layout, bold brings the currency sign, so of these rows only the total
    // carries one.
    const auto totalRow = [&](const QString &label, std::int64_t cents, const std::string &key, bool bold) {
        w.text(label, w.font(s, bold), 1300, y);
        const QRect box = w.text(amountText(invoice, cents, bold), w.font(s, bold), right, y, Qt::AlignRight);
        if (!key.empty())
            w.keep(key, box);
        y += line;
    };
    totalRow(QStringLiteral("Subtotal"), invoice.subtotal, "", false);
    if (!invoice.taxLabel.isEmpty())
        totalRow(invoice.taxLabel, invoice.tax, "tax", false);
    totalRow(invoice.totalLabel, invoice.total, "total", true);
    y += line;
    w.text(QStringLiteral("Payment due within 30 days. Thank you!"), body, left, y);
}

// Takes its edges from pageSize, so text runs from 50 to 895 on the 945 pixel slip. It draws on a
// page of the full height; how far it got is left in drawing.height for the caller to crop by.
void drawSlip(Writer &w, const MadeInvoice &invoice)
{
    const double s = invoice.size;
    const QFont body = w.font(s);
    const int line = w.lineHeight(body) + 6;
    const int left = 50;
    const int right = pageSize(invoice).width() - 50;
    const int centre = pageSize(invoice).width() / 2;
    const QFontMetrics metrics(body, w.painter.device());
    int y = 80;
    w.keep("shop", w.text(invoice.shop, w.font(s * 1.4, true), centre, y, Qt::AlignHCenter));
    y += w.lineHeight(w.font(s * 1.4, true)) + 8;
    const QRect street = w.text(invoice.street, body, centre, y, Qt::AlignHCenter);
    y += line;
    // The town is drawn inside this call, after the street, and the two boxes are joined into the
    // one for the address.
    w.keep("address", street.united(w.text(invoice.town, body, centre, y, Qt::AlignHCenter)));
    y += line;
    const QRect phone = w.text(QStringLiteral("TEL ") + invoice.phone, body, centre, y, Qt::AlignHCenter);
    w.keep("phone", phone.adjusted(metrics.horizontalAdvance(QStringLiteral("TEL ")), 0, 0, 0));
    y += line * 2;
    w.keep("date", w.text(invoice.dateText, body, left, y));
    w.text(QStringLiteral("RO# ") + invoice.invoiceNumber, body, right, y, Qt::AlignRight);
    y += line;
    const QRect vehicle =
        w.text(invoice.year + QLatin1Char(' ') + invoice.make + QLatin1Char(' ') + invoice.model, body, left, y);
    w.keep("year", vehicle);
    w.keep("make", vehicle);
    w.keep("model", vehicle);
    y += line;
    const QRect vin = w.text(QStringLiteral("VIN ") + invoice.vin, body, left, y);
    w.keep("vin", vin.adjusted(metrics.horizontalAdvance(QStringLiteral("VIN ")), 0, 0, 0));
    y += line;
    const QRect plate = w.text(QStringLiteral("LIC ") + invoice.plate, body, left, y);
    w.keep("plate", plate.adjusted(metrics.horizontalAdvance(QStringLiteral("LIC ")), 0, 0, 0));
    w.keep("odometer", w.text(QStringLiteral("MILES IN %1").arg(invoice.odometerIn), body, right, y, Qt::AlignRight));
    y += line;
    w.text(QString(32, QLatin1Char('-')), body, left, y);
    y += line;
    for (std::size_t i = 0; i < invoice.lines.size(); ++i) {
        const MadeLine &made = invoice.lines[i];
        // A slip has no quantity column: only a part with a quantity other than "1" shows it, as
        // in "2 x " before the description. trueFields repeats this test, so the two must change
        // together.
        const bool counted = made.kind == ServiceCostKind::Parts && made.quantity != QStringLiteral("1");
        const QString description =
            counted ? made.quantity + QStringLiteral(" x ") + made.description : made.description;
        const QRect text = w.text(description, body, left, y);
        const QRect amount = w.text(money(made.cents), body, right, y, Qt::AlignRight);
        w.keep("lines." + std::to_string(i), text.united(amount));
        y += line;
    }
    w.text(QString(32, QLatin1Char('-')), body, left, y);
    y += line;
    // Passes false for the sign, so no amount on the slip carries a currency sign; bold changes
    // the font alone.
    const auto totalRow = [&](const QString &label, std::int64_t cents, const std::string &key, bool bold) {
        w.text(label, w.font(s, bold), left, y);
        const QRect box = w.text(amountText(invoice, cents, false), w.font(s, bold), right, y, Qt::AlignRight);
        if (!key.empty())
            w.keep(key, box);
        y += line;
    };
    totalRow(QStringLiteral("SUBTOTAL"), invoice.subtotal, "", false);
    if (!invoice.taxLabel.isEmpty())
        totalRow(invoice.taxLabel, invoice.tax, "tax", false);
    totalRow(invoice.totalLabel, invoice.total, "total", true);
    // Repeats the total as the payment. The empty key keeps the "total" box on the row above.
    totalRow(QStringLiteral("VISA"), invoice.total, "", false);
    y += line;
    w.text(QStringLiteral("THANK YOU FOR YOUR BUSINESS"), body, centre, y, Qt::AlignHCenter);
}

// Wraps a value that is certain, with confidence 100. When no box was kept under the key, the
// field still comes back with its value and the box stays at its default.
template <typename Value>
std::optional<ReadField<Value>> known(const Drawing &drawing, const std::string &key, Value value)
{
    ReadField<Value> field;
    field.value = std::move(value);
    field.confidence = 100;
    if (const auto box = drawing.boxes.find(key); box != drawing.boxes.end())
        field.box = box->second;
    return field;
}

// The second number is the count of decimal places, so 1250 cents becomes 12.50.
InvoiceDecimal cents(std::int64_t amount)
{
    return {amount, 2};
}

// Keeps the decimals as written instead of going through floating point. "1.5" has its point at 1
// and a size of 3, giving 15 with 3 - 1 - 1 = 1 decimal place; "2" gives 2 with none. Text that is
// not a number gives 0.
InvoiceDecimal quantityOf(const QString &text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return {text.toLongLong(), 0};
    return {QString(text).remove(QLatin1Char('.')).toLongLong(), static_cast<int>(text.size() - point - 1)};
}

} // namespace

QSize pageSize(const MadeInvoice &invoice)
{
    // The height is only room to draw in: the slip is cut to its printed length later.
    if (invoice.layout == Layout::ReceiptSlip)
        return {945, 2400};
    // Multiplies before halving to stay exact in integers: 300 * 17 / 2 is 2550, whereas 17 / 2
    // first would give 8 and a page 2400 wide.
    return {dpi * 17 / 2, dpi * 11};
}

// Does not paint a background, so an image has to be filled by the caller first. The same code
// serves an image and a PDF writer, provided the device has the resolution the positions assume.
Drawing drawInvoice(QPainter &painter, const MadeInvoice &invoice)
{
    Drawing drawing;
    const QSize size = pageSize(invoice);
    drawing.words.width = size.width();
    // This is the full page height; a caller that crops a slip has to set it again to the cropped
    // height.
    drawing.words.height = size.height();
    drawing.words.fromTextLayer = true;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    Writer writer(painter, drawing);
    // Has to come before the switch, since the layouts build their fonts from it straight away.
    writer.body = invoice.font;
    switch (invoice.layout) {
    case Layout::DealerTable:
        drawDealer(writer, invoice);
        break;
    case Layout::TypedBill:
        drawBill(writer, invoice);
        break;
    case Layout::ReceiptSlip:
        drawSlip(writer, invoice);
        break;
    }
    return drawing;
}

// Expects the drawing made from this same invoice, as the boxes are matched by key alone. The
// values come from the invoice and not from the words drawn.
InvoiceFields trueFields(const MadeInvoice &invoice, const Drawing &drawing)
{
    InvoiceFields fields;
    const auto text = [](const QString &value) { return value.toStdString(); };
    fields.shop = known(drawing, "shop", text(invoice.shop));
    // Joined with a comma in every layout, also where the street and town were drawn on two lines.
    fields.address = known(drawing, "address", text(invoice.street + QStringLiteral(", ") + invoice.town));
    fields.phone = known(drawing, "phone", text(invoice.phone));
    // Without a fax number the field stays unset, which differs from a field with empty text.
    if (!invoice.fax.isEmpty())
        fields.fax = known(drawing, "fax", text(invoice.fax));
    fields.date = known(drawing, "date",
                        std::chrono::year_month_day{std::chrono::year(invoice.date.year()),
                                                    std::chrono::month(static_cast<unsigned>(invoice.date.month())),
                                                    std::chrono::day(static_cast<unsigned>(invoice.date.day()))});
    fields.vin = known(drawing, "vin", text(invoice.vin));
    fields.plate = known(drawing, "plate", text(invoice.plate));
    fields.year = known(drawing, "year", text(invoice.year));
    fields.make = known(drawing, "make", text(invoice.make));
    fields.model = known(drawing, "model", text(invoice.model));
    fields.odometer = known(drawing, "odometer", static_cast<std::int64_t>(invoice.odometerIn));
    fields.jobs = invoice.jobs;
    for (std::size_t i = 0; i < invoice.lines.size(); ++i) {
        const MadeLine &made = invoice.lines[i];
        InvoiceLine line;
        line.description = text(made.description);
        // The reverse of the test in drawSlip: where the slip prints no count, the quantity stays
        // unset, since a reader could not find it on the page. The other layouts print a quantity
        // for each line.
        const bool slipWithoutCount = invoice.layout == Layout::ReceiptSlip &&
                                      (made.kind != ServiceCostKind::Parts || made.quantity == QStringLiteral("1"));
        if (!slipWithoutCount)
            line.quantity = quantityOf(made.quantity);
        line.amount = cents(made.cents);
        line.kind = made.kind;
        line.confidence = 100;
        // The key is built as the layouts build it, with the line's position counted from 0.
        if (const auto box = drawing.boxes.find("lines." + std::to_string(i)); box != drawing.boxes.end())
            line.box = box->second;
        fields.lines.push_back(line);
    }
    // Follows the layouts, which print a tax row only when there is a label for it.
    if (!invoice.taxLabel.isEmpty())
        fields.tax = known(drawing, "tax", cents(invoice.tax));
    // The layouts draw the subtotal with an empty key, so this field has a value but keeps the
    // default box.
    fields.subtotal = known(drawing, "subtotal", cents(invoice.subtotal));
    fields.total = known(drawing, "total", cents(invoice.total));
    return fields;
}

} // namespace moltrax::invoiceset
