/*
 * Maps typed field access onto the attribute texts of the element that the subclass supplies
 * through fieldElement. The bindable setters compare with the current reading first, then write,
 * then notify, so a listener finds the new text in place.
 */
#include "model/ElementFields.h"

#include "model/FieldRules.h"

#include <QLoggingCategory>

// The critical threshold keeps the debug message below silent unless logging rules enable this
// category.
Q_LOGGING_CATEGORY(lcElementFields, "common.model.vo.ElementFields", QtCriticalMsg)

QString ElementFields::getAttribute(QStringView name) const
{
    const XmlElement::Ptr &element = fieldElement();
    return element ? element->attribute(name) : QString();
}

void ElementFields::setAttribute(QStringView name, QStringView value)
{
    const XmlElement::Ptr &element = fieldElement();
    if (!element) {
        qCDebug(lcElementFields) << "write to a record without its element ignored:" << name;
        return;
    }
    element->setAttribute(name, value);
}

bool ElementFields::setTextField(QStringView attribute, QStringView property, const QString &value)
{
    // An absent attribute reads as empty, so setting "" on it returns false and creates nothing.
    const QString old = getAttribute(attribute);
    if (old == value)
        return false;
    setAttribute(attribute, value);
    notifyPropertyChange(property, old, value);
    return true;
}

bool ElementFields::setToolboxFlag(QStringView attribute, QStringView property, bool value)
{
    // Compares meanings, not texts: setting true over "1" leaves "1" as it is.
    const bool old = FieldRules::toolboxBoolean(getAttribute(attribute));
    if (old == value)
        return false;
    setAttribute(attribute, FieldRules::booleanText(value));
    notifyPropertyChange(property, old, value);
    return true;
}

void ElementFields::setNumberField(QStringView attribute, QStringView property, double oldValue, double value)
{
    // NaN never equals itself, so a NaN reading is always followed by a write and an event.
    if (oldValue == value)
        return;
    setAttribute(attribute, FieldRules::numberText(value));
    notifyPropertyChange(property, oldValue, value);
}
