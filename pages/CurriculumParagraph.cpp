/*
 * Turns a paragraph into nested lists of maps for the view, with the kind as a name and the font
 * and box background repeated in each entry. ToVariant starts outside a box; ToVariantIn calls
 * itself for the inner inlines.
 */
#include "pages/CurriculumParagraph.h"

#include "platform/ui/ApplicationResources.h"

#include <QColor>
#include <QVariantMap>

namespace {
QString KindName(CurriculumInline::Kind kind)
{
    switch (kind) {
    case CurriculumInline::Kind::Bold:
        return QStringLiteral("Bold");
    case CurriculumInline::Kind::LineBreak:
        return QStringLiteral("LineBreak");
    case CurriculumInline::Kind::Box:
        return QStringLiteral("Box");
    case CurriculumInline::Kind::Run:
        break;
    }
    // Run leaves the switch and ends here, as would a value outside the enum.
    return QStringLiteral("Run");
}

// inBox describes the direct parent only: a Box at the top gets false, and the runs among its
// inlines get true.
QVariantList ToVariantIn(const CurriculumParagraph& paragraph, bool inBox)
{
    const QVariant steel = ApplicationResources::Lookup(CurriculumParagraphs::BOX_BRUSH_RESOURCE);
    QVariantList list;
    for (const CurriculumInline& each : paragraph) {
        const bool box = each.kind == CurriculumInline::Kind::Box;
        list.append(QVariantMap{{QStringLiteral("kind"), KindName(each.kind)},
                                {QStringLiteral("text"), each.text},
                                {QStringLiteral("inlines"), ToVariantIn(each.inlines, box)},
                                {QStringLiteral("isSymbol"), each.isSymbol},
                                {QStringLiteral("font"), CurriculumParagraphs::SYMBOL_FONT},
                                {QStringLiteral("inBox"), inBox},
                                {QStringLiteral("background"),
                                 steel.isValid() ? steel : QVariant(CurriculumParagraphs::DEFAULT_BOX_BRUSH)}});
    }
    return list;
}
} // namespace

QVariantList CurriculumParagraphs::ToVariant(const CurriculumParagraph& paragraph)
{
    return ToVariantIn(paragraph, false);
}
