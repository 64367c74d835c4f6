#pragma once
// One entry of the main page's menu (the main page names it MainPage::MainMenuItem): its
// icon, its label, whether it shows a counter (no entry does), the library it opens for a
// library entry, and the action run when it is chosen.
#include "records/Library.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class MainMenuItem : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Menu entries are made by the main page")
    Q_PROPERTY(QUrl Image READ Image CONSTANT)
    Q_PROPERTY(QString Text READ Text CONSTANT)
    Q_PROPERTY(bool HasCounter READ HasCounter CONSTANT)
    Q_PROPERTY(Library* Tag READ TagObject CONSTANT)

public:
    using Handler = std::function<void()>;

    MainMenuItem(QUrl image, QString text, std::shared_ptr<Library> tag, Handler clickHandler,
                 QObject* parent = nullptr)
        : QObject(parent), _image(std::move(image)), _text(std::move(text)), _tag(std::move(tag)),
          _clickHandler(std::move(clickHandler))
    {
    }

    QUrl Image() const { return _image; }
    QString Text() const { return _text; }
    bool HasCounter() const { return false; }
    const std::shared_ptr<Library>& Tag() const { return _tag; }
    Library* TagObject() const { return _tag.get(); }
    const Handler& ClickHandler() const { return _clickHandler; }

private:
    QUrl _image;
    QString _text;
    std::shared_ptr<Library> _tag;
    Handler _clickHandler;
};
