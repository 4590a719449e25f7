#pragma once
// Abstracts as conference systems write them (HTML, Markdown or plain text) made into what the
// abstract pages may show: a few harmless elements and their text, nothing that loads or runs.

#include <QString>

#include <string>
#include <vector>

namespace builder {

enum class AbstractFormat { Auto, Text, Html, Markdown };

struct RenderedAbstract {
    // Paragraphs, line breaks, emphasis, lists, code, quotes and headings, no attributes but the
    // paragraphs' class; a link is its text, then its address in brackets.
    std::string html;
    // The same text without markup, paragraphs apart by blank lines: the database's and the index's.
    QString text;
    // The markup nested deeper than any abstract is written (kDeepestMarkup): its text alone is kept.
    bool flattened = false;
};

constexpr int kDeepestMarkup = 200;

RenderedAbstract renderAbstract(const QString& source, AbstractFormat format);

// The format that most of an input's abstracts are written in: HTML when more have HTML
// elements than Markdown's marks, Markdown when any have those, else plain text.
AbstractFormat detectAbstractFormat(const std::vector<QString>& abstracts);

} // namespace builder
