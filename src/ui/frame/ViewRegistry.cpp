/*
 * Keeps one process-wide table from class name to screen class and optional factory, and makes
 * screens from it. Lookups by name or variant yield the class, which create() turns into a widget.
 */
#include "ui/frame/ViewRegistry.h"

#include "ui/frame/OvView.h"

#include <QHash>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcViewRegistry, "clients.mobile.common.view.components.ViewRegistry", QtCriticalMsg)

namespace {

struct Registration
{
    const QMetaObject *viewClass = nullptr;
    ViewRegistry::Factory factory;
};

QHash<QString, Registration> &registrations()
{
    // Built on first use, so a registration made during static initialisation finds the table
    // ready.
    static QHash<QString, Registration> byName;
    return byName;
}

} // namespace

void ViewRegistry::registerView(const QMetaObject *viewClass, Factory factory)
{
    if (!viewClass || !viewClass->inherits(&OvView::staticMetaObject)) {
        qCWarning(lcViewRegistry) << "registration of something that is not a screen ignored"
                                  << (viewClass ? viewClass->className() : "(none)");
        return;
    }
    registrations().insert(QString::fromLatin1(viewClass->className()), {viewClass, std::move(factory)});
}

const QMetaObject *ViewRegistry::viewClassNamed(const QString &className)
{
    // An unknown name yields a default Registration, whose class is null.
    return registrations().value(className).viewClass;
}

const QMetaObject *ViewRegistry::toViewClass(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<const QMetaObject *>())
        return value.value<const QMetaObject *>();
    if (value.typeId() == QMetaType::QString)
        return viewClassNamed(value.toString());
    return nullptr;
}

OvView *ViewRegistry::create(const QMetaObject *viewClass)
{
    if (!viewClass)
        return nullptr;
    const Registration registered = registrations().value(QString::fromLatin1(viewClass->className()));
    // The class itself must match, not just its name: a different class that shares a registered
    // name does not get the other's factory and is made by its own constructor.
    if (registered.viewClass == viewClass && registered.factory)
        return registered.factory();
    // Null without an invokable default constructor, and the cast and the delete below both accept
    // null. An object that is not a screen is deleted here, as nobody else owns it.
    QObject *made = viewClass->newInstance();
    auto *view = qobject_cast<OvView *>(made);
    if (!view)
        delete made;
    return view;
}

void ViewRegistry::clear()
{
    registrations().clear();
}
