#pragma once
// A page that shows one text and nothing else: the main page's empty-library texts in its
// content frame, and "Signing out..." in the root frame. The navigation parameter is the
// text itself, a plain string.
#include "platform/ui/Page.h"
#include "platform/ui/PageProperty.h"

#include <QtQml/qqmlregistration.h>

class AppContext;

class ErrorPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    PEMBERLUX_PAGE_PROPERTY(QString, ErrorText, _errorText)

public:
    explicit ErrorPage(AppContext& context, QObject* parent = nullptr);

protected:
    void OnNavigatedTo(const NavigationEventArgs& e) override;

private:
    QString _errorText = QStringLiteral("");
};
