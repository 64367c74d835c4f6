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
// The font the chevrons are drawn in: one that has the glyph on this desktop.
inline const QString SYMBOL_FONT = QStringLiteral("DejaVu Sans");
// The box's background: the application resource, else our steel colour.
inline const QString BOX_BRUSH_RESOURCE = QStringLiteral("SteelBrush");
inline const QString DEFAULT_BOX_BRUSH = QStringLiteral("#4a5d6e");
// {kind: "Run" | "Bold" | "LineBreak" | "Box", text, inlines, isSymbol, font, inBox,
// background} for the view.
QVariantList ToVariant(const CurriculumParagraph& paragraph);
} // namespace CurriculumParagraphs
