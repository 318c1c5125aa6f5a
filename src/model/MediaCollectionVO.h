#pragma once

#include "model/AssetVO.h"
#include "model/EventDispatcher.h"

#include <QMetaType>

#include <memory>
#include <variant>

class IMediaPlayer;
class MultimediaAssetVO;
class SearchResultsVO;

// What a viewer is opened on: the list to browse (a folder's or album's child list, or a
// search answer), the node to show or play first, whether to start at once, and the audio
// engine while the collection plays in the background. The engine is shared, so the shell
// can keep it playing after the music screen has gone.
class MediaCollectionVO : public EventDispatcher
{
public:
    using DataProvider = std::variant<std::monostate, AssetVO::Ptr, std::shared_ptr<SearchResultsVO>>;

    explicit MediaCollectionVO(DataProvider dataProvider, AssetVO::Ptr startAsset = nullptr, bool autoStart = false);
    ~MediaCollectionVO() override;

    const DataProvider &dataProvider() const { return m_dataProvider; }
    void setDataProvider(DataProvider value);
    // The provider as a node, or null when it is a search answer or none.
    AssetVO::Ptr dataProviderAsset() const;
    std::shared_ptr<SearchResultsVO> dataProviderResults() const;
    // The list the viewer browses: the node's child list or the search answer itself.
    std::shared_ptr<AssetList> list() const;

    AssetVO::Ptr startAsset() const { return m_startAsset; }
    void setStartAsset(AssetVO::Ptr value);
    bool autoStart() const { return m_autoStart; }
    void setAutoStart(bool value);
    std::shared_ptr<IMediaPlayer> audioPlayer() const { return m_audioPlayer; }
    void setAudioPlayer(std::shared_ptr<IMediaPlayer> value);
    // The songs the music plays through: the music screen's list as it arrived, a list of its
    // own that a later reload of the same node by another screen leaves alone. Null until
    // then, and the node's child list stands in.
    std::shared_ptr<AssetList> playlist() const { return m_playlist; }
    void setPlaylist(std::shared_ptr<AssetList> value) { m_playlist = std::move(value); }

    // The first song after the engine's current one in the playlist, without wrapping; null
    // when there is no engine, no current song, the song is not in it, or none follows.
    std::shared_ptr<MultimediaAssetVO> getNextSong() const;

private:
    DataProvider m_dataProvider;
    AssetVO::Ptr m_startAsset;
    bool m_autoStart;
    std::shared_ptr<IMediaPlayer> m_audioPlayer;
    std::shared_ptr<AssetList> m_playlist;
};

Q_DECLARE_METATYPE(std::shared_ptr<MediaCollectionVO>)
