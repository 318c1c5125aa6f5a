/*
 * Keeps the duration and saved position of a playable file in attributes of its element, while the
 * playing and playable flags are plain members that updateVO() does not take from the other
 * record.
 */
#include "model/MultimediaAssetVO.h"

#include "common/ToolBoxFormatters.h"
#include "model/FieldRules.h"

QString MultimediaAssetVO::duration() const { return getAttribute(u"playtimeSeconds"); }
// The attribute is playtimeSeconds, but observers are told of a property named duration.
void MultimediaAssetVO::setDuration(const QString &value) { setTextField(u"playtimeSeconds", u"duration", value); }

QString MultimediaAssetVO::durationFormatted() const
{
    return ToolBox::convertDuration(duration());
}

double MultimediaAssetVO::savedPosition() const
{
    const QString text = getAttribute(u"savedPosition");
    return text.isEmpty() ? 0 : FieldRules::number(text);
}

void MultimediaAssetVO::setSavedPosition(double value)
{
    setNumberField(u"savedPosition", u"savedPosition", savedPosition(), value);
}

void MultimediaAssetVO::setIsPlaying(bool value)
{
    if (m_isPlaying == value)
        return;
    m_isPlaying = value;
    notifyPropertyChange(u"isPlaying", !value, value);
}

void MultimediaAssetVO::setIsPlayable(bool value)
{
    if (m_isPlayable == value)
        return;
    m_isPlayable = value;
    notifyPropertyChange(u"isPlayable", !value, value);
}

void MultimediaAssetVO::updateVO(const AssetVO &other, std::int32_t start)
{
    MediaAssetVO::updateVO(other, start);
    // For a record of another kind the cast gives null: only the base class's merge runs, and
    // duration and position stay as they were.
    if (const auto *media = dynamic_cast<const MultimediaAssetVO *>(&other)) {
        setDuration(media->duration());
        setSavedPosition(media->savedPosition());
    }
}
