#pragma once
// The item templates and the template selectors that the application resources hold: QML
// reads the shared selectors as TemplateSelectors.templateselectorGridViewLocalVideoItem and
// so on. The recorded-television selectors are not shared: the search page makes its own.
#include "components/selectors/DataTemplateSelector.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class TemplateSelectors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(DataTemplateSelector* templateselectorGridViewCategoryOrVideoItem READ
                   templateselectorGridViewCategoryOrVideoItem CONSTANT)
    Q_PROPERTY(DataTemplateSelector* templateselectorGridViewCategoryOrVideoItem_Narrow READ
                   templateselectorGridViewCategoryOrVideoItem_Narrow CONSTANT)
    Q_PROPERTY(DataTemplateSelector* templateselectorGridViewLocalVideoItem READ
                   templateselectorGridViewLocalVideoItem CONSTANT)
    Q_PROPERTY(DataTemplateSelector* templateselectorGridViewLocalVideoItem_Narrow READ
                   templateselectorGridViewLocalVideoItem_Narrow CONSTANT)
    Q_PROPERTY(DataTemplateSelector* templateselectorListViewUploadItem READ templateselectorListViewUploadItem CONSTANT)
    Q_PROPERTY(DataTemplateSelector* templateselectorListViewUploadItem_Narrow READ
                   templateselectorListViewUploadItem_Narrow CONSTANT)

public:
    explicit TemplateSelectors(QObject* parent = nullptr);

    // The keys of the sixteen item templates.
    static const QStringList& TemplateKeys();
    // Puts the templates (their addresses) and the shared selectors into the application
    // resources; again after the resources were cleared.
    static void RegisterResources();
    // The shared selector under its resource key, or none.
    static DataTemplateSelector* Selector(const QString& key);

    DataTemplateSelector* templateselectorGridViewCategoryOrVideoItem() const;
    DataTemplateSelector* templateselectorGridViewCategoryOrVideoItem_Narrow() const;
    DataTemplateSelector* templateselectorGridViewLocalVideoItem() const;
    DataTemplateSelector* templateselectorGridViewLocalVideoItem_Narrow() const;
    DataTemplateSelector* templateselectorListViewUploadItem() const;
    DataTemplateSelector* templateselectorListViewUploadItem_Narrow() const;
};
