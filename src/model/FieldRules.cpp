/*
 * Turns attribute texts into flags and numbers and back, leaving number parsing and printing to
 * the EcmaScript helpers so that the rules match that language.
 */
#include "model/FieldRules.h"

#include "platform/EcmaScript.h"

bool FieldRules::toolboxBoolean(QStringView text)
{
    return text.compare(u"true", Qt::CaseInsensitive) == 0 || text == u"1";
}

bool FieldRules::lowerCaseBoolean(QStringView text)
{
    // Only ASCII letters spell "true", so a case-insensitive compare is the lower-cased text.
    return text.compare(u"true", Qt::CaseInsensitive) == 0;
}

std::int32_t FieldRules::int32(QStringView text)
{
    // "12.7" gives 12, and "4294967295" wraps to -1.
    return EcmaScript::toInt32(EcmaScript::toNumber(text));
}

double FieldRules::integerPrefix(QStringView text)
{
    return EcmaScript::parseInt(text);
}

double FieldRules::number(QStringView text)
{
    return EcmaScript::toNumber(text);
}

QString FieldRules::numberText(double value)
{
    return EcmaScript::numberToString(value);
}

std::int32_t FieldRules::wrappingAdd(std::int32_t value, std::int32_t delta)
{
    // Unsigned addition wraps where signed addition would be undefined: 2147483647 plus 1 gives
    // -2147483648.
    return std::int32_t(std::uint32_t(value) + std::uint32_t(delta));
}
