#pragma once
// The curriculum tab's text as a paragraph of inlines, the way a rich-text block holds it:
// plain and bold runs, line breaks, and boxes (a highlighted line of the link's path from
// subject to sub-strand, the names apart by a chevron). The view shows every text as typed,
// never as markup.
#include <QList>
#include <QString>
#include <QVariant>

struct CurriculumInline
{
    enum class Kind
    {
        Run,
        Bold,
        LineBreak,
        Box
    };
    Kind kind = Kind::Run;
    QString text;
    // A box's inlines: its names, and between two of them a chevron run.
    QList<CurriculumInline> inlines;
    // A run drawn in the symbol font at the chevron's size.
    bool isSymbol = false;

    bool operator==(const CurriculumInline&) const = default;
};

using CurriculumParagraph = QList<CurriculumInline>;

namespace CurriculumParagraphs {
// The symbol font of the chevrons and its size.
inline const QString SYMBOL_FONT = QStringLiteral("Segoe UI Symbol");
constexpr double SYMBOL_FONT_SIZE = 14.667;
// {kind: "Run" | "Bold" | "LineBreak" | "Box", text, inlines, isSymbol} for the view.
QVariantList ToVariant(const CurriculumParagraph& paragraph);
} // namespace CurriculumParagraphs
