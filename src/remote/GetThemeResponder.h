#pragma once

#include "model/AlbumTheme.h"
#include "remote/MarvossResponder.h"

// An album's theme, built from the reply root in the locale of the request, with the album.
class GetThemeResponder final
    : public MarvossResponder<IMarvoss::Callback<const IMarvoss::AlbumPtr &, const std::shared_ptr<AlbumTheme> &>>
{
public:
    GetThemeResponder(IMarvoss::AlbumPtr album, QString locale, SuccessCallback success, FaultCallback fault);

    void onSuccess(const XmlElement::Ptr &document) override;
    void dispose() override;

private:
    IMarvoss::AlbumPtr m_album;
    QString m_locale;
};
