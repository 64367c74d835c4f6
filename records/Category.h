#pragma once
// A category of a library; categories nest.
#include "records/RecordMacros.h"

#include <QList>
#include <QUuid>
#include <optional>

class Category : public NotifyingRecord
{
    Q_OBJECT
public:
    using CategoryList = QList<std::shared_ptr<Category>>;

    PX_NOTIFYING(std::optional<QUuid>, Id)
    // Absent at the top.
    PX_NOTIFYING(std::optional<QUuid>, ParentId)
    PX_NOTIFYING(std::optional<QUuid>, LibraryId)
    // Videos directly in this category.
    PX_NOTIFYING(qint32, VideoCount)
    PX_NOTIFYING(QString, Name)
    // As the service counts them; the tile text counts the list instead.
    PX_NOTIFYING(qint32, SubCategoryCount)
    PX_NOTIFYING(CategoryList, SubCategories)
    // The tile's summary line, such as "2 Categories, 1 Video".
    PX_COMPUTED(QString, VideosAndCategoriesCountMadePretty)

public:
    Category() = default;
};
