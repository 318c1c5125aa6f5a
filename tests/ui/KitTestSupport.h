#pragma once

// Shared by the kit's tests: a content loader that counts what it is asked for and whose
// downloads the test answers, pictures of one colour, and waiting on a real event loop.

#include "services/IContentLoader.h"
#include "services/ImageLoader.h"

#include "services/CacheTestSupport.h"
#include "services/FakeByteFetcher.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

namespace kittest {

using cachetest::waitUntil;

inline QPixmap solid(const QColor &color, QSize size = QSize(16, 16))
{
    QPixmap picture(size);
    picture.fill(color);
    return picture;
}

// Every load() is recorded and becomes a download that waits for answer(); each download
// decodes like a real one, off the user-interface thread.
class CountingLoader : public IContentLoader
{
public:
    CountingLoader() : m_fetcher(std::make_shared<FakeByteFetcher>()) {}

    ContentRequest load(const ContentSource &source, const QString &) override
    {
        requested.append(source.url());
        auto loader = std::make_shared<ImageLoader>(m_fetcher);
        loader->load(source.url());
        m_loaders.push_back(loader);
        return ContentRequest{this, loader->handle(), false, false};
    }

    // Answers the download of the URL with a picture of the colour (or with a status).
    bool answer(const QString &url, const QColor &color, QSize size = QSize(8, 8))
    {
        return m_fetcher->answer(FakeByteFetcher::ok(cachetest::pictureBytes(color, "PNG", size.width())), url);
    }
    bool answerBytes(const QString &url, const QByteArray &bytes) { return m_fetcher->answer(FakeByteFetcher::ok(bytes), url); }
    bool fail(const QString &url) { return m_fetcher->answer(FakeByteFetcher::status(404), url); }
    // Part of the download of the URL has arrived.
    bool progress(const QString &url, qint64 received, qint64 total)
    {
        return m_fetcher->progress(url, received, total);
    }
    int pending() const { return m_fetcher->pendingCount(); }

    QStringList requested;

private:
    std::shared_ptr<FakeByteFetcher> m_fetcher;
    std::vector<std::shared_ptr<ImageLoader>> m_loaders;
};

// The widget drawn over a plain colour (the colour shows where it paints nothing).
inline QImage renderOver(QWidget &widget, const QColor &background = QColor(0x12, 0x34, 0x56))
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline bool sameColor(QRgb pixel, const QColor &expected, int tolerance = 8)
{
    return qAbs(qRed(pixel) - expected.red()) <= tolerance && qAbs(qGreen(pixel) - expected.green()) <= tolerance
        && qAbs(qBlue(pixel) - expected.blue()) <= tolerance;
}

} // namespace kittest
