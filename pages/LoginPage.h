#pragma once
// The sign-in page of the root frame. The launch shows it, with the launch argument as its
// navigation parameter, when no sign-in is cached, and sign-out shows it in a fresh root
// frame. For now it carries the application's title; the sign-in form comes with the page's
// own screen.
#include "platform/ui/Page.h"

#include <QtQml/qqmlregistration.h>

class AppContext;

class LoginPage : public Page
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are made by their frame")
    Q_PROPERTY(QString Title READ Title CONSTANT)
public:
    // The settings and services the page signs in with come from `context`.
    explicit LoginPage(AppContext& context, QObject* parent = nullptr);

    QString Title() const;

private:
    AppContext& _context;
};
