#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <functional>

class OvView;

// The screens the kit can make, each under its class name ("LoginView"). The application
// registers its screens at start-up; the kit names them only by these texts, so it includes
// no screen.
class ViewRegistry
{
public:
    // Makes a new screen, not yet parented.
    using Factory = std::function<OvView *()>;

    // Registers the class under its class name, in place of an earlier class of that name.
    // Without a factory, the class's invokable constructor makes the screen.
    static void registerView(const QMetaObject *viewClass, Factory factory = {});
    template<class View>
    static void registerView(Factory factory = {})
    {
        registerView(&View::staticMetaObject, std::move(factory));
    }
    // Null when no class is registered under the name.
    static const QMetaObject *viewClassNamed(const QString &className);
    // A class given as a const QMetaObject * or as a registered class name; null otherwise.
    static const QMetaObject *toViewClass(const QVariant &value);
    // A new screen of the class: the registered factory's, else the invokable constructor's;
    // null when that makes no screen.
    static OvView *create(const QMetaObject *viewClass);
    // Forgets every registration (tests).
    static void clear();

    ViewRegistry() = delete;
};

Q_DECLARE_METATYPE(const QMetaObject *)
