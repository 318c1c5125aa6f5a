#pragma once

#include "common/MarvossError.h"

#include <QImage>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <memory>

class ImageLoader;

// The handle of one image load: what displays watch and, once loaded, the decoded picture
// they all share. Its events come on the thread that owns it, after the call that started
// the load has returned.
class ImageLoadHandle : public QObject
{
    Q_OBJECT
public:
    enum class State { Idle, Loading, Complete, Failed };

    State state() const { return m_state; }
    bool isComplete() const { return m_state == State::Complete; }
    bool isLoading() const { return m_state == State::Loading; }
    // The decoded picture; null until the load has completed.
    const QImage &content() const { return m_content; }
    // Where the picture was last loaded from (a network URL or a "file://" URL).
    const QString &url() const { return m_url; }
    // False when the loader's sharing policy does not allow the content to be shared.
    bool contentShareable() const { return m_shareable; }
    const MarvossErrors &errors() const { return m_errors; }
    // Of the download while the picture loads: the bytes in so far and the announced length
    // (-1: none known). A picture from a file or from memory reports none.
    qint64 bytesLoaded() const { return m_bytesLoaded; }
    qint64 bytesTotal() const { return m_bytesTotal; }

Q_SIGNALS:
    void completed();
    void failed(const MarvossErrors &errors);
    void progress(qint64 loaded, qint64 total);

private:
    friend class ImageLoader;
    ImageLoadHandle() = default;

    void setLoading(const QString &url);
    void setIdle();
    void complete(const QImage &content, bool shareable);
    void fail(const MarvossErrors &errors);
    void setProgress(qint64 loaded, qint64 total);

    State m_state = State::Idle;
    QImage m_content;
    QString m_url;
    bool m_shareable = true;
    MarvossErrors m_errors;
    qint64 m_bytesLoaded = 0;
    qint64 m_bytesTotal = -1;
};

Q_DECLARE_METATYPE(std::shared_ptr<ImageLoadHandle>)
