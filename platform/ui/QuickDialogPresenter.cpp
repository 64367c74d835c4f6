#include "platform/ui/QuickDialogPresenter.h"

#include "platform/ui/ContentDialog.h"
#include "platform/ui/MessageDialog.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlFile>
#include <QQmlProperty>
#include <QQuickItem>

namespace {
const QUrl MESSAGE_VIEW(QStringLiteral("qrc:/qt-project.org/imports/Pemberlux/Platform/MessageDialogView.qml"));
const QUrl CONTENT_VIEW(QStringLiteral("qrc:/qt-project.org/imports/Pemberlux/Platform/ContentDialogView.qml"));
constexpr qreal OVERLAY_Z = 10000;

QUrl& StyleBaseUrl()
{
    static QUrl base(QStringLiteral("qrc:/dialogs/"));
    return base;
}
} // namespace

// Made by the build from the module's QML_ELEMENT types.
void qml_register_types_Pemberlux_Platform();

QuickDialogPresenter::QuickDialogPresenter(QQmlEngine* engine, QQuickItem* overlayParent, QObject* parent)
    : QObject(parent), _engine(engine), _overlayParent(overlayParent)
{
    RegisterTypes();
}

void QuickDialogPresenter::RegisterTypes()
{
    static const bool once = [] {
        qml_register_types_Pemberlux_Platform();
        return true;
    }();
    Q_UNUSED(once);
}

QuickDialogPresenter::~QuickDialogPresenter()
{
    for (const auto& view : std::as_const(_views))
        delete view.data();
}

void QuickDialogPresenter::SetStyleBase(const QUrl& base)
{
    StyleBaseUrl() = base;
}

QUrl QuickDialogPresenter::StyleBase()
{
    return StyleBaseUrl();
}

void QuickDialogPresenter::PresentMessage(MessageDialog* dialog)
{
    CreateView(dialog, MESSAGE_VIEW);
}

void QuickDialogPresenter::PresentContent(ContentDialog* dialog)
{
    const QUrl style = StyleBase().resolved(QUrl(dialog->DefaultStyleKey() + QStringLiteral(".qml")));
    const bool hasStyle = QFile::exists(QQmlFile::urlToLocalFileOrQrc(style));
    dialog->_visualRoot = CreateView(dialog, hasStyle ? style : CONTENT_VIEW);
}

QQuickItem* QuickDialogPresenter::CreateView(QObject* dialog, const QUrl& source)
{
    if (!_engine || !_overlayParent)
        return nullptr;
    QQmlComponent component(_engine, source, QQmlComponent::PreferSynchronous);
    auto* context = new QQmlContext(_engine->rootContext());
    // The view binds the dialog as its required property `dialog`, typed as the dialog's class.
    QObject* object = component.createWithInitialProperties(
        {{QStringLiteral("dialog"), QVariant::fromValue<QObject*>(dialog)}}, context);
    auto* view = qobject_cast<QQuickItem*>(object);
    if (!view) {
        // A broken style falls back to the plain look, so the user can still answer.
        qWarning("Cannot show %s: %s", qPrintable(source.toString()), qPrintable(component.errorString()));
        delete object;
        delete context;
        if (source != CONTENT_VIEW && source != MESSAGE_VIEW && qobject_cast<ContentDialog*>(dialog))
            return CreateView(dialog, CONTENT_VIEW);
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
    context->setParent(view);
    view->setParentItem(_overlayParent);
    view->setZ(OVERLAY_Z);
    QQmlProperty(view, QStringLiteral("anchors.fill")).write(QVariant::fromValue(_overlayParent.data()));
    view->forceActiveFocus();
    _views.insert(dialog, view);
    return view;
}

void QuickDialogPresenter::Withdraw(QObject* dialog)
{
    if (QPointer<QQuickItem> view = _views.take(dialog)) {
        view->setVisible(false);
        view->setParentItem(nullptr);
        view->deleteLater();
    }
}

QQuickItem* QuickDialogPresenter::ViewOf(QObject* dialog) const
{
    return _views.value(dialog);
}
