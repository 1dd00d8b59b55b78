/*
 * Turns the words of each page into rows that read across the page, even where the photo is tilted
 * or a table's columns came back as separate blocks. invoiceRows first gathers consecutive words
 * into the reader's lines, then estimates the slope round each line, projects the line to the left
 * edge, and joins lines of nearly the same level that do not overlap sideways. The methods of
 * InvoiceRow then answer for the words of a finished row; their ranges are half-open and are cut
 * at the last word.
 */
#include "core/model/invoice/InvoiceLayout.h"

#include "core/model/invoice/InvoiceText.h"

#include <algorithm>
#include <cmath>

namespace moltrax {

namespace {

// The reader's own lines: consecutive words of one block and line, which stay together even on a tilted page.
struct ReaderLine {
    std::vector<LaidWord> words;
    WordBox box;
};

// The upper median: 10, 12, 14 and 20 give 14. The list is taken by value because it is sorted
// here; an empty one gives 0.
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

// partStarts is ascending and leaves out 0. With eight words and starts 3 and 6, word 1 lies in 0
// to 3, word 4 in 3 to 6 and word 7 in 6 to 8.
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

// The union starts from a default box, which is also what an empty range returns.
WordBox InvoiceRow::box(std::size_t from, std::size_t to) const
{
    WordBox result;
    for (std::size_t i = from; i < to && i < words.size(); ++i)
        result = unitedBox(result, words[i].box);
    return result;
}

// Values outside 0 to 100 are clamped first. An empty range gives 100, so callers have to ask
// about real words.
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
            // A word with neither compact text nor one of these signs is dropped. `previous` stays
            // as it is, so such a speck does not break the reader's line.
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
        // A photo's page is turned a little and in perspective, so a line's amount at the far right may stand
        // lower than its words at the left by more than a letter's height. Each line is placed by its height where
        // it would cross the page's left edge, along the slope the reader's own lines nearby have.
        struct Placed {
            // Points into `lines`, which may not grow once `placed` is filled.
            ReaderLine *line;
            double centreX, centreY, slope, level;
            int height;
        };
        std::vector<Placed> placed;
        for (ReaderLine &line : lines) {
            std::vector<int> heights;
            for (const LaidWord &word : line.words)
                heights.push_back(word.box.h);
            Placed p{&line, line.box.x + line.box.w / 2.0, line.box.y + line.box.h / 2.0, 0, 0, middle(heights)};
            const LaidWord &first = line.words.front();
            const LaidWord &last = line.words.back();
            const double span = (last.box.x + last.box.w / 2.0) - (first.box.x + first.box.w / 2.0);
            // The slope between the centres of the first and last word, if they are more than four
            // letter heights apart; nearer, a pixel or two would sway it. At height 20 and a span
            // of 400, a drop of 8 gives 0.02. NaN marks a line without a usable slope.
            p.slope = span > p.height * 4.0
                          ? ((last.box.y + last.box.h / 2.0) - (first.box.y + first.box.h / 2.0)) / span
                          : std::nan("");
            placed.push_back(p);
        }
        const double near = std::max(300.0, page.height * 0.12);
        // The middle slope of the lines nearby is used, so one odd line does not tilt the rest.
        // Without such lines the whole page is asked, and failing that the slope is 0. On a page
        // 3000 high, nearby means 360 up or down.
        for (Placed &p : placed) {
            std::vector<double> slopes;
            for (const Placed &other : placed)
                if (!std::isnan(other.slope) && std::abs(other.centreY - p.centreY) <= near &&
                    std::abs(other.slope) < 0.2)
                    slopes.push_back(other.slope);
            if (slopes.empty())
                for (const Placed &other : placed)
                    if (!std::isnan(other.slope) && std::abs(other.slope) < 0.2)
                        slopes.push_back(other.slope);
            double slope = 0;
            if (!slopes.empty()) {
                std::ranges::sort(slopes);
                slope = slopes[slopes.size() / 2];
            }
            // With slope 0.02, a label centred at (200, 1004) and its amount at (1500, 1030) both
            // get level 1000, though they stand 26 pixels apart.
            p.level = p.centreY - slope * p.centreX;
        }
        std::ranges::stable_sort(placed, [](const Placed &a, const Placed &b) { return a.level < b.level; });
        // Lines whose levels are within half the smaller height, side by side, make one row.
        std::vector<std::vector<ReaderLine *>> groups;
        std::vector<WordBox> groupBoxes;
        std::vector<std::pair<double, int>> groupLevels;
        for (const Placed &p : placed) {
            ReaderLine &line = *p.line;
            bool joined = false;
            // Newest group first, and six groups back at most; the lines are sorted by level, so
            // older groups lie higher up.
            for (std::size_t g = groups.size(); g-- > 0 && g + 6 >= groups.size();) {
                const auto [level, height] = groupLevels[g];
                // Lines that share a horizontal stretch stand one above the other, so they stay
                // apart however close their levels are.
                const bool apart = std::ranges::none_of(groups[g], [&](const ReaderLine *other) {
                    return other->box.x < line.box.x + line.box.w && line.box.x < other->box.x + other->box.w;
                });
                if (std::abs(p.level - level) * 2 <= std::min(height, p.height) && apart) {
                    groups[g].push_back(&line);
                    groupBoxes[g] = unitedBox(groupBoxes[g], line.box);
                    joined = true;
                    break;
                }
            }
            if (!joined) {
                groups.push_back({&line});
                groupBoxes.push_back(line.box);
                // The first line's level and height stand for the group; lines joining later do
                // not move them, so a row cannot creep down the page.
                groupLevels.emplace_back(p.level, p.height);
            }
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            InvoiceRow row;
            row.page = static_cast<int>(pageIndex);
            for (const ReaderLine *line : groups[g])
                row.words.insert(row.words.end(), line->words.begin(), line->words.end());
            // The words of the joined lines mix by their left edge; the gaps below and the label
            // search rely on that order.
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
                // At height 20 a gap of more than 30 pixels begins a new column. Overlapping words
                // give a negative gap and stay together.
                if (gap > static_cast<long>(row.height) * 3 / 2)
                    row.partStarts.push_back(i);
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

} // namespace moltrax
