#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

// How the records read typed fields from the server's attribute texts. Each rule is the one
// the device's records were written against; they differ on purpose (see each field).
class FieldRules
{
public:
    // "true" in any letter case, or "1".
    static bool toolboxBoolean(QStringView text);
    // The text lower-cased is "true" ("1" is false).
    static bool lowerCaseBoolean(QStringView text);
    // Exactly "true".
    static bool exactBoolean(QStringView text) { return text == u"true"; }
    // Any non-empty text, "false" included.
    static bool nonEmpty(QStringView text) { return !text.isEmpty(); }
    static QString booleanText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

    // The ECMAScript number conversion, fraction cut and wrapped to 32 bits: the empty text and
    // a non-numeric text give 0.
    static std::int32_t int32(QStringView text);
    // The leading integer (optional sign, "0x" for hexadecimal); NaN when there are no digits.
    static double integerPrefix(QStringView text);
    // The ECMAScript number conversion; 0 for the empty text, NaN for a non-numeric one.
    static double number(QStringView text);
    static QString numberText(double value);
    static QString intText(std::int32_t value) { return QString::number(value); }
    // value + delta with ECMAScript's wrap to 32 bits instead of signed overflow.
    static std::int32_t wrappingAdd(std::int32_t value, std::int32_t delta);

    FieldRules() = delete;
};
