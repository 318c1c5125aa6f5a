#pragma once

#include "remote/MarvossResponder.h"

// A page of an album: the reply document goes back unchanged beside the request's album and
// paging values; a failure hands over the errors alone.
class GetAlbumContentsResponder final
    : public MarvossResponder<IMarvoss::Callback<const XmlElement::Ptr &, const IMarvoss::AlbumPtr &, int, const QString &, int, const QString &>>
{
public:
    GetAlbumContentsResponder(IMarvoss::AlbumPtr album, int offset, QString startHref, int length, QString mediaFilter,
                              SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

private:
    IMarvoss::AlbumPtr m_album;
    int m_offset;
    QString m_startHref;
    int m_length;
    QString m_mediaFilter;
};
