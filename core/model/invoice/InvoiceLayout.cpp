#include "core/model/invoice/InvoiceLayout.h"

#include "core/model/invoice/InvoiceText.h"

#include <algorithm>

namespace moltrax {

namespace {

// The reader's own lines: consecutive words of one block and line, which stay together even on a tilted page.
struct ReaderLine {
    std::vector<LaidWord> words;
    WordBox box;
};

int middle(std::vector<int> values)
{
    if (values.empty())
        return 0;
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

std::string InvoiceRow::text(std::size_t from, std::size_t to) const
{
    std::string result;
    for (std::size_t i = from; i < to && i < words.size(); ++i) {
        if (!result.empty())
            result += ' ';
        result += words[i].text;
    }
    return result;
}

std::pair<std::size_t, std::size_t> InvoiceRow::partOf(std::size_t at) const
{
    std::size_t from = 0;
    std::size_t to = words.size();
    for (std::size_t start : partStarts) {
        if (start <= at)
            from = start;
        else {
            to = start;
            break;
        }
    }
    return {from, to};
}

WordBox InvoiceRow::box(std::size_t from, std::size_t to) const
{
    WordBox result;
    for (std::size_t i = from; i < to && i < words.size(); ++i)
        result = unitedBox(result, words[i].box);
    return result;
}

int InvoiceRow::confidence(std::size_t from, std::size_t to) const
{
    int result = 100;
    for (std::size_t i = from; i < to && i < words.size(); ++i)
        result = std::min(result, std::clamp(words[i].confidence, 0, 100));
    return result;
}

std::vector<InvoiceRow> invoiceRows(const InvoiceWords &words)
{
    std::vector<InvoiceRow> rows;
    for (std::size_t pageIndex = 0; pageIndex < words.pages.size(); ++pageIndex) {
        const InvoicePage &page = words.pages[pageIndex];
        std::vector<ReaderLine> lines;
        const InvoiceWord *previous = nullptr;
        for (const InvoiceWord &word : page.words) {
            if (invoicetext::compact(word.text).empty() && word.text.find_first_of("$#%&@()-/") == std::string::npos)
                continue;
            // No page is a million pixels across; clamped, sums of boxes stay far inside an int.
            constexpr int far = 1 << 20;
            const WordBox box{std::clamp(word.box.x, 0, far), std::clamp(word.box.y, 0, far),
                              std::clamp(word.box.w, 1, far), std::clamp(word.box.h, 1, far)};
            const bool sameLine =
                previous && previous->block == word.block && previous->line == word.line && !lines.empty();
            if (!sameLine)
                lines.push_back({});
            lines.back().words.push_back(
                {word.text, invoicetext::compact(word.text), box, word.confidence, static_cast<int>(pageIndex)});
            lines.back().box = unitedBox(lines.back().box, box);
            previous = &word;
        }
        // Lines whose boxes overlap by half the smaller height make one row.
        std::ranges::stable_sort(lines, [](const ReaderLine &a, const ReaderLine &b) {
            return static_cast<long>(a.box.y) * 2 + a.box.h < static_cast<long>(b.box.y) * 2 + b.box.h;
        });
        std::vector<std::vector<ReaderLine *>> groups;
        std::vector<WordBox> groupBoxes;
        for (ReaderLine &line : lines) {
            bool placed = false;
            for (std::size_t g = groups.size(); g-- > 0 && g + 4 >= groups.size();) {
                const WordBox &box = groupBoxes[g];
                const long overlap =
                    std::min<long>(static_cast<long>(box.y) + box.h, static_cast<long>(line.box.y) + line.box.h) -
                    std::max(box.y, line.box.y);
                const long smaller = std::min(box.h, line.box.h);
                const bool apart = std::ranges::none_of(groups[g], [&](const ReaderLine *other) {
                    return other->box.x < line.box.x + line.box.w && line.box.x < other->box.x + other->box.w;
                });
                if (overlap * 2 >= smaller && apart) {
                    groups[g].push_back(&line);
                    groupBoxes[g] = unitedBox(box, line.box);
                    placed = true;
                    break;
                }
            }
            if (!placed) {
                groups.push_back({&line});
                groupBoxes.push_back(line.box);
            }
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            InvoiceRow row;
            row.page = static_cast<int>(pageIndex);
            for (const ReaderLine *line : groups[g])
                row.words.insert(row.words.end(), line->words.begin(), line->words.end());
            std::ranges::stable_sort(row.words, [](const LaidWord &a, const LaidWord &b) { return a.box.x < b.box.x; });
            std::vector<int> heights;
            for (const LaidWord &word : row.words)
                heights.push_back(word.box.h);
            row.height = middle(heights);
            row.top = groupBoxes[g].y;
            row.bottom = groupBoxes[g].y + groupBoxes[g].h;
            for (std::size_t i = 1; i < row.words.size(); ++i) {
                const long gap = static_cast<long>(row.words[i].box.x) -
                                 (static_cast<long>(row.words[i - 1].box.x) + row.words[i - 1].box.w);
                if (gap > static_cast<long>(row.height) * 3 / 2)
                    row.partStarts.push_back(i);
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace moltrax
