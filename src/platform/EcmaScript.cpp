/*
 * Converts between text and numbers, and escapes text, by ECMAScript's rules where those of C++
 * and Qt differ. The parsing methods deal with white space, sign and prefix themselves and measure
 * the digits, so that readDecimal() and readRadix() receive only characters already checked.
 * Failure to parse is reported as NaN, not as an error. No method keeps state between calls.
 */
#include "platform/EcmaScript.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

int digitValue(char16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // Above the largest radix, 36, so callers reject a non-digit and a digit too large for the
    // radix with the same comparison.
    return 99;
}

bool isDecimalDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of s that is a StrDecimalLiteral without sign or Infinity.
qsizetype decimalLiteralLength(QStringView s)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    qsizetype intDigits = 0;
    while (i < n && isDecimalDigit(s[i].unicode())) {
        ++i;
        ++intDigits;
    }
    qsizetype fracDigits = 0;
    if (i < n && s[i] == u'.') {
        qsizetype j = i + 1;
        while (j < n && isDecimalDigit(s[j].unicode())) {
            ++j;
            ++fracDigits;
        }
        // A dot counts only with a digit on either side: "5." and ".5" are taken whole, a lone "."
        // is not a number.
        if (intDigits + fracDigits > 0)
            i = j;
    }
    if (intDigits + fracDigits == 0)
        return 0;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        const qsizetype expStart = j;
        while (j < n && isDecimalDigit(s[j].unicode()))
            ++j;
        // An exponent without digits is left out: "1e+" has length 1, which parseFloat() reads as
        // 1 and toNumber() rejects.
        if (j > expStart)
            i = j;
    }
    return i;
}

// Where the leading digit of a decimal literal stands: the literal is 0.d1d2... x 10^order
// with d1 its first non-zero digit.
long long decimalOrder(std::string_view s)
{
    // In "0.00123" the two zeros after the point give -2, as in 0.123 x 10^-2. In "1200e5" the
    // four digits and the exponent give 9.
    long long order = 0;
    bool nonZero = false;
    bool fraction = false;
    size_t i = 0;
    for (; i < s.size() && s[i] != 'e' && s[i] != 'E'; ++i) {
        const char c = s[i];
        if (c == '.') {
            fraction = true;
        } else if (c != '0' || nonZero) {
            if (!fraction)
                ++order;
            nonZero = true;
        } else if (fraction) {
            --order; // a zero ahead of the fraction's first non-zero digit
        }
    }
    long long exponent = 0;
    bool negative = false;
    if (++i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    for (; i < s.size(); ++i)
        exponent = std::min<long long>(exponent * 10 + (s[i] - '0'), 1000000000);
    return order + (negative ? -exponent : exponent);
}

// The text is a decimal literal without sign or Infinity: digits, '.', 'e' and a sign.
// std::from_chars rounds correctly and, unlike strtod, never looks at the C library's locale,
// which Qt sets from the environment (a decimal comma would cut "123.75" to 123).
double readDecimal(QStringView s)
{
    std::string ascii;
    ascii.reserve(size_t(s.size()));
    // Narrowing loses nothing, because the callers pass only ASCII digits, dot, exponent letter
    // and sign.
    for (QChar c : s)
        ascii.push_back(char(c.unicode()));
    double value = 0;
    const std::from_chars_result result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // This error covers both too large and too small, and leaves value unset. The order tells them
    // apart: "1e999" gives 1000 and becomes Infinity, "1e-999" gives -998 and becomes 0.
    if (result.ec == std::errc::result_out_of_range)
        return decimalOrder(ascii) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return value;
}

double readRadix(QStringView digits, int radix)
{
    // Non-zero exactly when the radix is not a power of two: 36 & 35 is 32, while 16 & 15 is 0.
    if (radix & (radix - 1)) {
        // ECMAScript leaves the rounding of these radices to the implementation.
        double value = 0;
        for (QChar c : digits)
            value = value * radix + digitValue(c.unicode());
        return value;
    }
    // Radix 2, 4, 8, 16 or 32: the digits are bits, and the value is rounded once, to nearest
    // with ties to even, as ECMAScript requires. Rounding at every digit would go astray
    // above 2^53.
    const int bitsPerDigit = std::countr_zero(unsigned(radix));
    std::uint64_t leading = 0; // the first 64 bits from the first 1
    int dropped = 0;           // bits after those
    bool sticky = false;       // one of them is 1
    for (QChar c : digits) {
        const int digit = digitValue(c.unicode());
        for (int b = bitsPerDigit - 1; b >= 0; --b) {
            const unsigned bit = (digit >> b) & 1;
            // The top bit is set once 64 significant bits are held. Leading zeros never get there,
            // since shifting zero leaves zero, so they use up no precision.
            if (leading >> 63) {
                dropped = std::min(dropped + 1, 1 << 20); // far beyond the largest number
                sticky = sticky || bit;
            } else {
                leading = leading << 1 | bit;
            }
        }
    }
    // All-zero digits give a width of 0 and return 0 just below.
    const int width = 64 - std::countl_zero(leading);
    if (width <= 53)
        return double(leading); // exact; nothing was dropped
    const int shift = width - 53;
    std::uint64_t kept = leading >> shift;
    const std::uint64_t rest = leading & ((std::uint64_t(1) << shift) - 1);
    const std::uint64_t half = std::uint64_t(1) << (shift - 1);
    // Example: 2^53 + 1 has 54 bits, so shift is 1 and rest equals half. kept is 2^52, which is
    // even, so the result is 2^53. For 2^53 + 3 kept is odd and goes up, giving 2^53 + 4. A
    // dropped 1 bit means the value lies above the tie, so sticky rounds up as well.
    if (rest > half || (rest == half && (sticky || (kept & 1))))
        ++kept; // may reach 2^53, still exact
    // Puts back the bits shifted out here and those never stored; a value too large becomes
    // infinity.
    return std::ldexp(double(kept), shift + dropped);
}

} // namespace

bool EcmaScript::isWhiteSpace(char16_t c)
{
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000: case 0xFEFF:
        return true;
    default:
        // The run of typographic spaces from U+2000 to U+200A; line ends and the byte order mark
        // are among the cases above.
        return c >= 0x2000 && c <= 0x200A;
    }
}

QStringView EcmaScript::trimmed(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isWhiteSpace(text[start].unicode()))
        ++start;
    // Stops at start, so text of white space alone gives an empty view instead of crossing over.
    while (end > start && isWhiteSpace(text[end - 1].unicode()))
        --end;
    // A view into the caller's text, valid only as long as that text is.
    return text.mid(start, end - start);
}

QString EcmaScript::escape(QStringView text)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    out.reserve(text.size());
    // Works on UTF-16 code units, so a character outside the basic plane becomes two %u escapes.
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '@' || c == '*' || c == '_' || c == '+' || c == '-' || c == '.' || c == '/';
        if (kept) {
            out += ch;
        } else if (c < 256) {
            // Two digits suffice below 256: U+00E9 becomes "%E9", whereas U+20AC takes the long
            // form "%u20AC".
            out += u'%';
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0xF]);
        } else {
            out += u"%u";
            out += QLatin1Char(hex[(c >> 12) & 0xF]);
            out += QLatin1Char(hex[(c >> 8) & 0xF]);
            out += QLatin1Char(hex[(c >> 4) & 0xF]);
            out += QLatin1Char(hex[c & 0xF]);
        }
    }
    return out;
}

QString EcmaScript::unescape(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    auto hexAt = [&](qsizetype from, int count, char16_t &value) {
        if (from + count > n)
            return false;
        // Cleared at each call, because a failed attempt may leave a partial value and the caller
        // then tries the short form with the same variable.
        value = 0;
        for (int k = 0; k < count; ++k) {
            const int d = digitValue(text[from + k].unicode());
            if (d > 15)
                return false;
            value = char16_t(value * 16 + d);
        }
        return true;
    };
    for (qsizetype i = 0; i < n; ++i) {
        char16_t value = 0;
        if (text[i] == u'%') {
            if (i + 1 < n && text[i + 1] == u'u' && hexAt(i + 2, 4, value)) {
                out += QChar(value);
                // Together with the loop's own step this passes the six characters of "%uXXXX".
                // Decoded text is not read again, so "%2541" gives "%41".
                i += 5;
                continue;
            }
            if (hexAt(i + 1, 2, value)) {
                out += QChar(value);
                i += 2;
                continue;
            }
        }
        // A '%' that starts no complete escape is kept as it is, and the characters after it are
        // read normally.
        out += text[i];
    }
    return out;
}

QRegularExpression EcmaScript::regExp(QStringView source)
{
    // Rewritten for PCRE, which reads "$" as "at the end or before a final newline". Without
    // the multiline option PCRE's "^" is already the start only.
    QString pattern;
    pattern.reserve(source.size() + 8);
    bool inClass = false;
    const qsizetype n = source.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = source[i];
        // An escape is consumed as a pair, so "\]" does not close a class and "\$" is not
        // rewritten. A lone backslash at the end is copied by the branches below.
        if (c == u'\\' && i + 1 < n) {
            const QChar next = source[++i];
            // Anchors in PCRE but plain letters in ECMAScript, so the backslash is dropped.
            if (next == u'A' || next == u'Z' || next == u'z' || next == u'G') {
                pattern += next;
            } else {
                pattern += c;
                pattern += next;
            }
        } else if (inClass) {
            if (c == u']')
                inClass = false;
            // PCRE would read "[:alpha:]" and the like inside a class.
            pattern += c == u'[' ? QStringView(u"\\[") : QStringView(&c, 1);
        } else if (c == u'[') {
            // The empty class matches nothing in ECMAScript. PCRE would take the "]" as the first
            // member and read on for another, so a group that always fails stands in.
            if (source.sliced(i).startsWith(u"[]")) {
                pattern += u"(?!)";
                i += 1;
            } else if (source.sliced(i).startsWith(u"[^]")) {
                // The negated empty class matches any character, line ends included, which "."
                // would not.
                pattern += u"[\\s\\S]";
                i += 2;
            } else {
                inClass = true;
                pattern += c;
                if (i + 1 < n && source[i + 1] == u'^')
                    pattern += source[++i];
            }
        } else if (c == u'$') {
            // Reached only outside a class, so the "$" in "[$]" stays literal.
            pattern += u"\\z";
        } else {
            pattern += c;
        }
    }
    // The syntax is not checked here; an unsupported pattern comes back as an invalid expression,
    // which isValid() reveals.
    return QRegularExpression(pattern);
}

// Reads the leading digits and ignores what follows: "12px" gives 12. Radix 0 means decimal unless
// the text has a 0x prefix; any other value outside 2 to 36 gives NaN.
double EcmaScript::parseInt(QStringView text, int radix)
{
    QStringView s = text;
    qsizetype i = 0;
    while (i < s.size() && isWhiteSpace(s[i].unicode()))
        ++i;
    s = s.mid(i);
    double sign = 1;
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        if (s[0] == u'-')
            sign = -1;
        s = s.mid(1);
    }
    bool stripPrefix = true;
    if (radix != 0) {
        if (radix < 2 || radix > 36)
            return kNaN;
        if (radix != 16)
            stripPrefix = false;
    } else {
        radix = 10;
    }
    // Tested after the sign, so "-0x1F" gives -31. With "0x" alone no digits remain and the result
    // is NaN.
    if (stripPrefix && s.size() >= 2 && s[0] == u'0' && (s[1] == u'x' || s[1] == u'X')) {
        s = s.mid(2);
        radix = 16;
    }
    qsizetype end = 0;
    while (end < s.size() && digitValue(s[end].unicode()) < radix)
        ++end;
    if (end == 0)
        return kNaN;
    const QStringView digits = s.left(end);
    // Decimal digits take the correctly rounding path, as adding them up one by one could drift
    // for long numbers.
    const double magnitude = radix == 10 ? readDecimal(digits) : readRadix(digits, radix);
    // Multiplying keeps the sign of zero: "-0" gives -0.
    return sign * magnitude;
}

// Takes the longest numeric prefix: "3.14abc" gives 3.14. Hexadecimal is not known here, so "0x10"
// gives 0 from its first digit.
double EcmaScript::parseFloat(QStringView text)
{
    QStringView s = text;
    qsizetype i = 0;
    while (i < s.size() && isWhiteSpace(s[i].unicode()))
        ++i;
    s = s.mid(i);
    double sign = 1;
    qsizetype signLength = 0;
    if (!s.isEmpty() && (s[0] == u'-' || s[0] == u'+')) {
        sign = s[0] == u'-' ? -1 : 1;
        signLength = 1;
    }
    const QStringView body = s.mid(signLength);
    if (body.startsWith(u"Infinity"))
        return sign * std::numeric_limits<double>::infinity();
    const qsizetype length = decimalLiteralLength(body);
    if (length == 0)
        return kNaN;
    return sign * readDecimal(body.left(length));
}

// Unlike parseInt() and parseFloat(), the whole trimmed text must be a number: "12px" gives NaN,
// and empty or blank text gives 0.
double EcmaScript::toNumber(QStringView text)
{
    const QStringView s = trimmed(text);
    if (s.isEmpty())
        return 0;
    // Checked before the sign is removed, so a signed "-0x10" falls through to the decimal rules
    // and gives NaN. "0x" without digits is too short for this branch and ends the same way.
    if (s.size() > 2 && s[0] == u'0') {
        int radix = 0;
        const char16_t p = s[1].unicode();
        if (p == 'x' || p == 'X')
            radix = 16;
        else if (p == 'o' || p == 'O')
            radix = 8;
        else if (p == 'b' || p == 'B')
            radix = 2;
        if (radix) {
            const QStringView digits = s.mid(2);
            for (QChar c : digits) {
                if (digitValue(c.unicode()) >= radix)
                    return kNaN;
            }
            return readRadix(digits, radix);
        }
    }
    double sign = 1;
    QStringView body = s;
    if (body[0] == u'-' || body[0] == u'+') {
        sign = body[0] == u'-' ? -1 : 1;
        body = body.mid(1);
    }
    if (body == u"Infinity")
        return sign * std::numeric_limits<double>::infinity();
    const qsizetype length = decimalLiteralLength(body);
    // A literal shorter than the text means something follows it.
    if (length == 0 || length != body.size())
        return kNaN;
    return sign * readDecimal(body);
}

double EcmaScript::round(double value)
{
    // From 2^52 up every double is whole; below, x - floor(x) is exact, where floor(x + 0.5)
    // would round the sum first (0.49999999999999994 + 0.5 gives 1, 2^52 + 1 + 0.5 gives
    // 2^52 + 2).
    if (!std::isfinite(value) || std::fabs(value) >= 4503599627370496.0)
        return value;
    double r = std::floor(value);
    // Halves go towards positive infinity: 2.5 gives 3, and -2.5 has the floor -3 and gives -2.
    if (value - r >= 0.5)
        r += 1;
    // -0.5 <= value < 0 rounds to -0.
    return r == 0 && std::signbit(value) ? -0.0 : r;
}

std::uint32_t EcmaScript::toUint32(double value)
{
    // NaN and the infinities have no remainder to take, so they become 0.
    if (!std::isfinite(value))
        return 0;
    double t = std::trunc(value);
    t = std::fmod(t, 4294967296.0);
    // fmod keeps the sign of its first operand, so negatives are moved up into range: -1 becomes
    // 4294967295.
    if (t < 0)
        t += 4294967296.0;
    return std::uint32_t(t);
}

std::int32_t EcmaScript::toInt32(double value)
{
    const std::uint32_t u = toUint32(value);
    // The upper half stands for negative numbers: 4294967295 gives -1. The subtraction is done in
    // 64 bits, where it cannot overflow.
    return u >= 0x80000000u ? std::int32_t(std::int64_t(u) - 4294967296LL) : std::int32_t(u);
}

QString EcmaScript::numberToString(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    // Also true for -0, which therefore prints without a sign.
    if (value == 0)
        return QStringLiteral("0");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value < 0)
        return u'-' + numberToString(-value);

    // Shortest round-trip digits in scientific form: d[.ddd]e[+-]x.
    char buf[64];
    // to_chars writes no terminating zero, so the end comes from result.ptr.
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string sci(buf, result.ptr);
    const size_t ePos = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < ePos; ++i) {
        if (sci[i] != '.')
            digits.push_back(sci[i]);
    }
    const int exponent = std::stoi(sci.substr(ePos + 1));
    const int k = int(digits.size());
    // For 123.75 the digits are 12375, so k is 5 and n is 3, the number of digits ahead of the
    // point.
    const int n = exponent + 1; // value = digits x 10^(n-k)

    std::string out;
    // Whole numbers are padded with zeros up to 21 digits: 1e20 is written out, while 1e21 has n =
    // 22 and becomes "1e+21".
    if (k <= n && n <= 21) {
        out = digits + std::string(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out = digits.substr(0, size_t(n)) + '.' + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        // Small fractions stay plain down to 0.000001, where n is -5; 1e-7 has n = -6 and takes
        // the exponent form.
        out = "0." + std::string(size_t(-n), '0') + digits;
    } else {
        const int e = n - 1;
        const std::string expText = (e >= 0 ? "+" : "-") + std::to_string(std::abs(e));
        out = k == 1 ? digits + 'e' + expText : digits.substr(0, 1) + '.' + digits.substr(1) + 'e' + expText;
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}
