#pragma once
// Splitting a text around the first match of a search query, for the result lists that
// draw the match highlighted between the text before and after it.
#include <QString>

namespace SearchHighlighting {

// How much of a description is shown before its match.
constexpr qsizetype LEAD_IN = 25;

struct Split
{
    bool Found = false;
    QString Pre;
    QString Hit;
    QString Post;
};

// Position of the first occurrence of `query` in `text`, ignoring case; -1 for none, and
// for an empty query, which matches nothing worth showing.
qsizetype FindHit(const QString& text, const QString& query);

// Titles and series: before, match (in the text's own case), after. Without a match only
// Pre is set, to the whole text.
Split PlainSplit(const QString& text, const QString& query);

// Descriptions and caption fragments: as PlainSplit, but Pre keeps only the LEAD_IN
// characters before the match, led by "..." when the match is at LEAD_IN or later.
Split DescriptionSplit(const QString& text, const QString& query);

// Assigns a split through the record's setters, in the order Pre, Hit, Post; without a
// match only Pre is assigned.
template <class Record, class Setter>
void Apply(Record& record, const Split& split, Setter pre, Setter hit, Setter post)
{
    (record.*pre)(split.Pre);
    if (!split.Found)
        return;
    (record.*hit)(split.Hit);
    (record.*post)(split.Post);
}

} // namespace SearchHighlighting
