#pragma once

#include "model/MediaAssetVO.h"

// A playable file: a song or a video. The audio engine marks the node it plays.
class MultimediaAssetVO : public MediaAssetVO
{
public:
    MultimediaAssetVO(ConstructKey key, XmlElement::Ptr element) : MediaAssetVO(key, std::move(element)) {}

    // Playing time in seconds, the server's text.
    QString duration() const;
    void setDuration(const QString &value);
    QString durationFormatted() const;
    // Seconds; 0 when absent, NaN when not a number.
    double savedPosition() const;
    void setSavedPosition(double value);

    bool isPlaying() const { return m_isPlaying; }
    void setIsPlaying(bool value);
    bool isPlayable() const { return m_isPlayable; }
    void setIsPlayable(bool value);

    void updateVO(const AssetVO &other, std::int32_t start = -1) override;

private:
    bool m_isPlaying = false;
    bool m_isPlayable = true;
};

Q_DECLARE_METATYPE(std::shared_ptr<MultimediaAssetVO>)
