#include "model/PreferenceVO.h"

#include "model/FieldRules.h"
#include "platform/EcmaScript.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <cmath>
#include <optional>

const QString PreferenceVO::LIST_TYPE = QStringLiteral("list");
const QString PreferenceVO::BUTTON_TYPE = QStringLiteral("button");
const QString PreferenceVO::STRING_TYPE = QStringLiteral("string");
const QString PreferenceVO::BIGSTRING_TYPE = QStringLiteral("bigString");
const QString PreferenceVO::NUMBER_TYPE = QStringLiteral("number");
const QString PreferenceVO::DATE_TYPE = QStringLiteral("date");
const QString PreferenceVO::TIME_TYPE = QStringLiteral("time");
const QString PreferenceVO::BOOLEAN_TYPE = QStringLiteral("bool");
const QString PreferenceVO::LABEL_TYPE = QStringLiteral("label");
const QString PreferenceVO::RELATEDPARENT_TYPE = QStringLiteral("relatedListParent");
const QString PreferenceVO::RELATEDCHILD_TYPE = QStringLiteral("relatedListChild");
const QString PreferenceVO::LANDING_PAGE_URL = QStringLiteral("landing_page_bg_url");
const QString PreferenceVO::LANDING_PAGE_BG_POSITION = QStringLiteral("landing_page_bg_position");
const QString PreferenceVO::DEFAULT_ALBUM_SHARING_FAMILY = QStringLiteral("new_album_sharing_family");
const QString PreferenceVO::DEFAULT_ALBUM_SHARING_DMA = QStringLiteral("new_album_sharing_dma");
const QString PreferenceVO::SHARE_FROM_EMAIL = QStringLiteral("share_from_email");
const QString PreferenceVO::LOCALE = QStringLiteral("locale");
const QString PreferenceVO::DRUVEL_SERVICES_LAST_UPDATE = QStringLiteral("DruvelServicesLastUpdate");
const QString PreferenceVO::DRUVEL_PHOTOSERVICE_LOGIN_DNA = QStringLiteral("DruvelPhotoserviceLoginDNA");
const QString PreferenceVO::DRUVEL_PHOTOSERVICE_PROMPT_DNA = QStringLiteral("DruvelPhotoservicePromptDNA");
const QString PreferenceVO::DRUVEL_KINSASHARING_PROMPT_DNA = QStringLiteral("DruvelKinsaSharingPromptDNA");
const QString PreferenceVO::DRUVEL_SHOW_PHOTOSERVICE_ALERT = QStringLiteral("ShowDruvelPhotoserviceAlert");
const QString PreferenceVO::LAST_FOLDER_SORT_SELECTED = QStringLiteral("lastFolderSortSelected");
const QString PreferenceVO::LAST_ALBUM_SORT_SELECTED = QStringLiteral("lastAlbumSortSelected");
const QString PreferenceVO::HELP_TIPS_DND = QStringLiteral("helpTipsDND");
const QString PreferenceVO::HELP_TIPS_LAST = QStringLiteral("helpTipsLast");
const QString PreferenceVO::SAVE_AUDIO_POSITION = QStringLiteral("ResumeAudioPlayback");
const QString PreferenceVO::MARVOSS_NAME_PREFERENCE = QStringLiteral("marvoss_name");
const QString PreferenceVO::NO_CS_PREFERENCE = QStringLiteral("noCS");
const QString PreferenceVO::BACKUP_WELCOME_DIALOG_PROMPT_DNA = QStringLiteral("WelcomeBackupPromptDNA");
const QString PreferenceVO::UNSUPPORTED_VIDEO_PROMPT = QStringLiteral("unsupportedVideoPrompt");
const QString PreferenceVO::DISK_SPACE_ALERT_DNA = QStringLiteral("DiskSpaceWarningDNA");

// The category starts at critical level, so the warning about a bad pattern appears only when the
// logging rules enable it.
Q_LOGGING_CATEGORY(lcPreferenceVO, "common.model.vo.PreferenceVO", QtCriticalMsg)

namespace {

// A server pattern (ECMAScript syntax) searched anywhere in the text. A pattern that does not
// compile accepts nothing: an unreadable rule must not let any value through.
bool containsMatch(const QString &pattern, const QString &text)
{
    const QRegularExpression re = EcmaScript::regExp(pattern);
    if (!re.isValid()) {
        qCWarning(lcPreferenceVO) << "validation pattern does not compile:" << re.errorString();
        return false;
    }
    // The search is not anchored: [0-9]+ accepts "ab12", and a rule for the whole value has to
    // carry its own ^ and $.
    return re.match(text).hasMatch();
}

// The first "a|b" range of a validation text, each side a run of the given characters.
std::optional<std::pair<QString, QString>> firstRange(const QString &validation, const QString &runChars)
{
    // runChars lands inside a character class, so callers must escape "-" and the backslash
    // themselves. With digits allowed, "1|100" gives the pair 1 and 100.
    const QRegularExpression re(QStringLiteral("([%1]+)\\|([%1]+)").arg(runChars));
    const QRegularExpressionMatch m = re.match(validation);
    if (!m.hasMatch())
        return std::nullopt;
    return std::make_pair(m.captured(1), m.captured(2));
}

// Local date texts: month/day/year or year/month/day, with "-", "." or "\" also taken as the
// separator, optionally followed by a time of day.
QDateTime readLocalDate(const QString &text)
{
    QString t = text.trimmed();
    for (QChar sep : {u'-', u'.', u'\\'})
        t.replace(sep, u'/');
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{1,4})/(\\d{1,2})/(\\d{1,4})(?:[ T]+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch())
        return {};
    int year, month, day;
    // Four leading digits mean year first: 2024-03-05 is 5 March. Otherwise the last group must
    // have four digits, so 3/5/2024 is also 5 March and 3/5/24 is refused.
    if (m.capturedLength(1) == 4) {
        year = m.captured(1).toInt();
        month = m.captured(2).toInt();
        day = m.captured(3).toInt();
    } else {
        if (m.capturedLength(3) != 4)
            return {};
        month = m.captured(1).toInt();
        day = m.captured(2).toInt();
        year = m.captured(3).toInt();
    }
    const QDate date(year, month, day);
    // A missing time of day reads as midnight.
    const QTime time(m.captured(4).isEmpty() ? 0 : m.captured(4).toInt(),
                     m.captured(5).isEmpty() ? 0 : m.captured(5).toInt(),
                     m.captured(6).isEmpty() ? 0 : m.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::LocalTime);
}

} // namespace

PreferenceVO::PreferenceVO(XmlElement::Ptr element)
    : m_objDef(element ? std::move(element) : XmlElement::create(u"preference"))
{
}

void PreferenceVO::setXML(XmlElement::Ptr element)
{
    // Unlike the constructor, this stores a null element as it is, which is why listValues() tests
    // for one.
    m_objDef = std::move(element);
}

bool PreferenceVO::sort() const
{
    return FieldRules::lowerCaseBoolean(getAttribute(u"sort"));
}

double PreferenceVO::weight() const
{
    return FieldRules::integerPrefix(getAttribute(u"weight"));
}

bool PreferenceVO::required() const
{
    return FieldRules::lowerCaseBoolean(getAttribute(u"required"));
}

void PreferenceVO::setRequired(bool value)
{
    // The old value has to be read before the write, because the attribute is its only store.
    const bool old = required();
    if (old == value)
        return;
    setAttribute(u"required", FieldRules::booleanText(value));
    notifyPropertyChange(u"required", old, value);
}

bool PreferenceVO::reloadRequired() const
{
    return FieldRules::lowerCaseBoolean(getAttribute(u"reloadRequired"));
}

std::vector<XmlElement::Ptr> PreferenceVO::listValues() const
{
    return m_objDef ? m_objDef->childrenNamed(u"value") : std::vector<XmlElement::Ptr>{};
}

bool PreferenceVO::validate(const QString &text) const
{
    // Decided before the type is looked at, so an optional preference accepts the empty text
    // whatever its type.
    if (text.isEmpty())
        return !required();
    const QString t = type();
    if (t == BOOLEAN_TYPE || t == LIST_TYPE || t == RELATEDCHILD_TYPE || t == RELATEDPARENT_TYPE || t == TIME_TYPE)
        return true;
    if (t == NUMBER_TYPE)
        return validateNumber(text);
    if (t == STRING_TYPE || t == BIGSTRING_TYPE)
        return validateString(text);
    if (t == DATE_TYPE)
        return validateDate(text);
    // Types without a branch above, such as button and label, refuse every non-empty text.
    return false;
}

bool PreferenceVO::validateNumber(const QString &text) const
{
    if (std::isnan(FieldRules::number(text)))
        return false;
    const auto range = firstRange(validation(), QStringLiteral("\\-0-9"));
    if (!range)
        return true;
    const double low = FieldRules::number(range->first);
    const double high = FieldRules::number(range->second);
    // The range is compared with the leading integer: under 1|10 the text 10.9 counts as 10 and
    // passes.
    const double value = FieldRules::integerPrefix(text);
    // Comparisons with NaN are false, so an unreadable bound or value refuses nothing.
    return !(value < low) && !(value > high);
}

bool PreferenceVO::validateString(const QString &text) const
{
    const QString rule = validation();
    if (rule.isEmpty())
        return true;
    static const QString csvMark = QStringLiteral("#csv#");
    if (rule.startsWith(csvMark)) {
        const QString pattern = rule.mid(csvMark.size());
        static const QRegularExpression separator(QStringLiteral("\\s*,\\s*"));
        // Blanks around commas go with the separator: "red , blue" gives "red" and "blue". A
        // trailing comma leaves an empty last piece, which must match the pattern too.
        const QStringList pieces = text.split(separator);
        for (const QString &piece : pieces) {
            if (!containsMatch(pattern, piece))
                return false;
        }
        return true;
    }
    return containsMatch(rule, text);
}

bool PreferenceVO::validateDate(const QString &text) const
{
    // The allowed characters include no blank or colon, so a bound is a day at midnight; 3/5/2024
    // 14:00 is later than the bound 3/5/2024.
    const auto range = firstRange(validation(), QStringLiteral("\\-\\\\./0-9"));
    if (!range)
        return true;
    const QDateTime value = readLocalDate(text);
    const QDateTime low = readLocalDate(range->first);
    const QDateTime high = readLocalDate(range->second);
    // A text or bound that is no date is neither earlier nor later than anything.
    if (!value.isValid())
        return true;
    // Each bound is tested by itself, so an unreadable one leaves the other in force.
    if (low.isValid() && value < low)
        return false;
    if (high.isValid() && value > high)
        return false;
    return true;
}
