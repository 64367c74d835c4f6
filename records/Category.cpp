/*
 * Builds the summary line from the subcategory list and the video count, leaving out a part that
 * is not above zero; with neither part the text is empty.
 */
#include "records/Category.h"

QString Category::VideosAndCategoriesCountMadePretty() const
{
    QString text = QStringLiteral("");
    if (!_pSubCategories.isEmpty()) {
        const auto count = _pSubCategories.size();
        text += QString::number(count) +
                (count == 1 ? QStringLiteral(" Category") : QStringLiteral(" Categories"));
    }
    if (_pVideoCount > 0) {
        // No subcategories and one video give "1 Video", without a leading comma.
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += QString::number(_pVideoCount) +
                (_pVideoCount == 1 ? QStringLiteral(" Video") : QStringLiteral(" Videos"));
    }
    return text;
}
