/*
 * Keeps a song's tags as text attributes of the node's element, and two switches as plain members
 * beside it. A merge through updateVO() copies the tags from another song but leaves both switches
 * as they stand on the live node.
 */
#pragma once

#include "model/MultimediaAssetVO.h"

// A song.
class AudioVO : public MultimediaAssetVO
{
public:
    static std::shared_ptr<AudioVO> create(XmlElement::Ptr element = nullptr);
    AudioVO(ConstructKey key, XmlElement::Ptr element) : MultimediaAssetVO(key, std::move(element)) {}

    QString bitrate() const { return getAttribute(u"bitrate"); }
    // Tags are passed on as text: a bit rate or a year is neither parsed nor range-checked here.
    void setBitrate(const QString &v) { setTextField(u"bitrate", u"bitrate", v); }
    QString timeTaken() const { return getAttribute(u"timeTaken"); }
    void setTimeTaken(const QString &v) { setTextField(u"timeTaken", u"timeTaken", v); }
    QString artist() const { return getAttribute(u"artist"); }
    void setArtist(const QString &v) { setTextField(u"artist", u"artist", v); }
    QString composer() const { return getAttribute(u"composer"); }
    void setComposer(const QString &v) { setTextField(u"composer", u"composer", v); }
    QString album() const { return getAttribute(u"album"); }
    void setAlbum(const QString &v) { setTextField(u"album", u"album", v); }
    QString title() const { return getAttribute(u"title"); }
    void setTitle(const QString &v) { setTextField(u"title", u"title", v); }
    QString year() const { return getAttribute(u"year"); }
    void setYear(const QString &v) { setTextField(u"year", u"year", v); }
    // The title, or the name when there is none.
    QString songName() const;

    bool includeInPlaylist() const { return m_includeInPlaylist; }
    void setIncludeInPlaylist(bool value);
    bool downloadablePlugin() const { return m_downloadablePlugin; }
    void setDownloadablePlugin(bool value);

    void updateVO(const AssetVO &other, std::int32_t start = -1) override;

protected:
    // Applies until a caller sets a picture path on the node itself.
    QString classDefaultThumbnailUrl() const override { return QStringLiteral("/images/thumbnails/audio.png"); }
    QString classDefaultWebviewUrl() const override { return QStringLiteral("/images/webviews/audio.png"); }

private:
    // Both switches live outside the element, so a node built again from the same XML starts with
    // them true.
    bool m_includeInPlaylist = true;
    bool m_downloadablePlugin = true;
};

Q_DECLARE_METATYPE(std::shared_ptr<AudioVO>)
