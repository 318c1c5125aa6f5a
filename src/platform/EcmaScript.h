#pragma once

#include <QRegularExpression>
#include <QString>

#include <cstdint>

// The ECMAScript conversions that the device's protocol and the records rely on, with
// ECMAScript's exact results.
class EcmaScript
{
public:
    // escape(): letters, digits and @*_+-./ stay; other UTF-16 code units become %XX below
    // 256 and %uXXXX above (upper-case hexadecimal).
    static QString escape(QStringView text);
    // unescape(), the inverse; malformed sequences stay as they are.
    static QString unescape(QStringView text);

    // parseInt(text, radix): NaN when the text has no leading integer. Radix 0 means
    // 10, or 16 after a 0x prefix.
    static double parseInt(QStringView text, int radix = 0);
    // parseFloat(text): NaN when the text has no leading number.
    static double parseFloat(QStringView text);
    // Number(text): 0 for a blank text, NaN for anything that is not a whole numeric literal.
    static double toNumber(QStringView text);
    // Math.round(value): to the nearest whole number, halves up (-2.5 gives -2).
    static double round(double value);
    static std::int32_t toInt32(double value);
    static std::uint32_t toUint32(double value);
    // Number.prototype.toString(): the shortest text that reads back as the same number.
    static QString numberToString(double value);

    // The leading integer of a text as a 32-bit integer; 0 when there is none.
    static std::int32_t parseIntToInt32(QStringView text) { return toInt32(parseInt(text)); }

    // A RegExp source without flags as a QRegularExpression with the RegExp's anchors: "$"
    // only at the very end (never before a final newline), "^" only at the start, and \A, \Z,
    // \z and \G their letters, no anchors. A class ends at its first unescaped "]": "[]"
    // matches nothing, "[^]" any character. Invalid when the source does not compile.
    static QRegularExpression regExp(QStringView source);

    static bool isWhiteSpace(char16_t c);
    static QStringView trimmed(QStringView text);
};
