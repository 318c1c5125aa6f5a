/*
 * Builds song nodes with caching on and merges fresh copies into live ones: the base merge runs
 * first, then the song's own fields are copied if the other node is a song too.
 */
#include "model/AudioVO.h"

std::shared_ptr<AudioVO> AudioVO::create(XmlElement::Ptr element)
{
    return make<AudioVO>(std::move(element), true);
}

QString AudioVO::songName() const
{
    const QString t = title();
    return t.isEmpty() ? name() : t;
}

void AudioVO::setIncludeInPlaylist(bool value)
{
    if (m_includeInPlaylist == value)
        return;
    m_includeInPlaylist = value;
    // The early return lets only a real change get here, so the old value must be !value.
    notifyPropertyChange(u"includeInPlaylist", !value, value);
}

void AudioVO::setDownloadablePlugin(bool value)
{
    if (m_downloadablePlugin == value)
        return;
    m_downloadablePlugin = value;
    notifyPropertyChange(u"downloadablePlugin", !value, value);
}

void AudioVO::updateVO(const AssetVO &other, std::int32_t start)
{
    MultimediaAssetVO::updateVO(other, start);
    if (const auto *song = dynamic_cast<const AudioVO *>(&other)) {
        setBitrate(song->bitrate());
        setTimeTaken(song->timeTaken());
        setArtist(song->artist());
        setComposer(song->composer());
        setAlbum(song->album());
        setYear(song->year());
        setTitle(song->title());
    }
}
