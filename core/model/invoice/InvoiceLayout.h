#pragma once

#include "core/model/invoice/InvoiceWords.h"

#include <string>
#include <vector>

namespace moltrax {

// A word as the rules see it: where it stands, on which page, and its text in compact form for labels.
struct LaidWord {
    std::string text;
    std::string compact; // invoicetext::compact(text)
    WordBox box;
    int confidence = 0;
    int page = 0;
};

// Words that stand side by side on one printed line, left to right, whatever blocks the reader put them in: a
// table's columns often come back as blocks of their own, yet a label and its amount share the line.
struct InvoiceRow {
    std::vector<LaidWord> words;
    int page = 0;
    int top = 0;
    int bottom = 0;
    int height = 0; // the middle word height: the size of the type
    // Where a gap wider than a few letters splits the line into columns: word indices at which a new part begins.
    std::vector<std::size_t> partStarts;

    // The words [from, to) joined by single blanks.
    std::string text(std::size_t from, std::size_t to) const;
    std::string text() const { return text(0, words.size()); }
    // The part (a run of words without a wide gap) that holds word `at`: its first and one past its last word.
    std::pair<std::size_t, std::size_t> partOf(std::size_t at) const;
    WordBox box(std::size_t from, std::size_t to) const;
    int confidence(std::size_t from, std::size_t to) const; // the least of the words'
};

// The rows of every page, top to bottom, page after page.
std::vector<InvoiceRow> invoiceRows(const InvoiceWords &words);

} // namespace moltrax
