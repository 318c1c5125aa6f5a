#include "model/MediaCollectionVO.h"

#include "common/IMediaPlayer.h"
#include "model/AudioVO.h"
#include "model/SearchResultsVO.h"

namespace {
QVariant providerVariant(const MediaCollectionVO::DataProvider &p)
{
    if (const auto *node = std::get_if<AssetVO::Ptr>(&p))
        return QVariant::fromValue(*node);
    if (const auto *results = std::get_if<std::shared_ptr<SearchResultsVO>>(&p))
        return QVariant::fromValue(*results);
    return {};
}
} // namespace

MediaCollectionVO::MediaCollectionVO(DataProvider dataProvider, AssetVO::Ptr startAsset, bool autoStart)
    : m_dataProvider(std::move(dataProvider)), m_startAsset(std::move(startAsset)), m_autoStart(autoStart)
{
}

MediaCollectionVO::~MediaCollectionVO() = default;

void MediaCollectionVO::setDataProvider(DataProvider value)
{
    // Variants compare by held alternative and then by pointer, so another object with the same
    // content still counts as a change.
    if (value == m_dataProvider)
        return;
    const DataProvider old = std::exchange(m_dataProvider, std::move(value));
    if (hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE))
        notifyPropertyChange(u"dataProvider", providerVariant(old), providerVariant(m_dataProvider));
}

AssetVO::Ptr MediaCollectionVO::dataProviderAsset() const
{
    const auto *node = std::get_if<AssetVO::Ptr>(&m_dataProvider);
    return node ? *node : nullptr;
}

std::shared_ptr<SearchResultsVO> MediaCollectionVO::dataProviderResults() const
{
    const auto *results = std::get_if<std::shared_ptr<SearchResultsVO>>(&m_dataProvider);
    return results ? *results : nullptr;
}

std::shared_ptr<AssetList> MediaCollectionVO::list() const
{
    // A null node falls through to the second accessor, which gives null too because the variant
    // holds no search answer.
    if (const AssetVO::Ptr node = dataProviderAsset())
        return node->getchildren();
    return dataProviderResults();
}

void MediaCollectionVO::setStartAsset(AssetVO::Ptr value)
{
    if (value == m_startAsset)
        return;
    const AssetVO::Ptr old = std::exchange(m_startAsset, std::move(value));
    notifyPropertyChange(u"startAsset", old, m_startAsset);
}

void MediaCollectionVO::setAutoStart(bool value)
{
    if (value == m_autoStart)
        return;
    m_autoStart = value;
    notifyPropertyChange(u"autoStart", !value, value);
}

void MediaCollectionVO::setAudioPlayer(std::shared_ptr<IMediaPlayer> value)
{
    if (value == m_audioPlayer)
        return;
    // The local keeps the old player alive until listeners have been called, as the event carries
    // only raw QObject pointers.
    const auto old = std::exchange(m_audioPlayer, std::move(value));
    if (hasEventListener(PropertyChangeEvent::PROPERTY_CHANGE))
        notifyPropertyChange(u"audioPlayer", QVariant::fromValue(static_cast<QObject *>(old.get())),
                             QVariant::fromValue(static_cast<QObject *>(m_audioPlayer.get())));
}

std::shared_ptr<MultimediaAssetVO> MediaCollectionVO::getNextSong() const
{
    if (!m_audioPlayer)
        return nullptr;
    const std::shared_ptr<AssetList> songs = m_playlist ? m_playlist : list();
    const std::shared_ptr<MultimediaAssetVO> current = m_audioPlayer->mediaSource();
    if (!songs || !current)
        return nullptr;
    const qsizetype at = songs->indexOf(current.get());
    if (at < 0)
        return nullptr;
    for (qsizetype i = at + 1; i < songs->size(); ++i) {
        if (auto song = std::dynamic_pointer_cast<AudioVO>(songs->at(i)))
            return song;
    }
    return nullptr;
}
