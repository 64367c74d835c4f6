/*
 * Builds one shared instance of six template selectors and publishes them, with the addresses of
 * the item templates, in the application resources. The instances are made on the first call of
 * Selectors() and live until the process ends its statics. RegisterResources and the property
 * getters both read that one table, so QML gets the same object by either way.
 */
#include "components/selectors/TemplateSelectors.h"

#include "components/ComponentsModule.h"
#include "components/selectors/GridViewCategoryOrVideoItemTemplateSelector.h"
#include "components/selectors/GridViewCategoryOrVideoItemTemplateSelector_Narrow.h"
#include "components/selectors/GridViewLocalVideoItemTemplateSelector.h"
#include "components/selectors/GridViewLocalVideoItemTemplateSelector_Narrow.h"
#include "components/selectors/ListViewUploadItemTemplateSelector.h"
#include "components/selectors/ListViewUploadItemTemplateSelector_Narrow.h"
#include "platform/ui/ApplicationResources.h"

#include <QHash>
#include <QQmlEngine>
#include <memory>

namespace {

// The selectors are held by owned, and byKey only borrows them; an entry in byKey is valid as long
// as its selector stays in owned.
struct Shared
{
    QHash<QString, DataTemplateSelector*> byKey;
    std::vector<std::unique_ptr<DataTemplateSelector>> owned;

    template <typename T> void Add(const char* key)
    {
        auto selector = std::make_unique<T>();
        // QML must never take these for its own.
        QQmlEngine::setObjectOwnership(selector.get(), QQmlEngine::CppOwnership);
        // The raw pointer has to be taken before the move below, which leaves selector empty. The
        // object itself does not move, so the pointer stays good.
        byKey.insert(QString::fromLatin1(key), selector.get());
        owned.push_back(std::move(selector));
    }
};

Shared& Selectors()
{
    static Shared shared = [] {
        Shared made;
        made.Add<GridViewCategoryOrVideoItemTemplateSelector>("templateselectorGridViewCategoryOrVideoItem");
        made.Add<GridViewCategoryOrVideoItemTemplateSelector_Narrow>(
            "templateselectorGridViewCategoryOrVideoItem_Narrow");
        made.Add<GridViewLocalVideoItemTemplateSelector>("templateselectorGridViewLocalVideoItem");
        made.Add<GridViewLocalVideoItemTemplateSelector_Narrow>("templateselectorGridViewLocalVideoItem_Narrow");
        made.Add<ListViewUploadItemTemplateSelector>("templateselectorListViewUploadItem");
        made.Add<ListViewUploadItemTemplateSelector_Narrow>("templateselectorListViewUploadItem_Narrow");
        return made;
    }();
    return shared;
}

} // namespace

TemplateSelectors::TemplateSelectors(QObject* parent) : QObject(parent) {}

const QStringList& TemplateSelectors::TemplateKeys()
{
    // Ten wide keys give twenty in all: first the wide names, then the same names in the same
    // order with _Narrow added.
    static const QStringList keys = [] {
        QStringList wide{QStringLiteral("StandardFolderTemplate"),
                         QStringLiteral("StandardItemTemplate"),
                         QStringLiteral("LocalStorageDownloadingItemTemplate"),
                         QStringLiteral("LocalStorageItemTemplate"),
                         QStringLiteral("UploadingItemTemplate"),
                         QStringLiteral("UploadItemTemplate"),
                         QStringLiteral("SkyvTitleDescSearchItemTemplate"),
                         QStringLiteral("SkyvCaptionsSearchItemTemplate"),
                         QStringLiteral("StandardSearchItemTemplate"),
                         QStringLiteral("LocalStorageSearchItemTemplate")};
        // The loop reads wide while all grows; appending to the list being walked would invalidate
        // its iterators.
        QStringList all = wide;
        for (const QString& key : wide)
            all.append(key + QStringLiteral("_Narrow"));
        return all;
    }();
    return keys;
}

void TemplateSelectors::RegisterResources()
{
    // The key is also the file name: UploadItemTemplate is stored as the address of
    // templates/UploadItemTemplate.qml.
    for (const QString& key : TemplateKeys())
        ApplicationResources::Insert(key, ComponentsModule::FileUrl(QStringLiteral("templates/%1.qml").arg(key)));
    // Stored as a QObject pointer, not as an address, so DataTemplateSelector::FindTemplate would
    // refuse one of these keys.
    for (auto it = Selectors().byKey.cbegin(); it != Selectors().byKey.cend(); ++it)
        ApplicationResources::Insert(it.key(), QVariant::fromValue<QObject*>(it.value()));
}

DataTemplateSelector* TemplateSelectors::Selector(const QString& key)
{
    // An unknown key gives a null pointer, and nothing is added to the table.
    return Selectors().byKey.value(key);
}

// The getters repeat the keys given to Add as plain text, so a key changed in one place only
// compiles and then yields null.
DataTemplateSelector* TemplateSelectors::templateselectorGridViewCategoryOrVideoItem() const
{
    return Selector(QStringLiteral("templateselectorGridViewCategoryOrVideoItem"));
}
DataTemplateSelector* TemplateSelectors::templateselectorGridViewCategoryOrVideoItem_Narrow() const
{
    return Selector(QStringLiteral("templateselectorGridViewCategoryOrVideoItem_Narrow"));
}
DataTemplateSelector* TemplateSelectors::templateselectorGridViewLocalVideoItem() const
{
    return Selector(QStringLiteral("templateselectorGridViewLocalVideoItem"));
}
DataTemplateSelector* TemplateSelectors::templateselectorGridViewLocalVideoItem_Narrow() const
{
    return Selector(QStringLiteral("templateselectorGridViewLocalVideoItem_Narrow"));
}
DataTemplateSelector* TemplateSelectors::templateselectorListViewUploadItem() const
{
    return Selector(QStringLiteral("templateselectorListViewUploadItem"));
}
DataTemplateSelector* TemplateSelectors::templateselectorListViewUploadItem_Narrow() const
{
    return Selector(QStringLiteral("templateselectorListViewUploadItem_Narrow"));
}
